/*
 * Fills and holds the pick list for each kind of name. buildNameList looks up the kind's row in
 * KINDS, resets the list to that entry size and limit, lets one of the list functions add what
 * matches the typed text, and sorts the result. File kinds match by a DOS-style pattern, the
 * others by a prefix without regard to case. The list must be allocated before it is filled; until
 * then it counts as full and takes nothing.
 */
#include "archive/name_list.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "archive/game_database.h"
#include "base/ascii_case.h"
#include "base/file_read.h"
#include "screen/text_line.h"
#include "screen/windows.h"

namespace kelpo {
namespace {

// A file entry holds any name the edit line can take, so that no listed name is ever cut; the
// block then holds 1137 of them.
constexpr NameKindInfo KINDS[] = {
    {NameKind::LoadFile, NameSource::Directory, 36, 35, 3000, 280},
    {NameKind::SaveFile, NameSource::Directory, 36, 35, 3000, 290},
    {NameKind::SavePicture, NameSource::Pictures, 36, 35, 3000, 290},
    {NameKind::OpeningName, NameSource::OpeningNames, 51, 50, NAME_LIST_BYTES, 110},
    {NameKind::GameNotes, NameSource::Tournaments, 30, 29, NAME_LIST_BYTES, 180},
    {NameKind::BlackName, NameSource::Players, 20, 19, 2000, 200},
    {NameKind::WhiteName, NameSource::Players, 20, 19, 2000, 200},
};

// The opening names file is text of a few hundred lines; anything past this is not read.
constexpr std::size_t OPENING_NAMES_MAX_BYTES = 1 << 20;
// Columns count from 0. The cut at 110 leaves at most 110 - 60 = 50 characters, just what an
// OpeningName entry of 51 bytes holds beside its terminator.
constexpr int OPENING_NAME_COLUMN = 60;
constexpr int OPENING_LINE_CUT = 110;

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

// The first bytes of a regular file; empty for anything else (a directory, a device, a pipe
// that would never end).
std::vector<uint8_t> readPrefix(const std::string& path, std::size_t maxBytes) {
    std::vector<uint8_t> out;
    std::uint64_t size = 0;
    readFileStart(path, out, maxBytes, size);
    return out;
}

// '*' and '?' against the name, letters without regard to case.
bool globMatch(std::string_view p, std::string_view n) {
    std::size_t pi = 0, ni = 0, starP = std::string_view::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == '?' || lowerAscii(p[pi]) == lowerAscii(n[ni]))) {
            ++pi;
            ++ni;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

// The reference points into the static table, so it may be kept, as NameDialog does.
const NameKindInfo& nameKindInfo(NameKind kind) {
    for (const NameKindInfo& k : KINDS)
        if (k.kind == kind) return k;
    return KINDS[0];
}

bool isFileKind(NameKind kind) {
    return kind == NameKind::LoadFile || kind == NameKind::SaveFile ||
           kind == NameKind::SavePicture;
}

bool NameList::allocate() {
    // A block once had is kept, so a repeated call costs nothing and leaves the entries alone.
    if (allocated()) return true;
    try {
        block_.assign(NAME_LIST_BYTES, ' ');
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void NameList::reset(int entrySize, int limit) {
    // At least 2 bytes, one character and the terminator, which also keeps the division below from
    // meeting a zero.
    entrySize_ = std::max(entrySize, 2);
    // The smaller of the kind's limit and what the block holds. Entries of 20 bytes would fit 2048
    // times but stop at 2000; those of 36 stop at 1137, not 3000. Without a block the limit is 0.
    limit_ = std::min(limit, int(block_.size()) / entrySize_);
    count_ = 0;
}

// In an entry of 20 bytes "Ann" is stored as 3 letters, 16 blanks and a zero.
bool NameList::add(std::string_view text) {
    if (full()) return false;
    char* e = block_.data() + std::size_t(count_) * std::size_t(entrySize_);
    const std::size_t room = std::size_t(entrySize_ - 1);
    const std::size_t n = std::min(text.size(), room);
    std::memcpy(e, text.data(), n);
    std::memset(e + n, ' ', room - n);
    e[room] = 0;
    ++count_;
    return true;
}

// An index out of range gives an empty view. Otherwise the view points into the block and shows
// other text once the list is sorted or refilled.
std::string_view NameList::entry(int i) const {
    if (i < 0 || i >= count_) return {};
    return {block_.data() + std::size_t(i) * std::size_t(entrySize_), std::size_t(entrySize_ - 1)};
}

std::string_view NameList::trimmed(int i) const {
    std::string_view e = entry(i);
    while (!e.empty() && e.back() == ' ') e.remove_suffix(1);
    return e;
}

// Sorts copies and writes them back over the entries, leaving the terminators in place. Since the
// padding counts too, "ab" comes before "abc": a blank is lower than any letter. Capitals come
// before small letters.
void NameList::sort() {
    std::vector<std::string> entries;
    entries.reserve(std::size_t(count_));
    for (int i = 0; i < count_; ++i) entries.emplace_back(entry(i));
    // Bytes compared unsigned, as the entries' order is that of their codes.
    std::sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return uint8_t(x) < uint8_t(y); });
    });
    for (int i = 0; i < count_; ++i)
        std::memcpy(block_.data() + std::size_t(i) * std::size_t(entrySize_), entries[i].data(),
                    std::size_t(entrySize_ - 1));
}

