/*
 * Turns the table of a finished analysis into a one-line record and reads such a line back.
 * summariseAnalysis counts over the rows, formatSummary joins six fields with " | ", and
 * parseSummary takes them apart and checks them. Writer and reader share the separator, the field
 * order and the field words, so a change to one needs the same change in the other.
 */
#include "app/cli/game_summary.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "control/game_analysis.h"

namespace kelpo::cli {

GameSummary summariseAnalysis(int game, const std::string& black, const std::string& white,
                              const GameAnalysisTable& t) {
    GameSummary s;
    s.game = game;
    s.black = black;
    s.white = white;
    s.moves = t.count;
    for (int r = 0; r < t.count; ++r) {
        const std::size_t k = std::size_t(r);
        // A negative entry means no better move was found. Played values from 64 up are White's:
        // 19 counts against Black, 83 against White.
        if (t.better[k] < 0) continue;
        (t.played[k] >= 64 ? s.whiteMistakes : s.blackMistakes) += 1;
        // A win/loss/draw row knows the result, not the margin: no loss in discs.
        if (analysisShowsMargin(t.length - 1 - r, t.mode))
            s.largestLoss = std::max(s.largestLoss, t.bestValue[k] - t.playedValue[k]);
    }
    return s;
}

namespace {

// The names lose the separator and line ends, so that the line reads back.
std::string cleanName(const std::string& name) {
    std::string out;
    for (char c : name) out += c == '|' || c == '\r' || c == '\n' ? ' ' : c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find(" | ", start);
        // With npos as its length substr takes the rest of the line, so the last field is stored
        // before the return.
        fields.push_back(line.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) return fields;
        start = bar + 3;
    }
}

}  // namespace

std::string formatSummary(const GameSummary& s) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " | moves %d | mistakes %d %d | largest %d", s.moves,
                  s.blackMistakes, s.whiteMistakes, s.largestLoss);
    return "game " + std::to_string(s.game) + " | " + cleanName(s.black) + " | " +
           cleanName(s.white) + numbers;
}

std::optional<GameSummary> parseSummary(const std::string& line) {
    const std::vector<std::string> f = splitFields(line);
    if (f.size() != 6) return std::nullopt;
    GameSummary s;
    char end = 0;
    // The trailing %c catches leftovers: "game 12" converts one item, but "game 12x" converts two
    // and is refused.
    if (std::sscanf(f[0].c_str(), "game %d%c", &s.game, &end) != 1 ||
        std::sscanf(f[3].c_str(), "moves %d%c", &s.moves, &end) != 1 ||
        std::sscanf(f[4].c_str(), "mistakes %d %d%c", &s.blackMistakes, &s.whiteMistakes, &end) !=
            2 ||
        std::sscanf(f[5].c_str(), "largest %d%c", &s.largestLoss, &end) != 1)
        return std::nullopt;
    // A row adds at most one mistake, so 3 and 2 mistakes in 4 moves cannot be right.
    if (s.game < 0 || s.moves < 0 || s.moves > ANALYSIS_ROWS || s.blackMistakes < 0 ||
        s.whiteMistakes < 0 || s.blackMistakes + s.whiteMistakes > s.moves)
        return std::nullopt;
    s.black = f[1];
    s.white = f[2];
    return s;
}

std::string listingName(int game) {
    char name[32];
    // Padding to five digits makes game 7 "game00007.txt", so names sort by number up to 99999.
    std::snprintf(name, sizeof name, "game%05d.txt", game);
    return name;
}

std::string summaryName(int game) {
    char name[32];
    std::snprintf(name, sizeof name, "game%05d.sum", game);
    return name;
}

}  // namespace kelpo::cli
