/*
 * Builds small game databases in memory, opens them and browses them by command, checking which
 * game becomes current, which games are listed, what is loaded and what is counted. makeDatabase
 * lays FixtureGame values out as the file's bytes, Browser hands them to a GameDatabase, and
 * RecordingView keeps what the database draws so that a test can compare it. The name buffers of
 * Browser work both ways: a player filter reads them and a successful browse overwrites them, so a
 * test sets them again before it filters on another name. SymmetryOpeningFilter and shownPercent
 * are tested on their own, without a database.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/game_database.h"
#include "board/position_helpers.h"

namespace kelpo {
namespace {

using enum BrowseCommand;

// A move byte is ten times the row plus the column, both from 1: 56 is row 5, column 6, which is
// f5. The defaults make a game that passes as long as nothing is filtered.
struct FixtureGame {
    int tournament = 0;
    int black = 0;
    int white = 1;
    int blackDiscs = 40;
    char result = 'N';
    std::vector<uint8_t> moves = {56, 66, 65, 46};  // f5 f6 e6 f4
};

// Low byte first. A negative value keeps its two's complement bits, so -1 is stored as FF FF, an
// index far beyond the tables.
void put16(std::vector<uint8_t>& b, std::size_t at, int v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

// The image starts as zeros, so texts shorter than their field end in zero bytes and moves not
// given stay 0. The default players hold "Rossi" and "rossi" on purpose: they differ only in case,
// and a search by name has to settle on one of them.
std::vector<uint8_t> makeDatabase(const std::vector<FixtureGame>& games,
                                  const std::vector<std::string>& players = {"Rossi", "Bianchi",
                                                                             "Verdi", "rossi"}) {
    std::vector<uint8_t> b(DB_GAME_OFFSET + games.size() * DB_GAME_SIZE, 0);
    put16(b, 0, int(games.size()));
    put16(b, 2, int(players.size()));
    const char* names[] = {"Open di Roma", "Campionato Italiano"};
    for (int t = 0; t < 2; ++t) {
        const std::size_t at = DB_TOURNAMENT_OFFSET + t * DB_TOURNAMENT_SIZE;
        std::memcpy(&b[at], names[t], std::strlen(names[t]));
        std::memcpy(&b[at + 25], t ? "2021" : "2019", 4);
    }
    // A name of 20 characters or more fills its field and leaves no terminating zero.
    for (std::size_t p = 0; p < players.size(); ++p)
        std::memcpy(&b[DB_PLAYER_OFFSET + p * DB_PLAYER_SIZE], players[p].data(),
                    std::min<std::size_t>(players[p].size(), 20));
    for (std::size_t g = 0; g < games.size(); ++g) {
        const std::size_t at = DB_GAME_OFFSET + g * DB_GAME_SIZE;
        put16(b, at, games[g].tournament);
        b[at + 2] = uint8_t(games[g].blackDiscs);
        b[at + 3] = uint8_t(games[g].result);
        put16(b, at + 4, games[g].black);
        put16(b, at + 6, games[g].white);
        // The moves follow 8 bytes of game data. Nothing limits their number here, so a fixture
        // must not give more than the record has room for, or they run into the next game.
        std::copy(games[g].moves.begin(), games[g].moves.end(), b.begin() + long(at + 8));
    }
    return b;
}

struct RecordingView : DatabaseView {
    std::vector<int> lines;  // indices drawn as list lines
    int current = -1;
    int picture = -1;
    int total = -1;
    DatabaseStats stats{-1, -1, -1};
    void showGameTotal(int n) override { total = n; }
    // The current game is forgotten with the list, so a test that finds an index in current knows
    // it was drawn after the last clearing.
    void clearList() override {
        lines.clear();
        current = -1;
    }
    void showResultPicture(int number) override { picture = number; }
    void drawCurrentGame(const GameLine& l) override { current = l.index; }
    void drawListLine(int line, const GameLine& l) override {
        // List lines are numbered from 1 and must come in order, without gaps, after each
        // clearList.
        EXPECT_EQ(line, int(lines.size()) + 1);
        lines.push_back(l.index);
    }
    void showStatistics(const DatabaseStats& s) override { stats = s; }
};

// GoogleTest makes a new Browser for each test, so the database, the buffers and the recorded view
// never carry over from one test to the next.
class Browser : public ::testing::Test {
  protected:
    void SetUp() override { moves.fill(-1); }
    int browse(BrowseCommand command, DatabaseFilters filters = {false, false, false},
               OpeningFilter* opening = nullptr) {
        BrowseTarget target{&start, moves, movesPlayed, blackName, whiteName, notes};
        return db.browse(command, filters, target, view, opening);
    }
    // Both ends are included: range(1, 16) has 16 entries, a full list.
    std::vector<int> range(int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    }
    GameDatabase db;
    RecordingView view;
    Position start{};
    MoveList moves{};
    int movesPlayed = 0;
    char blackName[20] = {}, whiteName[20] = {}, notes[32] = {};
};

TEST_F(Browser, FromFirstThenNextThenPickListed) {
    std::vector<FixtureGame> games(40);
    for (int g = 0; g < 40; ++g) games[g].blackDiscs = g;
    db.open(makeDatabase(games));
    ASSERT_EQ(browse(FromFirst), 1);
    EXPECT_EQ(view.current, 0);
    EXPECT_EQ(view.lines, range(1, 16));
    EXPECT_EQ(view.stats.games, 40);

    ASSERT_EQ(browse(Next), 1);  // 15 from the old list, one found by search
    EXPECT_EQ(db.currentGame(), 1);
    EXPECT_EQ(view.lines, range(2, 17));
    EXPECT_EQ(view.stats.games, 40);  // left as FromFirst showed it

    // The list shows games 2 to 17, so its third line is game 4, and the new list starts right
    // after it.
    ASSERT_EQ(browse(pickListed(3)), 1);
    EXPECT_EQ(db.currentGame(), 4);
    EXPECT_EQ(view.lines, range(5, 20));
    // The next page makes the last listed game current: the list was 5 to 20.
    ASSERT_EQ(browse(NextPage), 1);
    EXPECT_EQ(db.currentGame(), 20);
    EXPECT_EQ(browse(pickListed(17)), 0);    // past the shown list
    EXPECT_EQ(browse(BrowseCommand(3)), 0);  // not a command
    EXPECT_EQ(db.currentGame(), 20);
}

TEST_F(Browser, BackwardSearchesWrap) {
    db.open(makeDatabase(std::vector<FixtureGame>(30)));
    ASSERT_EQ(browse(Previous), 1);  // from game 0: game N - 1
    EXPECT_EQ(db.currentGame(), 29);
    EXPECT_EQ(view.lines, range(0, 15));  // the list continues forward, wrapping
    ASSERT_EQ(browse(Previous), 1);
    EXPECT_EQ(db.currentGame(), 28);
    ASSERT_EQ(browse(Last), 1);
    EXPECT_EQ(db.currentGame(), 29);
}

TEST_F(Browser, LoadsTheGame) {
    FixtureGame g;
    g.tournament = 1;
    g.black = 2;
    g.white = 0;
    g.blackDiscs = 33;
    g.result = 'B';
    db.open(makeDatabase({g}));
    // A value that is neither a square of this game nor -1 shows which entries the load writes: 0
    // to 3 get squares, 4 to 59 get -1 and 60 keeps its 7.
    moves.fill(7);
    ASSERT_EQ(browse(FromFirst), 1);
    EXPECT_STREQ(blackName, "Verdi");
    EXPECT_STREQ(whiteName, "Rossi");
    EXPECT_STREQ(notes, "2021 Campionato Italiano");
    EXPECT_EQ(view.picture, 27);  // 20 + 3 * 2 + 1
    // The byte 56 becomes square (5 - 1) * 8 + (6 - 1) = 37, and 46 becomes 3 * 8 + 5 = 29.
    EXPECT_EQ(moves[0], 37);
    EXPECT_EQ(moves[3], 29);
    EXPECT_EQ(moves[4], -1);
    EXPECT_EQ(moves[59], -1);
    EXPECT_EQ(moves[60], 7);  // only 60 entries are the game's
    EXPECT_EQ(start.emptyCount, 60);
    EXPECT_EQ(start.sideToMove, BLACK);
    EXPECT_EQ(start.mobility[0], 4);
    EXPECT_EQ(start.mobility[1], 4);
    // The forward search wraps but stops short of the current game, so a single game leaves the
    // list empty.
    EXPECT_EQ(view.lines, std::vector<int>{});
}

TEST_F(Browser, PlayerFilters) {
    std::vector<FixtureGame> games(6);
    games[1].black = 3;  // "rossi", the last equal record
    games[2].black = 0;
    games[3].black = 3;
    games[3].white = 2;
    db.open(makeDatabase(games));
    std::strcpy(blackName, "ROSSI");
    // "ROSSI" equals records 0 and 3 when case is ignored, and the last one counts. Only games 1
    // and 3 have black 3; the games with black 0 fail although their player is spelled the same.
    ASSERT_EQ(browse(FromFirst, {false, true, false}), 1);
    EXPECT_EQ(db.currentGame(), 1);
    EXPECT_EQ(view.lines, std::vector<int>{3});
    EXPECT_EQ(view.stats.games, 2);

    std::strcpy(blackName, "rossi");
    std::strcpy(whiteName, "verdi");
    // Both filters must hold: game 1 has the right black player but not Verdi as white.
    ASSERT_EQ(browse(FromFirst, {false, true, true}), 1);
    EXPECT_EQ(db.currentGame(), 3);

    // A name the table does not hold selects nothing, not player record 0.
    std::strcpy(blackName, "Nessuno");
    EXPECT_EQ(browse(FromFirst, {false, true, false}), 0);
    EXPECT_EQ(db.currentGame(), 3);  // a failed search changes neither the game nor the list
    EXPECT_EQ(view.stats.games, 0);
    EXPECT_EQ(view.lines, std::vector<int>{});
}

struct StubOpening : OpeningFilter {
    std::vector<int16_t> prepared;
    // No comparison has this length, so a filter that was never asked is noticed.
    std::size_t comparedLength = 99;
    void prepare(std::span<const int16_t> m) override { prepared.assign(m.begin(), m.end()); }
    bool matches(std::span<const uint8_t> m) override {
        comparedLength = m.size();
        return m.size() > 1 && m[1] == 66;
    }
};

TEST_F(Browser, OpeningFilterThroughTheInterface) {
    std::vector<FixtureGame> games(3);
    games[0].moves = {56, 64};  // f5 d6
    db.open(makeDatabase(games));
    for (int i = 0; i < 40; ++i) moves[i] = int16_t(i);
    movesPlayed = 40;  // only the first 30 moves are compared
    StubOpening stub;
    ASSERT_EQ(browse(FromFirst, {true, false, false}, &stub), 1);
    EXPECT_EQ(stub.prepared.size(), 30u);
    // The game has only 4 moves, yet 30 bytes of its record are handed over: the rest are the
    // zeros after its last move. A filter must cope with them.
    EXPECT_EQ(stub.comparedLength, 30u);
    EXPECT_EQ(db.currentGame(), 1);
    EXPECT_EQ(view.stats.games, 2);
}

TEST(SymmetryOpening, MatchesUpToSymmetry) {
    SymmetryOpeningFilter f;
    const uint8_t game[] = {56, 64, 53};  // f5 d6 c5
    f.prepare({});
    EXPECT_TRUE(f.matches({}));             // no move on the board: every game passes
    const int16_t transposed[] = {44, 29};  // e6 f4: f5 d6 under the transposition
    f.prepare(transposed);
    EXPECT_TRUE(f.matches(std::span(game, 2)));
    const int16_t other[] = {44, 43};  // e6 d6
    // Only the transposition takes f5 to e6, and it takes d6 to f4, so no symmetry turns f5 d6
    // into e6 d6.
    f.prepare(other);
    EXPECT_FALSE(f.matches(std::span(game, 2)));
}

// A game is worth 2 points, all of them black's when black wins. So 4 points in 3 games are 4 / 6,
// rounded to 67. Below half, white's share is shown instead, and no games at all must not divide
// by zero.
TEST(Statistics, Percentages) {
    const struct {
        int points, games, value;
        bool black;
    } cases[] = {
        {4, 3, 67, true},    // N, N, B
        {2, 3, 67, false},   // N, B, B: black 33, shown as white's 67
        {3, 3, 50, true},    // exactly half goes to black
        {0, 1, 100, false},  // one lost game
        {0, 0, 0, true},
    };
    for (const auto& c : cases) {
        const ShownPercent p = shownPercent(c.points, c.games);
        EXPECT_EQ(p.value, c.value) << c.points << "/" << c.games;
        EXPECT_EQ(p.black, c.black) << c.points << "/" << c.games;
    }
}

TEST_F(Browser, StatisticsCountEveryPassingGame) {
    std::vector<FixtureGame> games(20);
    for (auto& g : games) g.black = 1;  // filtered out
    games[3] = {0, 3, 1, 40, 'N', {56}};
    games[9] = {0, 3, 1, 32, 'N', {56}};
    games[17] = {0, 3, 1, 20, 'B', {56}};
    db.open(makeDatabase(games));
    std::strcpy(blackName, "Rossi");
    ASSERT_EQ(browse(FromFirst, {false, true, false}), 1);
    EXPECT_EQ(view.stats.games, 3);
    // The result letters give 2 + 2 + 0 points, while the disc counts 40, 32 and 20 give 2 + 1 +
    // 0: 32 discs are a draw whatever the letter says.
    EXPECT_EQ(view.stats.resultPoints, 4);
    EXPECT_EQ(view.stats.discPoints, 3);
    db.setCurrentGame(10);
    ASSERT_EQ(browse(FromCurrent, {false, true, false}), 1);
    EXPECT_EQ(db.currentGame(), 17);
    // From game 10 the search finds 17, then wraps to list 3 and 9.
    EXPECT_EQ(view.lines, (std::vector<int>{3, 9}));
    EXPECT_EQ(view.stats.games, 3);
}

TEST_F(Browser, DamagedAndTruncatedFiles) {
    FixtureGame bad;
    bad.tournament = 400;
    bad.black = -1;
    bad.white = 4;  // beyond the 4 players of the header
    // 99 and 19 name a row or column 9 and 0 names no square. Each becomes -1 in its own place, so
    // the good 66 after them still lands in entry 4.
    bad.moves = {56, 99, 19, 0, 66};
    std::vector<uint8_t> bytes = makeDatabase({bad, FixtureGame{}});
    put16(bytes, 0, 500);  // more games than the file holds
    db.open(bytes);
    EXPECT_EQ(db.image().gameCount(), 2);
    ASSERT_EQ(browse(FromFirst), 1);
    EXPECT_STREQ(blackName, "");
    EXPECT_STREQ(whiteName, "");
    EXPECT_STREQ(notes, "");
    EXPECT_EQ(moves[0], 37);
    for (int k : {1, 2, 3}) EXPECT_EQ(moves[k], -1) << k;
    EXPECT_EQ(moves[4], 45);

    // Cut anywhere, the file still browses without reading outside it.
    for (std::size_t size : {0ul, 3ul, 100ul, std::size_t(DB_GAME_OFFSET) + 67, bytes.size() - 1}) {
        db.open(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(size)));
        // All filters are on while no opening filter is passed, so the null pointer is exercised
        // too.
        for (BrowseCommand c : {FromFirst, Next, Previous, Last, FromCurrent})
            browse(c, {true, true, true});
        // Even the longest cut lacks the last byte of the second game, and a game that is not
        // whole is not counted.
        EXPECT_LE(db.image().gameCount(), 1);
    }
    db.close();
    EXPECT_EQ(browse(FromFirst), 0);
    EXPECT_EQ(db.open("/nonexistent/K5THOR.DBA"), 0);
    EXPECT_EQ(browse(FromFirst), 0);
}

TEST_F(Browser, OpenShowsTheTotal) {
    db.open(makeDatabase(std::vector<FixtureGame>(5)));
    browse(OpenDatabase);
    EXPECT_EQ(view.total, 5);
    EXPECT_EQ(db.image().tournamentCount(), 2);
}

}  // namespace
}  // namespace kelpo