bool matchDosPattern(std::string_view pattern, std::string_view name) {
    if (globMatch(pattern, name)) return true;
    // "ab*.*" also takes "abc": a name without an extension has an empty one.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

std::string_view directoryPart(std::string_view text) {
    // Counts down from the size and looks at i - 1, so the unsigned index ends at 0 without
    // wrapping, on an empty text too.
    for (std::size_t i = text.size(); i > 0; --i)
        if (isSeparator(text[i - 1])) return text.substr(0, i);
    return {};
}

// "games/ga" gives "games/ga*.*" and "ga.t" gives "ga.t*"; for pictures "shot" gives "shot*.PCX"
// and "shot." gives "shot.PCX".
std::string searchPattern(std::string_view text, bool picturesOnly) {
    // Only a dot in the name itself counts, not one in a directory ("../").
    const std::string_view name = text.substr(directoryPart(text).size());
    const bool dotted = name.find('.') != std::string_view::npos;
    std::string pattern(text);
    if (picturesOnly)
        pattern += dotted ? "PCX" : "*.PCX";
    else
        pattern += dotted ? "*" : "*.*";
    return pattern;
}

bool offerDirectoryEntry(NameList& list, std::string_view filePattern, std::string_view name,
                         bool directory) {
    if (name.empty() || name[0] == '.') return false;
    if (name.find('\0') != std::string_view::npos) return false;
    if (!matchDosPattern(filePattern, name)) return false;
    // The program's own scratch file is nothing the user could want to load or replace.
    if (!directory && equalNoCase(name, SWAP_FILE_NAME)) return false;
    // A name the entry would cut could never be picked back whole.
    if (name.size() + (directory ? 1 : 0) > std::size_t(list.entrySize() - 1)) return false;
    std::string text(name);
    // The mark lets the dialog treat a picked folder as the directory part of the next search. It
    // takes one character, so with 36-byte entries a folder name may have 34 characters and a file
    // name 35.
    if (directory) text += PATH_SEPARATOR;
    return list.add(text);
}

void listDirectory(NameList& list, std::string_view pattern) {
    namespace fs = std::filesystem;
    const std::string_view dir = directoryPart(pattern);
    const std::string_view filePattern = pattern.substr(dir.size());
    const fs::path where = dir.empty() ? fs::path(".") : fs::path(std::string(dir));
    std::error_code ec;
    fs::directory_iterator it(where, fs::directory_options::skip_permission_denied, ec);
    // A folder that cannot be opened gives an empty list, and an error on the way ends the listing
    // with what was found. Once the list is full, the system's order has decided which names got
    // in, since sorting comes later.
    for (; !ec && it != fs::directory_iterator() && !list.full(); it.increment(ec)) {
        const std::string name = it->path().filename().native();
        // Names that cannot be listed are dropped before the status call, which has to ask the
        // system about each file.
        if (name.empty() || name[0] == '.' || !matchDosPattern(filePattern, name)) continue;
        std::error_code sec;
        const fs::file_status st = fs::status(it->path(), sec);
        // A failure here concerns this one entry, so it has its own error code and the loop goes
        // on.
        if (sec) continue;
        const bool directory = fs::is_directory(st);
        if (directory || fs::is_regular_file(st))
            offerDirectoryEntry(list, filePattern, name, directory);
    }
}

// An empty prefix fits every entry, so an empty edit line offers the whole source.
bool startsWithNoCase(std::string_view entry, std::string_view prefix) {
    if (prefix.size() > entry.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(entry[i]) != lowerAscii(prefix[i])) return false;
    return true;
}

void listOpeningNames(NameList& list, std::span<const uint8_t> text, std::string_view prefix) {
    TextSource in{text};
    TextLineBuffer line;
    while (!in.atEnd() && !list.full()) {
        const int n = readTextLine(in, line);
        if (n == 0 || line[0] == '$' || line[0] == ' ') continue;
        if (n <= OPENING_NAME_COLUMN) continue;  // no name to offer
        // A line of 75 characters gives a name of 15, one of 130 a name of 50.
        std::string name(line + OPENING_NAME_COLUMN,
                         std::size_t(std::min(n, OPENING_LINE_CUT) - OPENING_NAME_COLUMN));
        // Padded before the comparison, so a blank typed after a complete name still matches it.
        // The tournament and player lists do the same.
        name.resize(std::size_t(list.entrySize() - 1), ' ');
        if (startsWithNoCase(name, prefix)) list.add(name);
    }
}

void listTournaments(NameList& list, const DatabaseImage& database, std::string_view prefix) {
    const int n = database.tournamentCount();
    for (int t = 0; t < n && !list.full(); ++t) {
        std::string line = database.tournamentLine(t);
        line.resize(std::size_t(list.entrySize() - 1), ' ');
        if (startsWithNoCase(line, prefix)) list.add(line);
    }
}

void listPlayers(NameList& list, const DatabaseImage& database, std::string_view prefix) {
    for (int p = 0; p < database.playerCount() && !list.full(); ++p) {
        std::string name = database.playerName(p);
        name.resize(std::size_t(list.entrySize() - 1), ' ');
        if (startsWithNoCase(name, prefix)) list.add(name);
    }
}

// Runs again at each change of the typed text and reads its source anew, so nothing is carried
// over from the last list.
void buildNameList(NameList& list, NameKind kind, std::string_view text,
                   const NameSources& sources) {
    const NameKindInfo& info = nameKindInfo(kind);
    list.reset(info.entrySize, info.mostEntries);
    switch (info.source) {
        case NameSource::Directory:
        case NameSource::Pictures:
            listDirectory(list, searchPattern(text, info.source == NameSource::Pictures));
            break;
        case NameSource::OpeningNames:
            // The bytes read live only until this call returns; that is enough, because add copies
            // each name into the block.
            listOpeningNames(list, readPrefix(sources.openingNamesFile, OPENING_NAMES_MAX_BYTES),
                             text);
            break;
        case NameSource::Tournaments:
        case NameSource::Players: {
            // The tables lie before the games; nothing after them is read.
            const DatabaseImage db(readPrefix(sources.databaseFile, DB_GAME_OFFSET));
            if (info.source == NameSource::Tournaments)
                listTournaments(list, db, text);
            else
                listPlayers(list, db, text);
            break;
        }
    }
    // Sorted last, whatever the source, so the first row holds the lowest entry.
    list.sort();
}

}  // namespace kelpo
