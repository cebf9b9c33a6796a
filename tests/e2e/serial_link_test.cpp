// The serial link inside one program: the switch and the parameters dialog, the bytes and pauses
// of what is sent, and bytes that arrive acting as keys without being sent back.
#include <filesystem>

#include "board/notation.h"
#include "board/position_helpers.h"
#include "control/configuration.h"
#include "e2e/program_run.h"

namespace kelpo {

namespace {

std::string movesOf(const GameState& g) {
    std::string t;
    for (int k = 0; k < g.currentIndex; ++k) t += squareName(g.moveList[size_t(k)]);
    return t;
}

std::string shotPath(const char* name) {
    return (std::filesystem::path(KELPO_PICTURE_DIR) / name).string();
}

// The bytes of a move as the link sends them, with the pause before each.
std::vector<LinkRecord> moveOnLink(int port, const char* square, int divisor) {
    return {{0, 3 * divisor}, {port, square[0] - 'a' + 'A'}, {0, 3 * divisor}, {port, square[1]}};
}

// Lets the program poll the link for a while with no key waiting, then ends the step with two
// presses of F11 (the replies shown, then hidden again).
constexpr const char* RECEIVE = "wait 12\nkey F11\nkey F11";

}  // namespace

TEST_F(ProgramRun, TheSwitchAndTheParametersSetThePortAndItsDivisor) {
    copyDataFile("K5PCX.Dat");  // the pictures of the switch
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    GameControl& c = session->control;
    EXPECT_EQ(c.linkPort, 0);
    EXPECT_EQ(c.configuredPort, 2);
    EXPECT_EQ(c.linkDivisor, 192);

    // The dialog opens on COM2 and 600 baud; Esc keeps the values whatever was pressed.
    step("key Shift+F8\nshot " + shotPath("link_dialog.png") + "\nkey 0\nkey 3\nkey Esc");
    EXPECT_EQ(c.configuredPort, 2);
    EXPECT_EQ(c.linkDivisor, 192);
    EXPECT_FALSE(backend->com1.isOpen() || backend->com2.isOpen());

    // COM2 at 4800 baud, then the link on: the port set up with divisor 24.
    step("key Shift+F8\nkey 4\nkey Enter\nkey Shift+F7");
    EXPECT_EQ(c.linkDivisor, 24);
    EXPECT_EQ(c.linkPort, 2);
    EXPECT_TRUE(backend->com2.isOpen());
    EXPECT_EQ(backend->com2.divisor(), 24);

    // COM1 at 300 baud while on: the link moves and COM1 is set up with divisor 384.
    step("shot " + shotPath("link_on.png") + "\nkey Shift+F8\nkey 0\nkey 3\nshot " +
         shotPath("link_dialog_com1_300.png") + "\nkey Enter");
    EXPECT_EQ(c.configuredPort, 1);
    EXPECT_EQ(c.linkDivisor, 384);
    EXPECT_EQ(c.linkPort, 1);
    EXPECT_TRUE(backend->com1.isOpen());
    EXPECT_EQ(backend->com1.divisor(), 384);

    // Off: nothing more is sent; the values stay for the next time.
    step("key Shift+F7\ntype f5");
    EXPECT_EQ(c.linkPort, 0);
    EXPECT_EQ(c.linkDivisor, 384);
    EXPECT_TRUE(backend->linkLog.empty());
}

TEST_F(ProgramRun, MovesGoOutWithTheirPausesAndArrivingBytesActAsKeysUnechoed) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    const GameState& g = *session->game;
    auto& log = backend->linkLog;

    // A typed move: pause, letter, pause, digit, at 600 baud 576 ms each.
    step("key Shift+F7\ntype f5");
    EXPECT_EQ(log, moveOnLink(2, "f5", 192));

    // The peer's reply arrives in either order and is played without going back.
    backend->com2.feed("d6");
    step(RECEIVE);
    backend->com2.feed("3c");
    step(RECEIVE);
    EXPECT_EQ(movesOf(g), "f5d6c3");
    EXPECT_EQ(log.size(), 4u);

