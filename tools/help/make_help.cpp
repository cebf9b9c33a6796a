// Writes "K5HELP.Dat" from data/help/help.txt: per entry its "[dddd]" header lines, the title
// and the body, every line with the Italian in columns 0..45 and the English from column 50.
// Refuses (exit 1) a command code of any zone table without an entry, an entry without a body,
// a line too long for its column or its window, a line missing one of its languages, and codes
// given twice.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/safe_file.h"
#include "font_text.h"
#include "screen/font.h"
#include "screen/hot_zones.h"
#include "screen/zone_tables.h"

namespace kelpo {
namespace {

// Turns the help source into the program's help file in three stages: parse, check, write. The
// reader groups lines into entries, with titles and body lines already converted to font bytes and
// padded into columns. Problems are reported to stderr and counted in one shared counter instead
// of ending the run, so one pass can show many of them. Main then compares the entries' codes with
// those the zone tables use, and builds and writes the output only if the counter is still zero.
constexpr std::size_t ITALIAN_COLUMNS = 46, ENGLISH_COLUMN = 50, LINE_MAX = 128;
constexpr int BODY_WIDTH = 300;  // pixels: the popup is 330 wide and its text starts at 16
constexpr int TITLE_WIDTH = 34;  // the key cap is 38 wide
constexpr int BODY_LINES = 8;    // what the popup's height holds

int errors = 0;

void complain(int line, const std::string& why) {
    std::fprintf(stderr, "make_help: line %d: %s\n", line, why.c_str());
    ++errors;
}

// Dropping \r matters because the source is opened in binary, where a CRLF line keeps it after
// getline.
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Consecutive header lines share one entry, so codes may come from several of them; line is that
// of the first and serves the complaints about the entry as a whole.
struct Entry {
    int line = 0;
    std::vector<int> codes;
    std::string title;
    std::vector<std::string> body;
};

// "Italian | English" (or one text for both, when allowed) as one line of the file.
bool bilingual(int line, const std::string& text, bool oneForBoth, int width, std::string& out) {
    // Only a bar with a space on both sides separates the languages; a bare one stays part of the
    // text.
    const auto bar = text.find(" | ");
    std::string it = trim(bar == std::string::npos ? text : text.substr(0, bar));
    std::string en = bar == std::string::npos ? "" : trim(text.substr(bar + 3));
    if (bar == std::string::npos && !oneForBoth) {
        complain(line, "a line needs \"Italian | English\"");
        return false;
    }
    // Conversion comes before the length checks because columns count font bytes: è is two bytes
    // in UTF-8 but one in the font.
    std::string itFont, enFont;
    if (!tools::fontText(it, itFont) || !tools::fontText(en, enFont)) {
        complain(line, "a letter the font lacks");
        return false;
    }
    if (itFont.empty() || (bar != std::string::npos && enFont.empty())) {
        complain(line, "a language is missing");
        return false;
    }
    // The size checks complain but still build the line; the raised error count is what keeps it
    // out of the file.
    if (itFont.size() > ITALIAN_COLUMNS)
        complain(line, "the Italian is " + std::to_string(itFont.size() - ITALIAN_COLUMNS) +
                           " bytes longer than its 46 columns");
    // English may take 78 bytes: 50 + 78 = 128 passes, 79 does not.
    if (ENGLISH_COLUMN + enFont.size() > LINE_MAX)
        complain(line, "the English is longer than its columns");
    if (textWidth(itFont.c_str()) > width || textWidth(enFont.c_str()) > width)
        complain(line, "too wide for the window: " + std::to_string(textWidth(itFont.c_str())) +
                           " / " + std::to_string(textWidth(enFont.c_str())) + " pixels");
    out = itFont;
    if (!enFont.empty()) {
        // Pads with blanks up to the English: an Italian text of 20 bytes gets 30 of them. A
        // single text for both languages skips this and stays unpadded.
        out.resize(ENGLISH_COLUMN, ' ');
        out += enFont;
    }
    return true;
}

bool parseCodes(const std::string& t, std::vector<int>& codes) {
    int a = 0, b = 0;
    char close = 0;
    // The range form is tried first; "[12]" stops at the missing dash with one value read and
    // falls through to the single form. Reading the bracket as a character lets its absence be
    // noticed, which the count of numbers alone would not show. "[0100-0103]" adds 100, 101, 102
    // and 103, since %d reads leading zeros as decimal.
    if (std::sscanf(t.c_str(), "[%d-%d%c", &a, &b, &close) == 3 && close == ']') {
    } else if (std::sscanf(t.c_str(), "[%d%c", &a, &close) == 2 && close == ']') {
        b = a;
    } else {
        return false;
    }
    // The upper limit keeps each code within the four digits of a written header.
    if (a < 0 || b > 9999 || a > b) return false;
    for (int c = a; c <= b; ++c) codes.push_back(c);
    return true;
}

std::vector<Entry> readSource(const char* path) {
    std::vector<Entry> entries;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        complain(0, std::string("cannot read ") + path);
        return entries;
    }
    std::string raw;
    bool inHeaders = false;
    for (int line = 1; std::getline(in, raw); ++line) {
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        if (t[0] == '[') {
            // Only the first header of a run opens an entry. It is added before its codes are
            // parsed, so the text under a malformed header does not end up in the entry before.
            if (!inHeaders) entries.push_back({line, {}, {}, {}});
            inHeaders = true;
            if (!parseCodes(t, entries.back().codes)) complain(line, "not a header: " + t);
            continue;
        }
        if (entries.empty()) {
            complain(line, "text before the first header");
            continue;
        }
        Entry& e = entries.back();
        if (inHeaders) {
            // Cleared before the title is checked, so a missing title costs one complaint and the
            // next lines are read as body.
            inHeaders = false;
            if (t.rfind("= ", 0) != 0) {
                complain(line, "an entry starts with its title, \"= key\"");
                continue;
            }
            bilingual(line, t.substr(2), true, TITLE_WIDTH, e.title);
            continue;
        }
        std::string out;
        // A line that could not be built has already been counted as an error, so leaving it out
        // here loses nothing silently.
        if (bilingual(line, t, false, BODY_WIDTH, out)) e.body.push_back(out);
    }
    return entries;
}

void collect(const HotZone* table, std::set<int>& codes) {
    // Stops only at the ZONE_END row, so every table passed in must end with one.
    for (const HotZone* z = table; z->x1 != ZONE_END; ++z)
        if (z->command != Command::None) codes.insert(code(z->command));
}

}  // namespace
}  // namespace kelpo

