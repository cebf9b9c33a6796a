/*
 * Turns script text into a list of ScriptEvent values in one pass over its lines, stopping at the
 * first line it cannot accept. loadScript reads the bytes and hands them to parseScript, which
 * takes the verb with nextWord and lets one branch per verb consume its arguments. Key names and
 * typed text become key codes through key_names. A result holds either the events of the whole
 * text or an error with its line number, not a mixture.
 */
#include "platform/headless_script.h"

#include <charconv>

#include "platform/file_io.h"
#include "platform/key_names.h"
#include "platform/video.h"

namespace kelpo {

namespace {

// A trailing '\r' is dropped too, so lines that end in CR LF parse like those that end in LF
// alone.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first blank-separated word.
std::string_view nextWord(std::string_view& rest) {
    rest = trim(rest);
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    // Trimming again lets callers test rest.empty() to learn that no argument follows. From "click
    // 10 20" the first call returns "click" and leaves "10 20". An empty rest gives an empty word.
    rest = trim(rest);
    return word;
}

bool parseInt(std::string_view s, int low, int high, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that is no digit, so "12x" is caught by comparing
    // end. An empty word fails through ec. out keeps its old value on failure.
    if (ec != std::errc() || end != s.data() + s.size() || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

ScriptParse parseScript(std::string_view text) {
    ScriptParse result;
    int lineNo = 0;
    // Drops the events gathered so far, so a caller cannot run half a script. lineNo is at least 1
    // whenever this is called, which is what makes ok() false.
    auto fail = [&](const std::string& message) {
        result.events.clear();
        result.errorLine = lineNo;
        result.error = message;
        return result;
    };
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        std::string_view raw = text.substr(0, nl);
        // A last line without a newline takes all the remaining text, which ends the loop.
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // "type" keeps its blanks, so the line is split by hand.
        std::string_view rest = raw;
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
        if (rest.empty() || rest.front() == '#') continue;
        const std::string_view verb = nextWord(rest);
        ScriptEvent ev;
        ev.line = lineNo;
        if (verb == "type") {
            // Cut from raw because nextWord has already trimmed rest at both ends. Only one blank
            // after the verb is the separator: "type", two spaces, then "a" gives a space key and
            // an "a" key.
            std::string_view chars = raw.substr(raw.find("type") + 4);
            if (!chars.empty() && (chars.front() == ' ' || chars.front() == '\t'))
                chars.remove_prefix(1);
            if (!chars.empty() && chars.back() == '\r') chars.remove_suffix(1);
            if (chars.empty()) return fail("type needs text");
            bool ok = false;
            const std::vector<int> codes = textKeyCodes(chars, &ok);
            if (!ok) return fail("type: a character the code page does not have");
            for (int code : codes) {
                ev.kind = ScriptEvent::Kind::Key;
                ev.code = code;
                result.events.push_back(ev);
            }
            // Each key is already in the list; falling through to the shared push_back would add
            // the last one twice.
            continue;
        }
        if (verb == "key") {
            const std::string_view name = nextWord(rest);
            if (name.empty() || !rest.empty()) return fail("key needs one key name");
            ev.kind = ScriptEvent::Kind::Key;
            ev.code = parseKeyName(name);
            if (ev.code <= 0) return fail("unknown key '" + std::string(name) + "'");
        } else if (verb == "click" || verb == "rclick") {
            ev.kind = verb == "click" ? ScriptEvent::Kind::Click : ScriptEvent::Kind::RightClick;
            // The two declarators are evaluated in order, so X is taken before Y. A missing Y is
            // an empty word, which parseInt refuses.
            const std::string_view xs = nextWord(rest), ys = nextWord(rest);
            if (!rest.empty() || !parseInt(xs, 0, SCREEN_WIDTH - 1, ev.x) ||
                !parseInt(ys, 0, SCREEN_HEIGHT - 1, ev.y))
                return fail(std::string(verb) + " needs X 0..639 and Y 0..479");
        } else if (verb == "hold") {
            ev.kind = ScriptEvent::Kind::Hold;
            const std::string_view name = nextWord(rest);
            ev.code = parseModifierName(name);
            if (ev.code == 0 || !rest.empty()) return fail("hold needs Shift, Ctrl or Alt");
        } else if (verb == "release") {
            ev.kind = ScriptEvent::Kind::Release;
            if (!rest.empty()) return fail("release takes nothing");
        } else if (verb == "wait") {
            ev.kind = ScriptEvent::Kind::Wait;
            const std::string_view n = nextWord(rest);
            if (!rest.empty() || !parseInt(n, 0, 100000000, ev.ticks))
                return fail("wait needs a number of ticks");
        } else if (verb == "sleep") {
            ev.kind = ScriptEvent::Kind::Sleep;
            const std::string_view n = nextWord(rest);
            if (!rest.empty() || !parseInt(n, 0, 3600000, ev.ticks))
                return fail("sleep needs a number of milliseconds");
        } else if (verb == "shot") {
            ev.kind = ScriptEvent::Kind::Shot;
            ev.path = std::string(nextWord(rest));
            // A size above 4 demands a name before the extension: ".png" alone is refused, and so
            // is mixed case such as "a.Png".
            const bool known =
                ev.path.size() > 4 && (ev.path.ends_with(".png") || ev.path.ends_with(".PNG") ||
                                       ev.path.ends_with(".pcx") || ev.path.ends_with(".PCX"));
            if (!rest.empty() || !known) return fail("shot needs a NAME.png or NAME.pcx");
        } else if (verb == "quit") {
            ev.kind = ScriptEvent::Kind::Quit;
            if (!rest.empty()) return fail("quit takes nothing");
        } else {
            return fail("unknown event '" + std::string(verb) + "'");
        }
        result.events.push_back(ev);
    }
    return result;
}

ScriptParse loadScript(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes, 16u << 20)) {
        ScriptParse result;
        // ok() looks at errorLine alone, so it must not stay 0 here.
        result.errorLine = 1;
        result.error = "cannot read " + path;
        return result;
    }
    // The view points into bytes, which is gone after the return; the events keep their own copy
    // of a shot's path.
    return parseScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace kelpo
