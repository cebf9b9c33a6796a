#include "book_builder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <thread>

#include "base/safe_file.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "book/book_compaction.h"
#include "book/book_edit.h"
#include "book/book_lookup.h"
#include "search/analysis.h"
#include "search/search_context.h"

namespace kelpo::bookgen {

namespace {

constexpr std::size_t WTHOR_HEADER_BYTES = 16;
constexpr std::size_t WTHOR_GAME_BYTES = 68;
constexpr int MAX_LINE_MOVES = 30;
// The cost of a leaf neither colour's book player reaches.
constexpr int UNREACHED = INT_MAX;

std::string transcript(std::span<const int16_t> path) {
    std::string text;
    for (int16_t s : path) text += squareName(s);
    return text;
}

// The longest beginning of `path` that is a legal game.
MovePath legalPart(MovePath path) {
    ParsedPosition parsed;
    std::string error;
    while (!path.empty() && !parsePosition(transcript(path), parsed, error)) path.pop_back();
    return path;
}

bool hasLegalMove(const Position& p) {
    return mobilityOf(p, p.sideToMove) != 0;
}

std::vector<Square> legalSquares(const Position& p) {
    std::vector<Square> out;
    for (int i = 0; i < p.emptyCount && i < 60; ++i)
        if (p.empties[i] & LEGAL_FLAG) out.push_back(p.empties[i] & SQUARE_MASK);
    std::sort(out.begin(), out.end());
    return out;
}

// The value of the position after `path` for `mover`, the side that made its last move, by a
// search of `depth` plies.
int answerValue(std::span<const int16_t> path, int mover, int depth) {
    ParsedPosition child;
    std::string error;
    if (!parsePosition(transcript(path), child, error)) return 0;
    const Position& p = child.position();
    // A finished game is worth 128 per disc of margin, as inside the midgame search.
    if (!hasLegalMove(p)) return 128 * finalMargin(p, mover);
    NullSearchClock clock;
    NullAnalysisView view;
    SearchContext ctx(clock, view);
    const int value =
        analysePosition(ctx, std::span<Position>(*child.stack).subspan(size_t(child.index)),
                        AnalysisMode::BestValue, depth)
            .value;
    return p.sideToMove == mover ? value : -value;
}

// The value of `answerValue`, looked up in `cache` first and put there when searched.
int cachedValue(std::span<const int16_t> path, int mover, int depth, SearchedValues* cache) {
    const std::string text = transcript(path);
    int value = 0;
    if (cache && cache->find(text, depth, value)) return value;
    value = answerValue(path, mover, depth);
    if (cache) cache->put(text, depth, value);
    return value;
}

// Calls work(0) .. work(count - 1) on `jobs` threads, each index once.
void forEachOnThreads(std::size_t count, int jobs, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    auto loop = [&] {
        for (std::size_t n; (n = next.fetch_add(1)) < count;) work(n);
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs && std::size_t(j) < count; ++j) threads.emplace_back(loop);
    loop();
    for (std::thread& t : threads) t.join();
}

// One number per position of `book` (-1 off it): seed nodes that share their answers have one.
int64_t bookPositionKey(MemoryBookStore& book, const MovePath& path) {
    if (path.empty()) return 0;
    const int n = int(path.size());
    const BookWalk w = walkBookPath(book, path, n);
    if (w.matched != n) return -1;
    if (w.parent <= SEED_NODE_COUNT && w.node.firstChild != 0 &&
        w.node.firstChild <= SEED_NODE_COUNT)
        return int64_t(BOOK_LINK_LIMIT) + w.node.firstChild;
    return w.parent;
}

}  // namespace

std::vector<MovePath> readWthorGames(std::span<const uint8_t> bytes) {
    std::vector<MovePath> games;
    if (bytes.size() < WTHOR_HEADER_BYTES) return games;
    const uint32_t announced = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 |
                               uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    const std::size_t present = (bytes.size() - WTHOR_HEADER_BYTES) / WTHOR_GAME_BYTES;
    const std::size_t n = std::min<std::size_t>(announced, present);
    for (std::size_t g = 0; g < n; ++g) {
        const uint8_t* rec = bytes.data() + WTHOR_HEADER_BYTES + g * WTHOR_GAME_BYTES;
        MovePath path;
        for (int i = 0; i < 60; ++i) {
            const int b = rec[8 + i], r = b / 10 - 1, c = b % 10 - 1;
            if (r < 0 || r > 7 || c < 0 || c > 7) break;
            path.push_back(int16_t(8 * r + c));
        }
        path = legalPart(std::move(path));
        if (!path.empty()) games.push_back(std::move(path));
    }
    return games;
}

std::vector<MovePath> readOpeningLines(std::string_view text) {
    std::vector<MovePath> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == '$' || static_cast<unsigned char>(line[0]) <= ' ') continue;
        MovePath path;
        for (std::size_t i = 0; i + 1 < line.size() && path.size() < MAX_LINE_MOVES; i += 2) {
            const int c = std::tolower(static_cast<unsigned char>(line[i])) - 'a';
            const int r = line[i + 1] - '1';
            if (c < 0 || c > 7 || r < 0 || r > 7) break;
            path.push_back(int16_t(8 * r + c));
        }
        path = legalPart(std::move(path));
        if (!path.empty()) lines.push_back(std::move(path));
    }
    return lines;
}