int main(int argc, char** argv) {
    using namespace kelpo;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_help help.txt K5HELP.Dat\n");
        return 2;
    }
    const std::vector<Entry> entries = readSource(argv[1]);
    std::map<int, int> given;
    for (const Entry& e : entries) {
        if (e.body.empty()) complain(e.line, "an entry without a body");
        if (int(e.body.size()) > BODY_LINES)
            complain(e.line, "more body lines than the window holds");
        // emplace keeps the first entry's line, and the complaint names the later one. A code
        // repeated within one entry's own headers is caught too.
        for (int c : e.codes)
            if (!given.emplace(c, e.line).second)
                complain(e.line, "code " + std::to_string(c) + " given twice");
    }
    std::set<int> codes;
    collect(mainZones.data(), codes);
    collect(rs232Zones.data(), codes);
    collect(scoreZones.data(), codes);
    collect(cutValueZones.data(), codes);
    collect(timeLimitZones.data(), codes);
    collect(yesNoZones.data(), codes);
    collect(helpPageZones.data(), codes);
    collect(fileDialogZones.data(), codes);
    for (int c : codes)
        if (!given.count(c)) complain(0, "no entry for command " + std::to_string(c));
    if (errors != 0) return 1;

    std::string text;
    for (const Entry& e : entries) {
        // Ranges are written out in full: "[3-5]" becomes the lines [0003], [0004] and [0005],
        // followed by a single title and body.
        for (int c : e.codes) {
            char header[16];
            std::snprintf(header, sizeof header, "[%04d]\r\n", c);
            text += header;
        }
        text += e.title + "\r\n";
        for (const auto& l : e.body) text += l + "\r\n";
    }
    if (const WriteResult w = replaceFile(argv[2], text); !w) {
        std::fprintf(stderr, "make_help: cannot write %s: %s\n", argv[2], w.message().c_str());
        return 1;
    }
    std::printf("make_help: %zu entries for %zu codes\n", entries.size(), given.size());
    return 0;
}
