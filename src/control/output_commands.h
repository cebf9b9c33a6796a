// The output commands: the choice of what is output, the picture saved as a PCX file, the text
// diagram or the analysis listing saved as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/name_dialog.h"
#include "control/game_analysis_table.h"
#include "control/game_control.h"
#include "screen/screen.h"

namespace kelpo {

constexpr int16_t FIRST_OUTPUT_TYPE = 40;
constexpr int16_t ANALYSIS_OUTPUT = 48;
constexpr int ANALYSIS_ROWS_SHOWN = 22;  // more make the windows taller

// What the output commands work on.
struct OutputContext {
    Screen& screen;
    const GameState& game;
    GameControl& control;
    const GameAnalysisTable& analysis;
    int view = 1;  // the main board's orientation
    NameDialogSetup dialog;
};

struct Session;

// The next output type, 48 back to 40, and its picture beside the buttons.
void nextOutputType(Screen& s, GameControl& control);

// Both release the large tables first (the main loop rebuilds them), show the output in a
// window, ask for the file name and write the file; 1 when a file was written, -1 when the
// write failed, 0 when nothing was asked to be written.
int saveOutputPicture(OutputContext& out);
int saveOutputText(OutputContext& out);

// One line of the analysis listing: the move, its value, and where a better move was found
// that move, its value and the reply to it (empty when none).
struct ListingLine {
    std::string move, value, better, betterValue, reply;
};
// The lines in game order, as the picture (`picture`) or the text window shows them.
std::vector<ListingLine> analysisListing(const GameAnalysisTable& table, bool picture);
void drawAnalysisListing(Screen& s, const GameAnalysisTable& table, bool picture);
// The analysis file: one line per row in game order, ended by CR LF.
std::string formatAnalysisFile(const GameAnalysisTable& table);
// Row r of the file, without its line end.
std::string formatAnalysisFileRow(const GameAnalysisTable& table, int r);

}  // namespace kelpo
