// The database screen as a user drives it, over a small database written for the test: the
// list from the first game, Next and Previous, the result picture, the statistics boxes, the
// player filter and stepping through a game with the opening filter on.
#include <fstream>

#include "e2e/program_run.h"
#include "screen/pcx.h"

namespace kelpo {

namespace {

constexpr int GAMES = 20;
constexpr int VERDI_GAMES[3] = {5, 9, 14};  // black Verdi: won, won, lost

void put16(std::vector<uint8_t>& b, size_t at, int v) {
    b[at] = uint8_t(v & 0xFF);
    b[at + 1] = uint8_t((v >> 8) & 0xFF);
}

void putText(std::vector<uint8_t>& b, size_t at, const char* text) {
    for (size_t i = 0; text[i]; ++i) b[at + i] = uint8_t(text[i]);
}

// Players Rossi, Bianchi and Verdi; game 0 is lost by black with 33 discs; every game opens
// f5 d6 c3.
void writeDatabase() {
    std::vector<uint8_t> b(size_t(DB_GAME_OFFSET + GAMES * DB_GAME_SIZE), 0);
    put16(b, 0, GAMES);
    put16(b, 2, 3);
    putText(b, DB_TOURNAMENT_OFFSET, "Torneo di Prova");
    putText(b, DB_TOURNAMENT_OFFSET + 25, "ITA1");
    const char* players[3] = {"Rossi", "Bianchi", "Verdi"};
    for (int p = 0; p < 3; ++p)
        putText(b, size_t(DB_PLAYER_OFFSET + DB_PLAYER_SIZE * p), players[p]);
    for (int g = 0; g < GAMES; ++g) {
        const size_t at = size_t(DB_GAME_OFFSET + DB_GAME_SIZE * g);
        bool verdi = false;
        for (int v : VERDI_GAMES) verdi = verdi || v == g;
        const bool lost = g == 0 || g == VERDI_GAMES[2];
        put16(b, at, 0);
        b[at + 2] = uint8_t(lost ? 33 : 40 - g % 3);
        b[at + 3] = uint8_t(lost ? 'B' : 'N');
        put16(b, at + 4, verdi ? 2 : 0);
        put16(b, at + 6, 1);
        const uint8_t moves[3] = {56, 64, 33};  // f5 d6 c3
        for (size_t k = 0; k < 3; ++k) b[at + 8 + k] = moves[k];
    }
    std::ofstream("K5THOR.DBA", std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::vector<int> shown(const ProgramRun& run) {
    const auto s = run.session->database.shownGames();
    return {s.begin(), s.end()};
}

std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int g = from; g <= to; ++g) v.push_back(g);
    return v;
}

}  // namespace

class DatabaseScreen : public ProgramRun {
  protected:
    void SetUp() override {
        ProgramRun::SetUp();
        if (!std::filesystem::exists(std::filesystem::path(KELPO_DATA_DIR) / "K5PCX.Dat"))
            GTEST_SKIP() << "K5PCX.Dat is not built";
        copyDataFile("K5PCX.Dat");
        writeDatabase();
        writeGameConfiguration(GameState{});
        ASSERT_TRUE(startUp());
    }
    // The result picture at (8, 278) is picture n when drawing n there changes nothing (a
    // different one is then left on the screen).
    bool showsResultPicture(int n) {
        const std::vector<uint8_t> before = screenPixels();
        char name[16];
        std::snprintf(name, sizeof name, "K5Mask%d", n);
        showPicture(session->screen, name, 8, 278, false);
        return screenPixels() == before;
    }
    // The part of the picture left of the bars, which are drawn over it from x 42.
    std::vector<uint8_t> screenPixels() const {
        std::vector<uint8_t> px;
        for (int y = 278; y < 318; ++y)
            for (int x = 8; x < 42; ++x) px.push_back(uint8_t(pixel(x, y)));
        return px;
    }
    // Ink of a list line (1..16) or of the current game's line (0) over its background.
    int lineInk(int line) const {
        const int y = line == 0 ? 63 : 75 + 11 * (line - 1);
        return 9 * 150 - count(8, y - 8, 157, y, line == 0 ? 14 : 3);
    }
};

TEST_F(DatabaseScreen, FromFirstNextAndPreviousList) {
    step("key alt+f2\nclick 379 33");  // the opening filter off
    EXPECT_EQ(session->dbFilters[0], 0);
    step("key home");
    EXPECT_EQ(session->database.currentGame(), 0);
    EXPECT_EQ(shown(*this), range(0, 16));
    EXPECT_GT(lineInk(0), 50);
    EXPECT_GT(lineInk(16), 50) << "sixteen lines listed";
    EXPECT_TRUE(showsResultPicture(27)) << "white won, black had 33 discs";
    step("key down");  // Next
    EXPECT_EQ(session->database.currentGame(), 1);
    EXPECT_EQ(shown(*this), range(1, 17));
    EXPECT_TRUE(showsResultPicture(24)) << "black won with more than 32 discs";
    EXPECT_FALSE(showsResultPicture(27));
    step("key home\nkey up");  // Previous at game 0: from the last game backwards
    EXPECT_EQ(session->database.currentGame(), GAMES - 1);
    EXPECT_EQ(session->control.blackName[0], 'R');
}

TEST_F(DatabaseScreen, PlayerFilterCountsItsGamesAndShowsTheShares) {
    step("key alt+f2\nclick 379 33");
    setText(session->control.blackName, "verdi");  // the name as the dialog would give it
    step("click 414 33");
    EXPECT_EQ(session->dbFilters[1], 1);
    EXPECT_EQ(session->database.currentGame(), VERDI_GAMES[0]);
    EXPECT_EQ(shown(*this), (std::vector<int>{5, 9, 14}));
    const DatabaseStats& st = session->database.lastStatistics();
    EXPECT_EQ(st.games, 3);
    // Won, won, lost: (4 x 50 + 1) / 3 = 67 % for black, black on grey.
    EXPECT_EQ(shownPercent(st.resultPoints, st.games).value, 67);
    EXPECT_GT(count(417, 448, 466, 459, 7), 300);
    EXPECT_GT(count(417, 448, 466, 459, 0), 20);
    EXPECT_GT(lineInk(2), 50) << "listed games 9, 14";
    EXPECT_EQ(lineInk(3), 0) << "and nothing more";
    // Verdi never had white: nothing passes, the boxes go grey and the count is 0.
    setText(session->control.whiteName, "Verdi");
    step("click 449 33");
    EXPECT_EQ(session->database.lastStatistics().games, 0);
    EXPECT_EQ(count(417, 448, 466, 459, 8) + count(417, 464, 466, 475, 8), 2 * 50 * 12);
    EXPECT_EQ(count(6, 53, 465, 241, 3), 460 * 189) << "the list area is cleared";
}

TEST_F(DatabaseScreen, SteppingThroughTheGameWithTheOpeningFilterOn) {
    step("key alt+f2");
    EXPECT_EQ(session->dbFilters[0], 1);
    EXPECT_EQ(session->control.gameLength, 3);
    const int game = session->database.currentGame();
    EXPECT_EQ(session->game->currentIndex, 0);
    step("key right\nkey right\nkey right\nkey right\nkey left");
    EXPECT_EQ(session->game->currentIndex, 2);
    EXPECT_EQ(session->database.currentGame(), game) << "the game still passes the filter";
    EXPECT_EQ(session->strip[2].colours[0], 10) << "its board highlighted";
    EXPECT_EQ(session->database.lastStatistics().games, GAMES);
}

}  // namespace kelpo

namespace kelpo {

TEST_F(DatabaseScreen, ANameChosenInTheDialogFiltersFromTheFirstGame) {
    step("key alt+f2\nclick 379 33\nkey down\nkey down");
    EXPECT_EQ(session->database.currentGame(), 2);
    // The dialog starts with the name of the game shown (Rossi).
    step(
        "key ctrl+f11\nkey backspace\nkey backspace\nkey backspace\nkey backspace\nkey "
        "backspace\ntype Verdi\nkey enter");
    EXPECT_STREQ(session->control.blackName.data(), "Verdi");
    EXPECT_EQ(session->dbFilters[1], 1);
    EXPECT_EQ(session->database.currentGame(), VERDI_GAMES[0]) << "searched from game 0";
    EXPECT_EQ(session->database.lastStatistics().games, 3);
    // Cancelled, the filter goes off and every game passes again.
    step("key ctrl+f11\nkey esc");
    EXPECT_EQ(session->dbFilters[1], 0);
    EXPECT_EQ(session->database.lastStatistics().games, GAMES);
}

}  // namespace kelpo
