// The status line: every row of its table.
#include "control/game_fixture.h"
#include "control/pass_display.h"

namespace kelpo {

namespace {
// A finished game: the given numbers of black and white discs, the rest empty, and no move
// left for either side.
Position finished(int black, int white) {
    Position p{};
    setStartRows(p);
    for (Square s = 0; s < 64; ++s)
        setSquareContent(p, s, s < black ? BLACK : s < black + white ? WHITE : EMPTY);
    recountPosition(p);
    p.mobility[0] = p.mobility[1] = 0;
    return p;
}
}  // namespace

TEST_F(GameTest, TheStatusLineFollowsTheScreenAndTheGame) {
    const Position start = game->stack[0];
    Position whiteToMove = start;
    whiteToMove.sideToMove = WHITE;
    rebuildPosition(whiteToMove);
    // The empty squares of a finished game count for nobody.
    const Position won = finished(30, 20);
    const Position lost = finished(20, 30);
    const Position drawn = finished(25, 25);
    struct Case {
        ScreenMode screen;
        const Position* p;
        const char* text;
        int textColour, second, a, b;
        bool over;
    } cases[] = {
        {ScreenMode::Record, &start, "Inserisci Referto", 0, 15, 3, 11, false},
        {ScreenMode::SetUp, &start, "Inserisci le Pedine", 0, 15, 2, 10, false},
        {ScreenMode::Database, &start, "Data Base K5THOR.DBA", 0, 15, 5, 13, false},
        {ScreenMode::Analysis, &start, "Analisi globale", 0, 15, 3, 11, false},
        {ScreenMode::Board, &start, "Mossa n\xF8 1 al NERO\x89", 0, 0, 7, 7, false},
        {ScreenMode::Board, &whiteToMove, "Mossa n\xF8 1 al BIANCO", 15, 15, 9, 9, false},
        {ScreenMode::Board, &won, "NERO vince di 10", 0, 0, 7, 7, true},
        {ScreenMode::Board, &lost, "BIANCO vince di 10", 15, 15, 9, 9, true},
        {ScreenMode::Board, &drawn, "Partita Pari", 0, 15, 2, 10, true},
    };
    for (const Case& c : cases) {
        const StatusLine l = statusLineFor(c.screen, *c.p);
        EXPECT_EQ(l.text, c.text);
        EXPECT_EQ(l.textColour, c.textColour) << c.text;
        EXPECT_EQ(l.secondColour, c.second) << c.text;
        EXPECT_EQ(l.fill, c.a) << c.text;
        EXPECT_EQ(l.stipple, c.b) << c.text;
        EXPECT_EQ(l.gameOver, c.over) << c.text;
    }
    EXPECT_EQ(won.emptyCount, 14);
}

}  // namespace kelpo