void SearchedValues::load(const std::filesystem::path& file, const std::string& evaluation) {
    file_ = file;
    header_ = "# evaluation " + evaluation;
    std::ifstream in(file);
    std::string line, moves;
    int depth = 0, value = 0;
    std::lock_guard lock(mutex_);
    // Values searched with another evaluation are no use.
    if (!std::getline(in, line) || line != header_) return;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (fields >> moves >> depth >> value && moves.size() <= 120)
            values_[{moves == "-" ? std::string() : moves, depth}] = value;
    }
}

bool SearchedValues::save() const {
    std::ostringstream out;
    out << header_ << '\n';
    {
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : values_)
            out << (key.first.empty() ? "-" : key.first) << ' ' << key.second << ' ' << value
                << '\n';
    }
    const std::string text = out.str();
    return bool(replaceFile(file_, std::string_view(text)));
}

bool SearchedValues::find(const std::string& transcript, int depth, int& value) const {
    std::lock_guard lock(mutex_);
    const auto at = values_.find({transcript, depth});
    if (at == values_.end()) return false;
    value = at->second;
    return true;
}

void SearchedValues::put(const std::string& transcript, int depth, int value) {
    std::lock_guard lock(mutex_);
    values_[{transcript, depth}] = value;
}

int scoringDepth(int movesPlayed) {
    // Every search ends after an odd number of moves from the start.
    const int odd = movesPlayed % 2;
    return movesPlayed <= 8 ? 11 - odd : 9 + odd;
}

int bookScore(int behindUnits) {
    const double discs = std::max(0, behindUnits) / UNITS_PER_DISC;
    const int score = 45 - int(std::lround(5 * discs));
    return std::clamp(score, SCORE_LOWER, SCORE_UPPER);
}

BookBuilder::BookBuilder(Options options) : options_(options) {
    writeSeed(scratch_);
}

void BookBuilder::addGame(const MovePath& game) {
    ++report_.games;
    countPath(game, false);
}

void BookBuilder::addForcedLine(const MovePath& line) {
    countPath(line, true);
}

void BookBuilder::countPath(const MovePath& path, bool forced) {
    const int length = std::min<int>(options_.depth, int(path.size()));
    if (length == 0) return;
    TypedScore zero(nullptr);
    addBookMove(scratch_, path, length - 1, path[std::size_t(length) - 1], zero);
    const std::size_t records = scratch_.recordCount();
    count_.resize(records, 0);
    forced_.resize(records, 0);
    first_.resize(records);
    for (int k = 1; k <= length; ++k) {
        const BookWalk w = walkBookPath(scratch_, path, k);
        if (w.matched != k || w.parent >= records) return;
        if (forced)
            forced_[w.parent] = 1;
        else
            ++count_[w.parent];
        if (first_[w.parent].empty()) first_[w.parent].assign(path.begin(), path.begin() + k);
    }
}

