// The pick list of the name dialog: what each kind of name asks for, and the sources its list
// is filled from (the directory, the opening names, the database's tournaments and players),
// held in one fixed block of fixed-size entries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/game_database.h"

namespace kelpo {

class DatabaseImage;

enum class NameKind : int16_t {
    LoadFile = 1,
    SaveFile = 2,
    SavePicture = 3,
    OpeningName = 11,
    GameNotes = 12,
    BlackName = 13,
    WhiteName = 14,
};

enum class NameSource { Directory, Pictures, OpeningNames, Tournaments, Players };

struct NameKindInfo {
    NameKind kind;
    NameSource source;
    int entrySize;  // bytes of one list entry, the terminator included
    int longest;    // characters the edit line holds
    int mostEntries;
    int16_t left;  // the window's left x
};

// The kind's row; an unknown value gives the LoadFile row.
const NameKindInfo& nameKindInfo(NameKind kind);
bool isFileKind(NameKind kind);

constexpr int NAME_LIST_BYTES = 40960;
constexpr char PATH_SEPARATOR = '/';

// The list block: entries of a fixed size, each a text padded with blanks to the entry size
// less one. It never holds more entries than fit the block.
class NameList {
  public:
    // False when the block cannot be had.
    bool allocate();
    void reset(int entrySize, int limit);
    bool allocated() const { return !block_.empty(); }

    // False (and nothing added) once the list is full. The text is cut to the entry.
    bool add(std::string_view text);
    bool full() const { return count_ >= limit_; }
    int count() const { return count_; }
    int entrySize() const { return entrySize_; }
    // The entry as stored, padded with blanks.
    std::string_view entry(int i) const;
    // The entry without its trailing blanks.
    std::string_view trimmed(int i) const;
    void sort();

  private:
    std::vector<char> block_;
    int entrySize_ = 14;
    int limit_ = 0;
    int count_ = 0;
};

// Whether a name matches a DOS pattern: '*' any run, '?' one character, letters without regard
// to case; a pattern ending in ".*" also takes a name without that dot ("*.*" takes "README").
bool matchDosPattern(std::string_view pattern, std::string_view name);

// The text up to and including its last separator; both '/' and '\' count.
std::string_view directoryPart(std::string_view text);

// The search pattern of a typed text: the text, then "*.*" or, once its name has a dot, "*"
// (pictures: "*.PCX" and "PCX").
std::string searchPattern(std::string_view text, bool picturesOnly);

// Directory entries matching the pattern, the directory's ones marked with a trailing '/';
// hidden ones (starting with '.'), the swap file and anything but files and directories left
// out, as are names longer than an entry holds. Entries are taken in the order the system lists
// them.
void listDirectory(NameList& list, std::string_view pattern);
// One name the directory gave: added when it matches and fits; false when it was not added.
bool offerDirectoryEntry(NameList& list, std::string_view filePattern, std::string_view name,
                         bool directory);

// Whether the entry begins with the prefix, compared without regard to case.
bool startsWithNoCase(std::string_view entry, std::string_view prefix);

// The opening names file: the name part (from column 60) of every line that does not start
// with '$' or a blank, for names beginning with the prefix; lines without a name give none.
void listOpeningNames(NameList& list, std::span<const uint8_t> text, std::string_view prefix);
// The tournament lines (tag, blank, name) of the database's tournament table.
void listTournaments(NameList& list, const DatabaseImage& database, std::string_view prefix);
void listPlayers(NameList& list, const DatabaseImage& database, std::string_view prefix);

// Where the sources lie; the dialog reads them afresh each time the list is rebuilt.
struct NameSources {
    std::string openingNamesFile = "K5APRE.Dat";
    std::string databaseFile = DATABASE_FILE_NAME;
};

// Clears the list and fills it for the kind and the typed text, then sorts it.
void buildNameList(NameList& list, NameKind kind, std::string_view text,
                   const NameSources& sources);

}  // namespace kelpo