    // An illegal square is ignored. 13 is a pass only: with a legal move it does not play the
    // square under the cursor. Other bytes are no keys: 8 takes nothing back, ' ' and Tab
    // and a letter beyond h do nothing.
    backend->com2.feed("a1");
    step(RECEIVE);
    EXPECT_EQ(movesOf(g), "f5d6c3");
    session->cursorToSquare(parseSquare("d3"));
    for (const char* noise : {"\r", "\b", " ", "\t", "z", "9", "\x7f", "\xb9"}) {
        backend->com2.feed(noise);
        step(RECEIVE);
        EXPECT_EQ(movesOf(g), "f5d6c3") << int(noise[0]);
    }
    backend->com2.feed("d3");
    step(RECEIVE);
    EXPECT_EQ(movesOf(g), "f5d6c3d3");
    EXPECT_EQ(log.size(), 4u);

    // Bytes arrive only while no key waits: the typed move goes first and is sent.
    backend->com2.feed("f4");
    step(std::string("type c4\n") + RECEIVE);
    EXPECT_EQ(movesOf(g), "f5d6c3d3c4f4");
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(std::vector<LinkRecord>(log.begin() + 4, log.end()), moveOnLink(2, "c4", 192));
}

// A finished game played up to its first pass, as the configuration the run starts from.
void startAtAPass(ProgramRun& run) {
    auto game = std::make_unique<GameState>();
    int k = 1;
    for (; k < 60; ++k) {
        auto probe = std::make_unique<GameState>();
        playTranscript(*probe, GAME_WITH_PASSES, k);
        Position p = probe->stack[k];
        rebuildPosition(p);
        if (mobilityOf(p, p.sideToMove) == 0 && mobilityOf(p, opponent(p.sideToMove)) != 0) break;
    }
    ASSERT_LT(k, 60);
    playTranscript(*game, GAME_WITH_PASSES, k);
    writeGameConfiguration(*game);
    ASSERT_TRUE(run.startUp());
}

TEST_F(ProgramRun, ThePeersThirteenIsItsPass) {
    startAtAPass(*this);
    const int side = session->current().sideToMove;
    step("key Shift+F7");
    backend->com2.feed("\r");
    step(RECEIVE);
    EXPECT_EQ(session->current().sideToMove, opponent(side));
    EXPECT_TRUE(backend->linkLog.empty());
}

TEST_F(ProgramRun, ThePeersThirteenIsNoEnterOnTheSetUp) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Shift+F7\nkey Ctrl+F2");
    ASSERT_EQ(session->control.screenMode, ScreenMode::SetUp);
    session->cursorToSquare(parseSquare("b1"));
    backend->com2.feed("\r");
    step("wait 12");
    EXPECT_EQ(squareContent(session->current(), parseSquare("b1")), EMPTY);
}

TEST_F(ProgramRun, APassGoesOutAsThirteenAndTheProgramsMovesGoOut) {
    startAtAPass(*this);
    const int before = session->game->currentIndex;
    step("key Shift+F7\nkey Enter");
    EXPECT_EQ(backend->linkLog, (std::vector<LinkRecord>{{2, 13}}));
    EXPECT_EQ(session->game->currentIndex, before);

    // The program takes the side now to move: its move goes out like a typed one.
    backend->linkLog.clear();
    const int side = session->current().sideToMove;
    step(side == BLACK ? "key Shift+F2" : "key Shift+F3");
    step(RECEIVE);
    const GameState& g = *session->game;
    ASSERT_GT(g.currentIndex, before);
    const std::string played = squareName(g.moveList[size_t(before)]);
    ASSERT_GE(backend->linkLog.size(), 4u);
    EXPECT_EQ(std::vector<LinkRecord>(backend->linkLog.begin(), backend->linkLog.begin() + 4),
              moveOnLink(2, played.c_str(), 192));
}

TEST_F(ProgramRun, EscapeFromThePeerAsksTheExitQuestionAndExitSendsTheFarewell) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Shift+F7");
    backend->com2.feed("\x1b");
    // The question is answered no: the program stays, and sent nothing back.
    step("wait 2\nshot " + shotPath("link_peer_escape.png") + "\nkey n");
    EXPECT_EQ(session->control.screenMode, ScreenMode::Board);
    EXPECT_TRUE(std::filesystem::exists(SWAP_FILE_NAME)) << "the exit question was not shown";
    EXPECT_TRUE(backend->linkLog.empty());
    // Leaving with the link on sends exactly 27.
    step("key Esc\nkey s");
    finish();
    EXPECT_EQ(backend->linkLog, (std::vector<LinkRecord>{{2, 27}}));
}

}  // namespace kelpo