bool BookBuilder::keptChild(const MovePath& path, Square square) const {
    MovePath child = path;
    child.push_back(int16_t(square));
    const int n = int(child.size());
    if (n > options_.depth) return false;
    MemoryBookStore& store = const_cast<MemoryBookStore&>(scratch_);
    const BookWalk w = walkBookPath(store, child, n);
    return w.matched == n && kept(w.parent);
}

bool BookBuilder::inSeed(const MovePath& path, Square square) const {
    MovePath child = path;
    child.push_back(int16_t(square));
    const int n = int(child.size());
    MemoryBookStore& store = const_cast<MemoryBookStore&>(scratch_);
    const BookWalk w = walkBookPath(store, child, n);
    return w.matched == n && w.parent <= SEED_NODE_COUNT;
}

bool BookBuilder::kept(uint32_t i) const {
    return i < count_.size() && !first_[i].empty() &&
           (count_[i] >= options_.threshold || forced_[i]);
}

void BookBuilder::joinSeedPositions() {
    // Seed nodes that share a chain of answers are one position (the four first moves, and
    // the transpositions the seed joins): their games are counted together.
    std::vector<int> games(SEED_NODE_COUNT + 1, 0);
    std::vector<uint8_t> forced(SEED_NODE_COUNT + 1, 0);
    std::vector<uint32_t> chainOf(SEED_NODE_COUNT + 1, 0);
    for (uint32_t i = 1; i <= SEED_NODE_COUNT && i < count_.size(); ++i) {
        BookNode n;
        readBookNode(scratch_, i, n);
        if (n.firstChild == 0 || n.firstChild > SEED_NODE_COUNT) continue;
        chainOf[i] = n.firstChild;
        games[n.firstChild] += count_[i];
        forced[n.firstChild] |= forced_[i];
    }
    for (uint32_t i = 1; i <= SEED_NODE_COUNT && i < count_.size(); ++i) {
        if (chainOf[i] == 0 || first_[i].empty()) continue;
        count_[i] = games[chainOf[i]];
        forced_[i] = forced[chainOf[i]];
    }
}

