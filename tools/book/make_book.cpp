// Writes the shipped opening book "K5Albero.Dat" from the WTHOR tournament games and the
// opening names, or checks a book against what the games give.
//
//   make_book --wthor DIR --data DIR --out FILE [--jobs N] [--depth D] [--threshold T]
//             [--deep-plies P] [--deep-games G] [--deep-margin M] [--cache FILE]
//             [--expansions E] [--extend-plies P] [--extend-ply-cost C] [--extend-open-plies O]
//             [--extend-margin M] [--extend-batch B]
//   make_book --base FILE --data DIR --out FILE [--expansions E ...] [--jobs N] [--cache FILE]
//   make_book --wthor DIR --data DIR --verify FILE [--sample N] [--jobs N]
//   make_book --base FILE --data DIR --verify FILE [--sample N] [--jobs N] [--extend-... ]
//
// --data is the folder with "K5Bordi.Dat" (the evaluation scores with it) and "K5APRE.Dat"
// (every named opening is kept). The first passes make a book from the games; the extension
// stage then expands its E cheapest leaves (E = the shipped number unless given; 0: none).
// --base takes the first passes' book from FILE instead of making it. --verify checks that
// every kept path is in FILE and that N of its last positions, spread over the book, hold
// exactly the answers and scores the search gives now (in the positions of the extension's
// full-width opening, at least those); with --base, that FILE holds the base
// as it was and N of the positions the extension added answers at hold what searching them
// again gives. --cache keeps every searched value in FILE for the next run (the same book,
// made faster while trying parameters).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/safe_file.h"
#include "board/notation.h"
#include "board/tables.h"
#include "book/book_lookup.h"
#include "book/opening_names.h"
#include "book_builder.h"

