// The generated opening book: the opening moves of recorded games, kept where enough games
// played them, every answer along them scored by our own midgame search, written with the
// book's own operations. The same games give the same bytes, whatever the number of threads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "book/book_file.h"

namespace kelpo::bookgen {

using MovePath = std::vector<int16_t>;  // board squares from the standard start, no passes

// The games of a WTHOR game file, each cut before its first move that is not legal. Bytes
// that are not a WTHOR game file give no games.
std::vector<MovePath> readWthorGames(std::span<const uint8_t> bytes);
// The move sequences of an opening-names file ("$" comments and lines that begin with a
// blank skipped), each cut before its first move that is not legal.
std::vector<MovePath> readOpeningLines(std::string_view text);

struct Options {
    int depth = 20;       // moves of each game taken
    int threshold = 2;    // games that must have played a path for it to be kept
    int extraMargin = 4;  // unplayed answers kept when this many discs of the best or closer
    int jobs = 1;         // search threads
};

// The search depth from the position after an answer, by the number of moves of that
// position's path: deeper where the tree is still narrow, and always ending after an odd
// number of moves from the start (evaluations after odd and even numbers of moves differ by
// a few discs, so values are only compared across the same parity).
int scoringDepth(int movesPlayed);

// How far behind the position's best answer an answer is, in evaluation units, turned into
// the book's score: 45 for the best, 35 two discs behind, 5 points per disc below that.
int bookScore(int behindUnits);
// Evaluation units per disc of final margin, as the shipped edge table's fit measured it.
constexpr double UNITS_PER_DISC = 6.25;

// One position of the book whose answers were all searched.
struct ScoredAnswer {
    Square square;  // on the board, after `path`
    int value;      // search value for the side that plays it, evaluation units
    int score;      // as written into the book
    bool played;    // on a path kept by the games (or a forced line)
};
struct ScoredPosition {
    MovePath path;
    std::vector<ScoredAnswer> answers;  // in the order written: best score first
};

struct BuildReport {
    int games = 0;                 // game paths read
    int keptNodes = 0;             // book nodes on kept paths
    int expandedPositions = 0;     // positions whose answers were searched
    int searches = 0;              // answer positions searched
    int answers = 0;               // answers written
    std::vector<int> keptByDepth;  // kept nodes by move number, index 1..depth
};

class BookBuilder {
  public:
    explicit BookBuilder(Options options);
    // Paths of recorded games: counted, kept from `threshold` games on.
    void addGame(const MovePath& game);
    // Paths kept whatever the games say (the named openings).
    void addForcedLine(const MovePath& line);
    // Chooses the kept paths and the positions to expand (no search yet).
    void plan();
    const std::vector<MovePath>& expandedPaths() const { return expanded_; }
    // Searches every answer of every expanded position (std::thread across positions).
    void score();
    // Scores only the positions whose index in expandedPaths() is listed (nothing is backed
    // up from positions not listed).
    std::vector<ScoredPosition> scoreSome(std::span<const std::size_t> which) const;
    // The expanded positions none of whose answers leads to another expanded position: their
    // scores come from their own searches alone.
    std::vector<std::size_t> frontier() const;
    const std::vector<ScoredPosition>& scored() const { return scored_; }
    // The book: the seed, every kept answer added with its score, then compacted.
    std::vector<uint8_t> write() const;
    const BuildReport& report() const { return report_; }

  private:
    void countPath(const MovePath& path, bool forced);
    std::vector<ScoredPosition> scorePaths(std::span<const MovePath> paths) const;
    bool keptChild(const MovePath& path, Square square) const;
    bool kept(uint32_t record) const;
    bool inSeed(const MovePath& path, Square square) const;
    // One number per position of the scratch tree (-1 off it): seed nodes that share their
    // answers have one.
    int64_t positionKey(const MovePath& path) const;
    void joinSeedPositions();

    Options options_;
    MemoryBookStore scratch_;      // every path read, as the book's walk joins them
    std::vector<int> count_;       // games through each scratch record
    std::vector<uint8_t> forced_;  // scratch records on a forced line
    std::vector<MovePath> first_;  // the first path that reached each scratch record
    std::vector<MovePath> expanded_;
    std::vector<ScoredPosition> scored_;
    BuildReport report_;
    mutable std::size_t searches_ = 0;
};

}  // namespace kelpo::bookgen