void BookBuilder::plan() {
    struct Entry {
        std::size_t depth;
        uint32_t index;
    };
    joinSeedPositions();
    std::vector<Entry> entries{{0, 0}};
    report_.keptNodes = 0;
    report_.keptByDepth.assign(std::size_t(options_.depth) + 1, 0);
    for (uint32_t i = 1; i < count_.size(); ++i) {
        if (!kept(i)) continue;
        ++report_.keptNodes;
        ++report_.keptByDepth[first_[i].size()];
        if (int(first_[i].size()) < options_.depth) entries.push_back({first_[i].size(), i});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    // Seed nodes that share one chain of answers stand for one position: it is searched once.
    std::vector<uint32_t> seedChainsDone;
    expanded_.clear();
    for (const Entry& e : entries) {
        if (e.index != 0) {
            BookNode n;
            readBookNode(scratch_, e.index, n);
            if (n.firstChild != 0 && n.firstChild <= SEED_NODE_COUNT) {
                if (std::find(seedChainsDone.begin(), seedChainsDone.end(), n.firstChild) !=
                    seedChainsDone.end())
                    continue;
                seedChainsDone.push_back(n.firstChild);
            }
        }
        expanded_.push_back(e.index == 0 ? MovePath{} : first_[e.index]);
    }
    report_.expandedPositions = int(expanded_.size());
    report_.deepPositions = 0;
    if (options_.deepPlies > 0)
        for (const MovePath& p : expanded_)
            report_.deepPositions += gamesThrough(p) >= options_.deepGames;
}

int BookBuilder::gamesThrough(const MovePath& path) const {
    if (path.empty()) return report_.games;
    const int n = int(path.size());
    MemoryBookStore& store = const_cast<MemoryBookStore&>(scratch_);
    const BookWalk w = walkBookPath(store, path, n);
    return w.matched == n && w.parent < count_.size() ? count_[w.parent] : 0;
}

int64_t BookBuilder::positionKey(const MovePath& path) const {
    return bookPositionKey(const_cast<MemoryBookStore&>(scratch_), path);
}

std::vector<ScoredPosition> BookBuilder::scorePaths(std::span<const MovePath> paths) const {
    struct Task {
        std::size_t position;
        Square square;
        int mover;
        int value = 0;
        std::ptrdiff_t continued = -1;  // the position after it, when it is one of `paths`
        int continuedSide = 0;
    };
    std::vector<ScoredPosition> out(paths.size());
    std::vector<Task> tasks;
    std::vector<int> side(paths.size(), 0);
    std::map<int64_t, std::size_t> byKey;
    for (std::size_t i = 0; i < paths.size(); ++i) byKey.emplace(positionKey(paths[i]), i);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        out[i].path = paths[i];
        ParsedPosition parsed;
        std::string error;
        if (!parsePosition(transcript(paths[i]), parsed, error)) continue;
        const Position& p = parsed.position();
        side[i] = p.sideToMove;
        if (!hasLegalMove(p)) continue;
        for (Square s : legalSquares(p)) tasks.push_back({i, s, p.sideToMove});
    }
    for (Task& t : tasks) {
        MovePath child = paths[t.position];
        child.push_back(int16_t(t.square));
        const auto at = byKey.find(positionKey(child));
        if (at != byKey.end() && at->first >= 0 && side[at->second] != 0)
            t.continued = std::ptrdiff_t(at->second);
    }
    // Every answer is searched at the depth of its move number; then, at the positions that
    // enough games passed through, the answers close to the best are searched again deeper.
    auto searchAll = [&](std::span<const std::size_t> which, int extraPlies) {
        forEachOnThreads(which.size(), options_.jobs, [&](std::size_t n) {
            Task& t = tasks[which[n]];
            MovePath child = paths[t.position];
            child.push_back(int16_t(t.square));
            const int depth = scoringDepth(int(child.size())) + extraPlies;
            t.value = cachedValue(child, t.mover, depth, cache_);
        });
        searches_ += which.size();
        if (extraPlies > 0) deepSearches_ += which.size();
        if (cache_ && !cache_->save()) std::fprintf(stderr, "make_book: the cache is not saved\n");
    };
    std::vector<std::size_t> all(tasks.size());
    for (std::size_t t = 0; t < all.size(); ++t) all[t] = t;
    searchAll(all, 0);

    // Where the book goes on after an answer, the answer takes the best value of the
    // position it leads to: the searched values are backed up from the deepest positions of
    // the book to the start, a deeper search wherever the games went. Every search ends on
    // the same parity of move number (scoringDepth), so the values backed up from different
    // depths compare fairly.
    std::vector<std::size_t> order(paths.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return paths[x].size() > paths[y].size();
    });
    std::vector<std::size_t> firstTask(paths.size() + 1, tasks.size());
    for (std::size_t t = tasks.size(); t-- > 0;) firstTask[tasks[t].position] = t;
    for (std::size_t i = paths.size(); i-- > 0;)
        if (firstTask[i] == tasks.size()) firstTask[i] = firstTask[i + 1];
    std::vector<int> bestOf(paths.size(), 0);
    std::vector<uint8_t> far(tasks.size(), 0);     // not searched again: keeps its distance
    std::vector<uint8_t> deeper(tasks.size(), 0);  // searched again: that value stands
    auto backUp = [&] {
        std::vector<uint8_t> done(paths.size(), 0);
        for (std::size_t i : order) {
            int best = INT32_MIN;
            const std::size_t end = firstTask[i + 1];
            for (std::size_t t = firstTask[i]; t < end; ++t) {
                Task& k = tasks[t];
                if (k.continued >= 0 && !deeper[t] && done[std::size_t(k.continued)] &&
                    paths[std::size_t(k.continued)].size() > paths[i].size()) {
                    const int v = bestOf[std::size_t(k.continued)];
                    k.value = side[std::size_t(k.continued)] == k.mover ? v : -v;
                }
                if (!far[t]) best = std::max(best, k.value);
            }
            // Answers far behind that were not searched again move with the best.
            if (best != INT32_MIN)
                for (std::size_t t = firstTask[i]; t < end; ++t)
                    if (far[t]) tasks[t].value += best - bestOf[i];
            bestOf[i] = best == INT32_MIN ? 0 : best;
            done[i] = best != INT32_MIN;
        }
    };
    backUp();
    // The second pass: where enough games went, the close answers are searched again deeper,
    // and that search stands for the answer even where the book goes on after it (its
    // positions further on are searched shallower, and at the frontier a search no deeper
    // than the opponent's decides).
    if (options_.deepPlies > 0) {
        std::vector<std::size_t> deep;
        for (std::size_t i = 0; i < paths.size(); ++i) {
            if (gamesThrough(paths[i]) < options_.deepGames) continue;
            for (std::size_t t = firstTask[i]; t < firstTask[i + 1]; ++t) {
                const bool close =
                    bestOf[i] - tasks[t].value <= options_.deepMargin * UNITS_PER_DISC;
                if (close) {
                    deeper[t] = 1;
                    deep.push_back(t);
                } else if (tasks[t].continued < 0) {
                    far[t] = 1;
                }
            }
        }
        searchAll(deep, options_.deepPlies);
        backUp();
    }

    for (std::size_t t = 0; t < tasks.size();) {
        const std::size_t i = tasks[t].position;
        std::size_t end = t;
        const int best = bestOf[i];
        for (; end < tasks.size() && tasks[end].position == i; ++end) {
        }
        for (; t < end; ++t) {
            const int behind = best - tasks[t].value;
            const bool played = keptChild(paths[i], tasks[t].square);
            // Answers of the seed are in every book: they get their score too.
            if (played || behind <= options_.extraMargin * UNITS_PER_DISC ||
                inSeed(paths[i], tasks[t].square))
                out[i].answers.push_back(
                    {tasks[t].square, tasks[t].value, bookScore(behind), played});
        }
        std::stable_sort(out[i].answers.begin(), out[i].answers.end(),
                         [](const ScoredAnswer& a, const ScoredAnswer& b) {
                             return a.value != b.value ? a.value > b.value : a.square < b.square;
                         });
    }
    return out;
}