namespace {

using namespace kelpo;
using namespace kelpo::bookgen;
namespace fs = std::filesystem;

// Leaves of the first passes' book expanded by the extension stage in the shipped book.
constexpr int SHIPPED_EXPANSIONS = 4000;

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// A name of the evaluation the searches use: the edge table's bytes, hashed (FNV-1a).
std::string evaluationName(const fs::path& table) {
    uint64_t h = 14695981039346656037ull;
    for (uint8_t b : readBytes(table)) h = (h ^ b) * 1099511628211ull;
    char text[40];
    std::snprintf(text, sizeof text, "%s %016llx", EDGE_FILE_NAME, (unsigned long long)h);
    return text;
}

int usage() {
    std::fprintf(stderr,
                 "usage: make_book (--wthor DIR | --base FILE) --data DIR (--out FILE | --verify "
                 "FILE [--sample N]) [--jobs N] [--depth D] [--threshold T] [--deep-plies P] "
                 "[--deep-games G] [--deep-margin M] [--expansions E] [--extend-plies P] "
                 "[--extend-ply-cost C] [--extend-open-plies O] [--extend-margin M] "
                 "[--extend-batch B] [--cache FILE]\n");
    return 2;
}

std::string pathText(const MovePath& p) {
    std::string t;
    for (int16_t s : p) t += squareName(s);
    return t.empty() ? "(start)" : t;
}

int verify(const BookBuilder& builder, const fs::path& file, int sample, int openPlies) {
    std::vector<uint8_t> bytes = readBytes(file);
    MemoryBookStore book(bytes);
    int faults = 0;
    const auto& paths = builder.expandedPaths();
    for (const MovePath& p : paths) {
        const BookWalk w = walkBookPath(book, p, int(p.size()));
        if (w.matched != int(p.size()) || (!p.empty() && w.index == 0)) {
            if (++faults <= 10) std::printf("missing %s\n", pathText(p).c_str());
        }
    }
    // Positions spread over the book whose answers lead nowhere further in it: searching them
    // again gives their scores without the rest of the book.
    const std::vector<std::size_t> frontier = builder.frontier();
    std::vector<std::size_t> which;
    const std::size_t step =
        std::max<std::size_t>(1, frontier.size() / std::size_t(std::max(1, sample)));
    for (std::size_t i = 0; i < frontier.size() && which.size() < std::size_t(sample); i += step)
        which.push_back(frontier[i]);
    for (const ScoredPosition& sp : builder.scoreSome(which)) {
        std::vector<std::pair<int, int>> want, have;
        for (const ScoredAnswer& a : sp.answers) want.push_back({a.square, a.score});
        for (const BookAnswer& a : bookAnswers(book, sp.path, int(sp.path.size())))
            have.push_back({a.square, a.score});
        std::sort(want.begin(), want.end());
        std::sort(have.begin(), have.end());
        // The extension gives the opening's positions every answer; the others stay as written.
        const bool differ = sp.path.size() < std::size_t(openPlies)
                                ? !std::includes(have.begin(), have.end(), want.begin(), want.end())
                                : want != have;
        if (differ && ++faults <= 10)
            std::printf("answers differ after %s\n", pathText(sp.path).c_str());
    }
    std::printf("checked %zu paths, %zu positions searched: %s\n", paths.size(), which.size(),
                faults ? "DIFFERENT" : "as generated");
    return faults ? 1 : 0;
}

// The book `file` made by the extension stage from `base`: every position of `base` with
// answers holds them as they were, and `sample` of the positions it added answers at, spread over
// them, hold exactly the answers and scores that searching them again gives.
int verifyExtension(const fs::path& base, const fs::path& file, int sample,
                    const ExtendOptions& options) {
    std::vector<uint8_t> baseBytes = readBytes(base), bytes = readBytes(file);
    MemoryBookStore from(baseBytes), book(bytes);
    int faults = 0, answers = 0;
    std::vector<MovePath> added;
    std::vector<MovePath> todo{{}};
    std::set<uint32_t> met;
    for (std::size_t next = 0; next < todo.size(); ++next) {
        const MovePath p = todo[next];
        const std::vector<BookAnswer> had = bookAnswers(from, p, int(p.size()));
        const std::vector<BookAnswer> has = bookAnswers(book, p, int(p.size()));
        if (had.empty() && !has.empty()) added.push_back(p);
        // Where the base had answers, the book holds those, with their scores, and no others;
        // in the opening, every legal answer.
        std::vector<std::pair<int, int>> before, after;
        for (const BookAnswer& a : had) before.push_back({a.square, a.score});
        const bool opening = p.size() < std::size_t(options.openPlies);
        if (!had.empty() || opening)
            for (const BookAnswer& a : has)
                if (!opening || std::any_of(had.begin(), had.end(), [&](const BookAnswer& b) {
                        return b.square == a.square;
                    }))
                    after.push_back({a.square, a.score});
        answers += int(had.size());
        if (before != after && ++faults <= 10)
            std::printf("answers changed after %s\n", pathText(p).c_str());
        ParsedPosition parsed;
        std::string moves, error;
        for (int16_t sq : p) moves += squareName(sq);
        if (opening && parsePosition(moves, parsed, error) &&
            has.size() !=
                std::size_t(mobilityOf(parsed.position(), parsed.position().sideToMove)) &&
            ++faults <= 10)
            std::printf("answers missing after %s\n", pathText(p).c_str());
        for (const BookAnswer& a : has) {
            if (!met.insert(a.index).second) continue;
            MovePath child = p;
            child.push_back(int16_t(a.square));
            todo.push_back(std::move(child));
        }
    }
    std::vector<MovePath> which;
    const std::size_t step =
        std::max<std::size_t>(1, added.size() / std::size_t(std::max(1, sample)));
    for (std::size_t i = 0; i < added.size() && which.size() < std::size_t(sample); i += step)
        which.push_back(added[i]);
    for (const ScoredPosition& sp : expandLeaves(which, options, nullptr)) {
        std::vector<std::pair<int, int>> want, have;
        for (const ScoredAnswer& a : sp.answers) want.push_back({a.square, a.score});
        for (const BookAnswer& a : bookAnswers(book, sp.path, int(sp.path.size())))
            have.push_back({a.square, a.score});
        std::sort(want.begin(), want.end());
        std::sort(have.begin(), have.end());
        if (want != have && ++faults <= 10)
            std::printf("answers differ after %s\n", pathText(sp.path).c_str());
    }
    std::printf("checked %d answers of the base, %zu positions added, %zu searched: %s\n", answers,
                added.size(), which.size(), faults ? "DIFFERENT" : "as generated");
    return faults ? 1 : 0;
}

// Reads the games of `wthor` and the named openings into `builder` and plans the first passes.
bool planFromGames(BookBuilder& builder, const fs::path& wthor, const fs::path& data,
                   int deepPlies) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(wthor, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && name.substr(name.size() - 4) == ".wtb") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "make_book: no .wtb game files in %s\n", wthor.string().c_str());
        return false;
    }
    for (const fs::path& f : files)
        for (const MovePath& g : readWthorGames(readBytes(f))) builder.addGame(g);
    const std::vector<uint8_t> names = readBytes(data / OPENINGS_FILE_NAME);
    const auto lines = readOpeningLines(
        std::string_view(reinterpret_cast<const char*>(names.data()), names.size()));
    for (const MovePath& l : lines) builder.addForcedLine(l);
    builder.plan();
    const BuildReport& r = builder.report();
    std::printf(
        "games %d, named lines %zu, kept nodes %d, positions to score %d, %d of them "
        "again %d plies deeper\n",
        r.games, lines.size(), r.keptNodes, r.expandedPositions, r.deepPositions, deepPlies);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path wthor, data, out, check, cache, base;
    Options options;
    options.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    ExtendOptions extend;
    extend.expansions = SHIPPED_EXPANSIONS;
    int sample = 40;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        const char* v = argv[++i];
        if (a == "--wthor")
            wthor = v;
        else if (a == "--data")
            data = v;
        else if (a == "--out")
            out = v;
        else if (a == "--verify")
            check = v;
        else if (a == "--jobs")
            options.jobs = std::clamp(std::atoi(v), 1, 256);
        else if (a == "--depth")
            options.depth = std::clamp(std::atoi(v), 1, 60);
        else if (a == "--threshold")
            options.threshold = std::clamp(std::atoi(v), 1, 1000000);
        else if (a == "--deep-plies")
            options.deepPlies = std::clamp(std::atoi(v), 0, 20) / 2 * 2;
        else if (a == "--deep-games")
            options.deepGames = std::clamp(std::atoi(v), 1, 100000000);
        else if (a == "--deep-margin")
            options.deepMargin = std::clamp(std::atoi(v), 0, 64);
        else if (a == "--base")
            base = v;
        else if (a == "--expansions")
            extend.expansions = std::clamp(std::atoi(v), 0, 10000000);
        else if (a == "--extend-plies")
            extend.plies = std::clamp(std::atoi(v), 2, 30);
        else if (a == "--extend-ply-cost")
            extend.plyCost = std::clamp(std::atoi(v), 1, 252);
        else if (a == "--extend-open-plies")
            extend.openPlies = std::clamp(std::atoi(v), 0, 60);
        else if (a == "--extend-margin")
            extend.margin = std::clamp(std::atoi(v), 0, 64);
        else if (a == "--extend-batch")
            extend.batch = std::clamp(std::atoi(v), 1, 100000);
        else if (a == "--cache")
            cache = v;
        else if (a == "--sample")
            sample = std::clamp(std::atoi(v), 0, 100000);
        else
            return usage();
    }
    if ((wthor.empty() && base.empty()) || data.empty() || out.empty() == check.empty())
        return usage();
    extend.jobs = options.jobs;
    if (!buildAllTables(data) || !fs::exists(data / EDGE_FILE_NAME)) {
        std::fprintf(stderr, "make_book: no %s in %s\n", EDGE_FILE_NAME, data.string().c_str());
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    SearchedValues values;
    if (!cache.empty()) values.load(cache, evaluationName(data / EDGE_FILE_NAME));
    SearchedValues* valuesUsed = cache.empty() ? nullptr : &values;
    if (!base.empty() && !check.empty()) return verifyExtension(base, check, sample, extend);
    std::vector<uint8_t> book;
    if (!base.empty()) {
        book = readBytes(base);
        std::printf("base book %s: %zu records\n", base.string().c_str(),
                    book.size() / BOOK_RECORD_SIZE);
    } else {
        BookBuilder builder(options);
        builder.useCache(valuesUsed);
        if (!planFromGames(builder, wthor, data, options.deepPlies)) return 2;
        if (!check.empty()) return verify(builder, check, sample, extend.openPlies);
        builder.score();
        book = builder.write();
        if (book.empty()) {
            std::fprintf(stderr, "make_book: the book could not be compacted\n");
            return 1;
        }
        const BuildReport& r = builder.report();
        std::printf("searches %d (%d deeper), answers %d, records %zu\n", r.searches,
                    r.deepSearches, r.answers, book.size() / BOOK_RECORD_SIZE);
    }
    if (extend.expansions > 0) {
        ExtendReport r;
        const std::size_t before = book.size();
        extend.progress = true;
        book = extendBook(book, extend, valuesUsed, r);
        if (book.empty()) {
            std::fprintf(stderr, "make_book: the base book could not be extended\n");
            return 1;
        }
        std::printf(
            "extended: %d answers added to the first %d moves' positions, %d leaves expanded (%d "
            "plies, %d a move, the last of cost %d, paths up to %d moves), %d searches, %d "
            "answers added, records %zu -> %zu\n",
            r.openingAnswers, extend.openPlies, r.expansions, extend.plies, extend.plyCost,
            r.lastCost, r.deepestMoves, r.searches, r.answers, before / BOOK_RECORD_SIZE,
            book.size() / BOOK_RECORD_SIZE);
    }
    if (const WriteResult w = replaceFile(out, book); !w) {
        std::fprintf(stderr, "make_book: %s: %s\n", out.string().c_str(), w.message().c_str());
        return 1;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("records %zu, bytes %zu, %.0f s with %d threads\n", book.size() / BOOK_RECORD_SIZE,
                book.size(), secs, options.jobs);
    return 0;
}
