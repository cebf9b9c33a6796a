// The generated opening book: the opening moves of recorded games, kept where enough games
// played them, every answer along them scored by our own midgame search, written with the
// book's own operations. The same games give the same bytes, whatever the number of threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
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
    // The second pass: at every position that at least `deepGames` games passed through, the
    // answers within `deepMargin` discs of the best are searched again `deepPlies` deeper (an
    // even number, so that the parity of the searches' last move stays), those after which the
    // book goes on too: their deeper search stands for them. 0 plies: no second pass.
    int deepPlies = 4;
    int deepGames = 10;
    int deepMargin = 3;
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

// An answer written into the book.
struct ScoredAnswer {
    Square square;  // on the board, after `path`
    int value;      // for the side that plays it, evaluation units: searched, or backed up
                    // from the book's answers after it
    int score;      // as written into the book
    bool played;    // on a path kept by the games (or a forced line)
};
// One position of the book whose answers were all searched.
struct ScoredPosition {
    MovePath path;
    std::vector<ScoredAnswer> answers;  // in the order written: best score first
    int searched = 0;                   // answers searched (the extension stage)
};

struct BuildReport {
    int games = 0;                 // game paths read
    int keptNodes = 0;             // book nodes on kept paths
    int expandedPositions = 0;     // positions whose answers were searched
    int searches = 0;              // answer positions searched
    int deepPositions = 0;         // expanded positions whose close answers are searched again
    int deepSearches = 0;          // searches of the second pass (among `searches`)
    int answers = 0;               // answers written
    std::vector<int> keptByDepth;  // kept nodes by move number, index 1..depth
};

// Searched values kept between runs of the generator (while trying its parameters): each is
// the value of one position at one depth, so a run with a cache writes the same book as a run
// without one.
class SearchedValues {
  public:
    // Reads the values a previous run saved in `file` with the same `evaluation` (a name of
    // the evaluation's tables; a missing or foreign file gives none); save() writes them all
    // back there.
    void load(const std::filesystem::path& file, const std::string& evaluation);
    bool save() const;
    bool find(const std::string& transcript, int depth, int& value) const;
    void put(const std::string& transcript, int depth, int value);

  private:
    mutable std::mutex mutex_;
    std::filesystem::path file_;
    std::string header_;
    std::map<std::pair<std::string, int>, int> values_;
};

class BookBuilder {
  public:
    explicit BookBuilder(Options options);
    // Searches look their values up in `cache` first and put new ones into it; it is saved
    // after each pass of searches.
    void useCache(SearchedValues* cache) { cache_ = cache; }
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
    // Recorded games through the position after `path` (all of them at the start).
    int gamesThrough(const MovePath& path) const;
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
    mutable std::size_t deepSearches_ = 0;
    SearchedValues* cache_ = nullptr;
};

// The extension stage: the book grown where play leaves it. Every position the book reaches
// and holds no answers at is a leaf. It has a cost for each colour as the book player, summed
// along its path from the start: `plyCost` per move, plus, for each move of the book player's
// opponent after the first `openPlies` (the opening a game is handed), how far its score is
// behind the best answer of its position; a path on which the book player makes a move other
// than its best after the opening is not one of its games. The leaf's cost is the cheaper
// colour's. Before that, every position of the opening gets every legal answer. The cheapest leaves
// are expanded first: every legal answer is searched `plies` deep (one less where that would end
// the search after an even number of moves from the start), the best and those within `margin`
// discs of it are added with their mapped scores, and the positions after them are leaves in turn.
// The same book and options give the same bytes, whatever `jobs`.
struct ExtendOptions {
    int expansions = 0;  // leaves expanded, then the stage stops
    int plies = 13;
    int plyCost = 2;    // book score points per move of a leaf's path
    int openPlies = 4;  // the opening: its positions get every answer, its moves cost one move
    int margin = 4;
    int batch = 12;  // leaves searched together at least (the threads' work; not `jobs`)
    int jobs = 1;
    bool progress = false;  // a line on stderr after every batch
};
struct ExtendReport {
    int expansions = 0;  // leaves expanded
    int searches = 0;
    int answers = 0;         // answers added at leaves
    int openingAnswers = 0;  // answers added to the opening's positions
    int lastCost = 0;        // cost of the last leaf expanded
    int deepestMoves = 0;    // moves of the longest path expanded
};
// The search depth from the position after an answer of the extension stage.
int extensionDepth(int movesPlayed, int plies);
// The answers the extension stage writes at each of `leaves`: every legal answer searched (on
// `options.jobs` threads), those within the margin kept, best first.
std::vector<ScoredPosition> expandLeaves(std::span<const MovePath> leaves,
                                         const ExtendOptions& options, SearchedValues* cache);
// The book `base` (a book file's bytes) extended and compacted; empty when it cannot be read
// or compacted. With `expanded`, the expanded leaves and their answers, in the order done.
std::vector<uint8_t> extendBook(std::span<const uint8_t> base, const ExtendOptions& options,
                                SearchedValues* cache, ExtendReport& report,
                                std::vector<ScoredPosition>* expanded = nullptr);

}  // namespace kelpo::bookgen