void BookBuilder::score() {
    scored_ = scorePaths(expanded_);
    report_.searches = int(searches_);
    report_.deepSearches = int(deepSearches_);
    report_.answers = 0;
    for (const ScoredPosition& p : scored_) report_.answers += int(p.answers.size());
}

std::vector<std::size_t> BookBuilder::frontier() const {
    std::set<int64_t> keys;
    for (const MovePath& p : expanded_) keys.insert(positionKey(p));
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < expanded_.size(); ++i) {
        ParsedPosition parsed;
        std::string error;
        if (!parsePosition(transcript(expanded_[i]), parsed, error)) continue;
        bool inner = false;
        for (Square s : legalSquares(parsed.position())) {
            MovePath child = expanded_[i];
            child.push_back(int16_t(s));
            const int64_t k = positionKey(child);
            inner |= k >= 0 && keys.count(k) != 0;
        }
        if (!inner) out.push_back(i);
    }
    return out;
}

std::vector<ScoredPosition> BookBuilder::scoreSome(std::span<const std::size_t> which) const {
    std::vector<MovePath> paths;
    for (std::size_t i : which)
        if (i < expanded_.size()) paths.push_back(expanded_[i]);
    return scorePaths(paths);
}

std::vector<uint8_t> BookBuilder::write() const {
    MemoryBookStore book;
    writeSeed(book);
    for (const ScoredPosition& p : scored_)
        for (const ScoredAnswer& a : p.answers) {
            TypedScore typed(&a.score);
            addBookMove(book, p.path, int(p.path.size()), a.square, typed);
        }
    MemoryBookStore fresh;
    if (compactBook(book, fresh) != CompactionResult::Done) return {};
    return fresh.bytes();
}

int extensionDepth(int movesPlayed, int plies) {
    // Like every search of the book, it ends after an odd number of moves from the start.
    return (movesPlayed + plies) % 2 == 1 ? plies : plies - 1;
}

