// The game database "K5THOR.DBA": a read-only archive of tournament games, and the browser that
// searches it with the opening and player filters.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board/position.h"

namespace kelpo {

inline constexpr const char* DATABASE_FILE_NAME = "K5THOR.DBA";

constexpr int DB_TOURNAMENTS = 400;
constexpr int DB_PLAYERS = 2000;
constexpr int DB_TOURNAMENT_SIZE = 32;
constexpr int DB_PLAYER_SIZE = 20;
constexpr int DB_GAME_SIZE = 68;
constexpr int DB_TOURNAMENT_OFFSET = 68;
constexpr int DB_PLAYER_OFFSET = DB_TOURNAMENT_OFFSET + DB_TOURNAMENTS * DB_TOURNAMENT_SIZE;
constexpr int DB_GAME_OFFSET = DB_PLAYER_OFFSET + DB_PLAYERS * DB_PLAYER_SIZE;
constexpr int DB_MAX_SHOWN = 17;
constexpr int DB_TOURNAMENT_NAME = 24;  // bytes of the name field; byte 24 always ends it
constexpr int DB_NAME_LENGTH = 19;      // characters of a player name that are used

// The browser's requests, as the database screen's codes give them (code - 3000).
enum class BrowseCommand : int {
    OpenDatabase = 0,
    FromCurrent = 1,
    FromFirst = 2,
    Previous = 4,
    Next = 5,
    NextPage = 6,
    Last = 7,
    CloseDatabase = 9,
    PickListed = 20,  // + 1..16: a listed game
};

constexpr BrowseCommand pickListed(int line) {
    return static_cast<BrowseCommand>(static_cast<int>(BrowseCommand::PickListed) + line);
}

struct DatabaseGame {
    int tournament = 0;
    int blackDiscs = 0;  // white has 64 minus this
    char result = 0;     // 'N' black wins, 'B' white wins, anything else a draw
    int black = 0;
    int white = 0;
    std::array<uint8_t, 60> moves{};  // 10 * row + column from 1; 0 after the last move
};

// A move byte as a Square; -1 for 0 and for any byte that names no square of the board.
Square databaseSquare(uint8_t b);

// The file image, bounded: counts are clipped to what the bytes hold, and indices outside the
// tables give empty names.
class DatabaseImage {
  public:
    DatabaseImage() = default;
    explicit DatabaseImage(std::vector<uint8_t> bytes);
    int gameCount() const { return games_; }
    int playerCount() const { return players_; }
    // Records up to the first one that starts with a 0 byte.
    int tournamentCount() const;
    DatabaseGame game(int g) const;
    std::string playerName(int index) const;
    // The 4-character tag, a blank and the name; empty for an index outside the table.
    std::string tournamentLine(int index) const;

  private:
    uint8_t byteAt(std::size_t offset) const { return offset < bytes_.size() ? bytes_[offset] : 0; }
    std::vector<uint8_t> bytes_;
    int games_ = 0;
    int players_ = 0;
};

// The opening filter: prepared with the moves on the board, then asked about each game. The
// caller fills it with the book's tree walk; the game's moves come as database bytes.
class OpeningFilter {
  public:
    virtual ~OpeningFilter() = default;
    virtual void prepare(std::span<const int16_t> boardMoves) = 0;
    virtual bool matches(std::span<const uint8_t> gameMoves) = 0;
};

// A stand-in that needs no book: the game's first moves equal the board's under one of the four
// symmetries of the start.
class SymmetryOpeningFilter : public OpeningFilter {
  public:
    void prepare(std::span<const int16_t> boardMoves) override;
    bool matches(std::span<const uint8_t> gameMoves) override;

  private:
    std::array<int16_t, 60> target_{};
    std::size_t length_ = 0;
};

struct DatabaseStats {
    int games = 0;         // passing games counted
    int resultPoints = 0;  // 'N' 2, a draw 1
    int discPoints = 0;    // more than 32 discs 2, exactly 32 1
};

// A percentage as shown: black's share when black scored at least half, else white's.
struct ShownPercent {
    int value = 0;
    bool black = true;
};
ShownPercent shownPercent(int points, int games);

struct GameLine {
    int index = 0;
    std::string tournament;  // tag, blank, name
    std::string black;
    std::string white;
    int blackDiscs = 0;
};

// The drawing steps of the browser; the default draws nothing.
class DatabaseView {
  public:
    virtual ~DatabaseView() = default;
    virtual void showGameTotal(int /*n*/) {}
    virtual void clearList() {}
    virtual void showResultPicture(int /*number*/) {}  // 20 + 3 * e + v
    virtual void drawCurrentGame(const GameLine&) {}
    virtual void drawListLine(int /*line 1..16*/, const GameLine&) {}
    virtual void showStatistics(const DatabaseStats&) {}
};

struct DatabaseFilters {
    bool opening = true;
    bool black = false;
    bool white = false;
};

// Where a loaded game goes. Texts are cut to their buffers and always terminated.
struct BrowseTarget {
    Position* startPosition = nullptr;
    std::span<int16_t> moves;  // the first 60 entries are overwritten
    int movesPlayed = 0;       // the opening filter compares min(movesPlayed, 30) moves
    std::span<char> blackName;
    std::span<char> whiteName;
    std::span<char> notes;
};

class GameDatabase {
  public:
    // 1 when the file was read; without it every browse does nothing.
    int open(const char* fileName);
    void open(std::vector<uint8_t> bytes);
    void close();
    bool isOpen() const { return open_; }
    const DatabaseImage& image() const { return image_; }

    // Runs one command; 1 when a game was found and loaded, else 0. `opening` may be null: the
    // symmetry stand-in is then used.
    int browse(BrowseCommand command, const DatabaseFilters& filters, BrowseTarget& target,
               DatabaseView& view, OpeningFilter* opening = nullptr);

    int currentGame() const { return current_; }
    void setCurrentGame(int g) {
        if (g >= 0 && g < image_.gameCount()) current_ = g;
    }
    std::span<const int> shownGames() const { return {shown_.data(), std::size_t(shownCount_)}; }
    const DatabaseStats& lastStatistics() const { return stats_; }
    GameLine line(int g) const;

    // Every game that passes the filters as browse would set them from the target, in the
    // order of the file; nothing while the file is not open.
    std::vector<int> passingGames(const DatabaseFilters& filters, const BrowseTarget& target,
                                  OpeningFilter* opening = nullptr);

  private:
    struct ActiveFilters {
        OpeningFilter* opening = nullptr;  // null when the opening filter is off
        int compared = 0;
        int blackValue = -1;  // -1 when off
        int whiteValue = -1;
    };
    ActiveFilters prepareFilters(const DatabaseFilters& filters, const BrowseTarget& target,
                                 OpeningFilter* opening);
    int playerFilterValue(std::span<const char> name) const;
    bool passes(const DatabaseGame& game, const ActiveFilters& filters) const;

    DatabaseImage image_;
    bool open_ = false;
    int current_ = 0;
    std::array<int, DB_MAX_SHOWN> shown_{};
    int shownCount_ = 0;
    DatabaseStats stats_;
    SymmetryOpeningFilter standIn_;
};

}  // namespace kelpo
