// The one-line summary of a game's analysis that analyse-game --out prints and keeps beside the
// listing, and db summary gathers.
#pragma once

#include <optional>
#include <string>

#include "control/game_analysis_table.h"

namespace kelpo::cli {

struct GameSummary {
    int game = 0;
    std::string black, white;
    int moves = 0;                             // rows of the analysis
    int blackMistakes = 0, whiteMistakes = 0;  // moves where a better one was found
    int largestLoss = 0;                       // in discs, over the rows whose values are margins
};

GameSummary summariseAnalysis(int game, const std::string& black, const std::string& white,
                              const GameAnalysisTable& table);

// "game N | BLACK | WHITE | moves M | mistakes B W | largest L", and back; a line that is not
// one gives nothing.
std::string formatSummary(const GameSummary& s);
std::optional<GameSummary> parseSummary(const std::string& line);

// The names of a game's files in an output folder.
std::string listingName(int game);
std::string summaryName(int game);

}  // namespace kelpo::cli