std::vector<ScoredPosition> expandLeaves(std::span<const MovePath> leaves,
                                         const ExtendOptions& options, SearchedValues* cache) {
    struct Task {
        std::size_t leaf;
        Square square;
        int mover;
        int value = 0;
    };
    std::vector<Task> tasks;
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        ParsedPosition parsed;
        std::string error;
        if (!parsePosition(transcript(leaves[i]), parsed, error)) continue;
        const Position& p = parsed.position();
        for (Square s : legalSquares(p)) tasks.push_back({i, s, p.sideToMove});
    }
    forEachOnThreads(tasks.size(), options.jobs, [&](std::size_t n) {
        Task& t = tasks[n];
        MovePath child = leaves[t.leaf];
        child.push_back(int16_t(t.square));
        t.value =
            cachedValue(child, t.mover, extensionDepth(int(child.size()), options.plies), cache);
    });
    std::vector<ScoredPosition> out(leaves.size());
    for (std::size_t i = 0, t = 0; i < leaves.size(); ++i) {
        ScoredPosition& done = out[i];
        done.path = leaves[i];
        std::size_t end = t;
        int best = INT32_MIN;
        for (; end < tasks.size() && tasks[end].leaf == i; ++end)
            best = std::max(best, tasks[end].value);
        done.searched = int(end - t);
        for (; t < end; ++t) {
            const int behind = best - tasks[t].value;
            if (behind <= options.margin * UNITS_PER_DISC)
                done.answers.push_back({tasks[t].square, tasks[t].value, bookScore(behind), false});
        }
        std::stable_sort(done.answers.begin(), done.answers.end(),
                         [](const ScoredAnswer& a, const ScoredAnswer& b) {
                             return a.value != b.value ? a.value > b.value : a.square < b.square;
                         });
    }
    return out;
}

