// Writes the shipped opening book "K5Albero.Dat" from the WTHOR tournament games and the
// opening names, or checks a book against what the games give.
//
//   make_book --wthor DIR --data DIR --out FILE [--jobs N] [--depth D] [--threshold T]
//             [--deep-plies P] [--deep-games G] [--deep-margin M] [--cache FILE]
//   make_book --wthor DIR --data DIR --verify FILE [--sample N] [--jobs N]
//
// --data is the folder with "K5Bordi.Dat" (the evaluation scores with it) and "K5APRE.Dat"
// (every named opening is kept). --verify checks that every kept path is in FILE and that N
// of its last positions, spread over the book, hold exactly the answers and scores the search
// gives now. --cache keeps every searched value in FILE for the next run (the same book, made
// faster while trying parameters).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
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
                 "usage: make_book --wthor DIR --data DIR (--out FILE | --verify FILE [--sample "
                 "N]) [--jobs N] [--depth D] [--threshold T] [--deep-plies P] [--deep-games G] "
                 "[--deep-margin M] [--cache FILE]\n");
    return 2;
}

std::string pathText(const MovePath& p) {
    std::string t;
    for (int16_t s : p) t += squareName(s);
    return t.empty() ? "(start)" : t;
}

int verify(const BookBuilder& builder, const fs::path& file, int sample) {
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
        if (want != have && ++faults <= 10)
            std::printf("answers differ after %s\n", pathText(sp.path).c_str());
    }
    std::printf("checked %zu paths, %zu positions searched: %s\n", paths.size(), which.size(),
                faults ? "DIFFERENT" : "as generated");
    return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path wthor, data, out, check, cache;
    Options options;
    options.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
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
        else if (a == "--cache")
            cache = v;
        else if (a == "--sample")
            sample = std::clamp(std::atoi(v), 0, 100000);
        else
            return usage();
    }
    if (wthor.empty() || data.empty() || out.empty() == check.empty()) return usage();
    if (!buildAllTables(data) || !fs::exists(data / EDGE_FILE_NAME)) {
        std::fprintf(stderr, "make_book: no %s in %s\n", EDGE_FILE_NAME, data.string().c_str());
        return 2;
    }
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(wthor, ec)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 4 && name.substr(name.size() - 4) == ".wtb") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "make_book: no .wtb game files in %s\n", wthor.string().c_str());
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    BookBuilder builder(options);
    SearchedValues values;
    if (!cache.empty()) {
        values.load(cache, evaluationName(data / EDGE_FILE_NAME));
        builder.useCache(&values);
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
        r.games, lines.size(), r.keptNodes, r.expandedPositions, r.deepPositions,
        options.deepPlies);
    if (!check.empty()) return verify(builder, check, sample);

    builder.score();
    const std::vector<uint8_t> book = builder.write();
    if (book.empty()) {
        std::fprintf(stderr, "make_book: the book could not be compacted\n");
        return 1;
    }
    if (const WriteResult w = replaceFile(out, book); !w) {
        std::fprintf(stderr, "make_book: %s: %s\n", out.string().c_str(), w.message().c_str());
        return 1;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf(
        "searches %d (%d deeper), answers %d, records %zu, bytes %zu, %.0f s with %d threads\n",
        r.searches, r.deepSearches, r.answers, book.size() / BOOK_RECORD_SIZE, book.size(), secs,
        options.jobs);
    return 0;
}