std::vector<uint8_t> extendBook(std::span<const uint8_t> base, const ExtendOptions& options,
                                SearchedValues* cache, ExtendReport& report,
                                std::vector<ScoredPosition>* expanded) {
    report = ExtendReport{};
    MemoryBookStore book(base);
    if (walkBookPath(book, {}, 0).damaged) return {};
    // A leaf's cost for each colour as the book player; its priority is the cheaper one.
    struct Entry {
        int cost;
        std::array<int, 2> costFor;  // black, white
        std::string key;             // the path's transcript: equal costs go in its order
        MovePath path;
    };
    auto later = [](const Entry& a, const Entry& b) {
        return a.cost != b.cost ? a.cost > b.cost : a.key > b.key;
    };
    std::priority_queue<Entry, std::vector<Entry>, decltype(later)> queue(later);
    std::set<uint32_t> met;  // answer records already queued (seed nodes share chains)
    const int plyCost = std::max(1, options.plyCost);
    const int batch = std::max(1, options.batch);
    // The entry after `from` and a move of `mover` scoring `behind` points below the best of
    // its position. For the mover's opponent as the book player it is a deviation, charged.
    // The mover as the book player plays only its best, so any other move of its own is out
    // of its games. The opening's moves are given (a user's first moves, a match's starting
    // lines): they cost a move each and nothing more.
    auto after = [&](const Entry& from, int mover, int behind, Square square) {
        const bool opening = from.path.size() < std::size_t(std::max(0, options.openPlies));
        Entry e;
        for (int c = 0; c < 2; ++c) {
            const int was = from.costFor[std::size_t(c)];
            const bool own = c + 1 == mover;
            e.costFor[std::size_t(c)] = was >= UNREACHED || (own && behind > 0 && !opening)
                                            ? UNREACHED
                                        : opening || own ? was + plyCost
                                                         : was + plyCost + behind;
        }
        e.cost = std::min(e.costFor[0], e.costFor[1]);
        e.path = from.path;
        e.path.push_back(int16_t(square));
        e.key = transcript(e.path);
        return e;
    };
    // The opening, full width: at every position before move `openPlies`, every legal answer
    // the book lacks is searched with the others and added with its score against theirs, so
    // that a game may be handed any opening and find the book after it. Answers the book has
    // keep their scores.
    std::vector<MovePath> level{{}};
    for (int ply = 0; ply < options.openPlies && !level.empty(); ++ply) {
        std::vector<MovePath> lacking, next;
        std::set<int64_t> seen;
        for (const MovePath& path : level) {
            if (!seen.insert(bookPositionKey(book, path)).second) continue;
            ParsedPosition parsed;
            std::string error;
            if (!parsePosition(transcript(path), parsed, error)) continue;
            const std::vector<Square> legal = legalSquares(parsed.position());
            if (bookAnswers(book, path, int(path.size())).size() < legal.size())
                lacking.push_back(path);
            for (Square sq : legal) {
                next.push_back(path);
                next.back().push_back(int16_t(sq));
            }
        }
        ExtendOptions all = options;
        all.margin = 1 << 20;
        std::vector<ScoredPosition> scored = expandLeaves(lacking, all, cache);
        for (const ScoredPosition& done : scored) {
            report.searches += done.searched;
            std::set<Square> had;
            for (const BookAnswer& a : bookAnswers(book, done.path, int(done.path.size())))
                had.insert(a.square);
            for (const ScoredAnswer& a : done.answers) {
                if (had.count(a.square)) continue;
                TypedScore typed(&a.score);
                if (addBookMove(book, done.path, int(done.path.size()), a.square, typed) != 1)
                    return {};
                ++report.openingAnswers;
            }
        }
        level = std::move(next);
    }
    if (cache && options.openPlies > 0 && !cache->save())
        std::fprintf(stderr, "make_book: the cache is not saved\n");

    queue.push({0, {0, 0}, std::string(), {}});
    while (!queue.empty() && report.expansions < options.expansions) {
        // The leaves to expand now: those cheaper than the first by less than one move (no
        // answer added now can come before them), and at least `batch` of them, taken in
        // order, so that the threads have work; the book's own positions are passed through.
        std::vector<Entry> leaves;
        std::vector<int> movers;
        const int window = queue.top().cost + plyCost;
        const std::size_t wanted = std::size_t(options.expansions - report.expansions);
        while (!queue.empty() && leaves.size() < wanted &&
               (queue.top().cost < window || leaves.size() < std::size_t(batch))) {
            Entry e = queue.top();
            queue.pop();
            ParsedPosition parsed;
            std::string error;
            if (!parsePosition(e.key, parsed, error)) continue;
            const Position& p = parsed.position();
            const std::vector<BookAnswer> answers = bookAnswers(book, e.path, int(e.path.size()));
            if (answers.empty()) {
                // A position where the side to move must pass is left as it is.
                if (!e.path.empty() && hasLegalMove(p)) {
                    movers.push_back(p.sideToMove);
                    leaves.push_back(std::move(e));
                }
                continue;
            }
            int top = SCORE_LOWER;
            for (const BookAnswer& a : answers) top = std::max(top, a.score);
            for (const BookAnswer& a : answers) {
                if (!met.insert(a.index).second) continue;
                Entry child = after(e, p.sideToMove, top - a.score, a.square);
                if (child.cost < UNREACHED) queue.push(std::move(child));
            }
        }
        std::vector<MovePath> paths;
        for (const Entry& l : leaves) paths.push_back(l.path);
        std::vector<ScoredPosition> scored = expandLeaves(paths, options, cache);
        for (const ScoredPosition& p : scored) report.searches += int(p.searched);
        if (cache && !leaves.empty() && !cache->save())
            std::fprintf(stderr, "make_book: the cache is not saved\n");
        if (options.progress && !leaves.empty())
            std::fprintf(stderr, "extension: %d leaves expanded, cost %d, %d searches\n",
                         report.expansions + int(leaves.size()), leaves.back().cost,
                         report.searches);
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            const Entry& leaf = leaves[i];
            ScoredPosition& done = scored[i];
            for (const ScoredAnswer& a : done.answers) {
                TypedScore typed(&a.score);
                if (addBookMove(book, leaf.path, int(leaf.path.size()), a.square, typed) != 1)
                    return {};
                Entry child = after(leaf, movers[i], bookScore(0) - a.score, a.square);
                if (child.cost < UNREACHED) queue.push(std::move(child));
            }
            ++report.expansions;
            report.answers += int(done.answers.size());
            report.lastCost = leaf.cost;
            report.deepestMoves = std::max(report.deepestMoves, int(leaf.path.size()));
            if (expanded) expanded->push_back(std::move(done));
        }
    }
    MemoryBookStore fresh;
    if (compactBook(book, fresh) != CompactionResult::Done) return {};
    return fresh.bytes();
}

}  // namespace kelpo::bookgen
