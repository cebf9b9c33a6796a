/*
 * Checks how an opening is recognised from the moves of a game and how its moves are loaded by
 * name, first on a small hand-made text and then on the shipped file. In both texts the moves of a
 * line take the first 60 columns and the name follows. Between the two, a test of the opening tree
 * fixes the node numbers that games get and the conditions under which a game matches a node.
 * Loaded lists are filled with -2 beforehand, so a slot that was written, even with the end mark
 * -1, differs from one left alone.
 */
#include <gtest/gtest.h>

#include "book/opening_names.h"
#include "book_fixture.h"

namespace kelpo::testing {
namespace {

// The name has to start at column 60, so the moves are padded with blanks; moves longer than 60
// characters would be cut. These lines end in CR LF and some others in NAMES in a bare LF, so both
// endings are read.
std::string entry(const std::string& moves, const std::string& name) {
    std::string line = moves;
    line.resize(60, ' ');
    return line + name + "\r\n";
}

std::vector<uint8_t> textOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Each call gets its own tree, so nodes added for one game cannot affect the next. The name stays
// empty when no line fits.
std::string recognise(const std::vector<uint8_t>& text, const std::string& game) {
    const auto moves = squares(game);
    OpeningTree tree;
    std::string name;
    recogniseOpening(text, moves, int(moves.size()), tree, name);
    return name;
}

// Several lines are there only to be passed over: the comment, the one without a name, the one
// that starts with a blank, and the blank ones. They must not stop the reading either, since
// "Joined" comes after them. Order counts when adding entries, because it settles ties.
const std::vector<uint8_t> NAMES =
    textOf("$ a comment line f5d6 that names nothing" + std::string(40, ' ') + "Comment\n" +
           entry("f5", "One") + entry("F5d6C3", "Three") + entry("f5d6c3d3c4", "Five") +
           entry("f5d6c3g5", "Other Five") +  // same length as Five, later: never wins a tie
           "f5f6e6\n" +                       // no name: shorter than the moves' columns
           " " + entry("f5f6", "Starts with a blank") + "\n\n\t\r" + entry("d3c3c4c5d6", "Joined") +
           entry("d3c5e6f5f6", "Shared child") +
           entry("f5d6c3d3c4b3", "Five-birdie, Five-Tamenori "));  // after Five, which begins it

// The longest fitting line wins: after f5 d6 c3 d3 only "Three" fits, the fifth move c4 brings
// "Five", and two further moves keep it.
TEST(RecogniseOpeningTest, LongestLineThatStartsTheGameInAnyOrientation) {
    const struct {
        const char* game;
        const char* name;
    } cases[] = {
        {"f5", ""},           // one move names nothing
        {"f5d6", ""},         // no two-move line, and "One" is never considered
        {"d3c5f6", "Three"},  // the a8-h1 mirror of f5 d6 c3
        {"e6f4c3", "Three"},  // the half turn of d3 c5 f6
        {"f5d6c5", ""},
        {"f5d6c3d3", "Three"},
        {"f5d6c3d3c4", "Five"},
        {"c4e3f6e6f5", "Five"},  // transposed
        {"f5d6c3d3c4f4c5", "Five"},
        {"f5f6e6", ""},
        {"f5f6", ""},
        {"d3c3c4e3f4", "Joined"},  // a transposition the seed joins
        {"d3c5f6f5e6", "Five"},    // Five's own image, before the line that shares its answers
        {"d3c5e6f5f6", "Five"},    // shares the seed's answers with Five's last node
    };
    for (const auto& c : cases) EXPECT_EQ(recognise(NAMES, c.game), c.name) << c.game;
    EXPECT_EQ(recognise({}, "f5d6c3"), "");
}

TEST(LoadOpeningMovesTest, AnExactNameFirstThenTheFirstLineWhoseNameBeginsTheGivenOne) {
    const auto load = [](std::string_view name) {
        MoveList moves;
        moves.fill(-2);
        loadOpeningMoves(NAMES, name, moves);
        return moves;
    };
    const MoveList three = load("THREE");
    EXPECT_EQ(three[0], parseSquare("f5"));
    EXPECT_EQ(three[1], parseSquare("d6"));
    EXPECT_EQ(three[2], parseSquare("c3"));
    // A short line is filled up with -1 through index 59. The slot at 60 must keep its -2, which
    // shows that the loader does not write past sixty moves.
    for (int i = 3; i < 60; ++i) EXPECT_EQ(three[i], -1);
    EXPECT_EQ(three[60], -2);
    // No entry has this name, so the search falls back to "Five", which begins it and whose fifth
    // move is c4.
    EXPECT_EQ(load("Five and more")[4], parseSquare("c4"));
    EXPECT_EQ(load("Other Five")[3], parseSquare("g5"));
    EXPECT_EQ(load("Onesie")[1], -1);  // "One" begins it
    // A name of the entry's own, or of its list, finds that entry before Five, which begins it.
    for (const char* exact : {"Five-birdie, Five-Tamenori", "five-BIRDIE", "Five-Tamenori "})
        EXPECT_EQ(load(exact)[5], parseSquare("b3")) << exact;
    // The added "s" rules out an exact match, and the fallback finds "Five" again: five moves,
    // then -1 at index 5.
    EXPECT_EQ(load("Five-birdies")[5], -1);
    // The fallback works in one direction only: "Five" may begin the given name, but "Fiv" does
    // not find "Five". A search without a result leaves the list untouched.
    for (const char* none : {"Fiv", "", "Comment"}) EXPECT_EQ(load(none)[0], -2) << none;
    MoveList moves;
    moves.fill(-2);
    loadOpeningMoves("/nonexistent/K5APRE.Dat", "Three", moves);
    EXPECT_EQ(moves[0], -2);
}

// Row and column, each counted from 1, become the tens and units digits: square 0 gives 11, square
// 19 gives 34 and square 63 gives 88.
uint8_t dbByte(const char* square) {
    const Square s = parseSquare(square);
    return uint8_t(10 * (s / 8 + 1) + s % 8 + 1);
}

TEST(OpeningTreeTest, GamePathsAndMatches) {
    OpeningTree tree;
    initOpeningTree(tree);
    EXPECT_EQ(addGamePath({}, 0, tree), 0);
    EXPECT_EQ(addGamePath(squares("d3c5e6f5f6"), 5, tree), 10);
    // The root's nextSibling holds the next free index. It is still 51 here because the game ran
    // along seed nodes; the first new node below takes 51 and moves it to 52.
    EXPECT_EQ(tree[0].nextSibling, 51);
    const int tiger = addGamePath(squares("f5d6c3d3c4"), 5, tree);
    EXPECT_EQ(tiger, 14);                                            // all in the seed
    EXPECT_EQ(addGamePath(squares("f5d6c3d3c4f4f6"), 7, tree), 51);  // f6 is new
    EXPECT_EQ(tree[0].nextSibling, 52);
    // Adding the same game again finds its node instead of making another.
    EXPECT_EQ(addGamePath(squares("f5d6c3d3c4f4f6"), 7, tree), 51);

    const auto db = [](std::initializer_list<const char*> game) {
        std::vector<uint8_t> out;
        for (const char* s : game) out.push_back(dbByte(s));
        return out;
    };
    EXPECT_EQ(matchesGamePath(db({"d3", "c5", "f6", "f5", "e6"}), 5, tree, 10), 1);  // shares 11
    EXPECT_EQ(matchesGamePath(db({"d3", "c5", "e6", "f5", "f6"}), 5, tree, 10), 1);
    EXPECT_EQ(matchesGamePath(db({"d3", "c5", "e6", "f5", "e3"}), 5, tree, 10), 0);
    EXPECT_EQ(matchesGamePath(db({"c4", "e3", "f6", "e6", "f5"}), 5, tree, tiger), 1);
    // The first four moves of a five-move line do not match its last node.
    EXPECT_EQ(matchesGamePath(db({"c4", "e3", "f6", "e6"}), 4, tree, tiger), 0);
    EXPECT_EQ(matchesGamePath(db({"a1", "h8"}), 2, tree, tiger), 0);
    // Bytes made by dbByte have both digits from 1 to 8, so none of these three stands for a
    // square; they must simply fail to match.
    EXPECT_EQ(matchesGamePath(std::vector<uint8_t>{0, 255, 99}, 3, tree, tiger), 0);
    EXPECT_EQ(matchesGamePath({}, 0, tree, tiger), 1);

    // Two long paths off the seed fill the tree; the second cannot be completed.
    std::vector<int16_t> longPath(30, 0);
    longPath[0] = int16_t(parseSquare("d3"));
    // These squares do not form a legal game: addGamePath stores them without checking the rules.
    for (int i = 1; i < 30; ++i) longPath[i] = int16_t(i);
    EXPECT_GT(addGamePath(longPath, 30, tree), 0);
    // Parts from the first long path after one move, so almost all of its nodes would have to be
    // new.
    longPath[1] = 63;
    EXPECT_EQ(addGamePath(longPath, 30, tree), -1);
    EXPECT_LE(tree[0].nextSibling, OPENING_TREE_SIZE);
}

TEST(ShippedOpeningsTest, EveryLineReplaysAndIsFoundByName) {
    const std::filesystem::path file = std::filesystem::path(KELPO_DATA_DIR) / OPENINGS_FILE_NAME;
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << file;
    const std::vector<uint8_t> text{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    TextLines lines(text);
    std::string line;
    int entries = 0;
    while (lines.next(line)) {
        if (line[0] == '$') continue;
        ++entries;
        // The name is cut from column 60, so a line without one must stop the test here.
        ASSERT_GT(line.size(), 60u) << line;
        const std::string name = line.substr(60);
        std::array<int16_t, OPENING_MAX_MOVES> moves;
        const int n = openingLineMoves(line, moves);
        std::string transcript;
        for (int i = 0; i < n; ++i) transcript += squareName(moves[i]);
        // Equality with the text up to the first blank shows that no move was dropped or misread.
        EXPECT_EQ(transcript, line.substr(0, line.find(' '))) << name;
        const Game g = play(transcript);
        EXPECT_EQ(g.count, n) << name;

        MoveList loaded;
        loaded.fill(-2);
        loadOpeningMoves(text, name, loaded);
        EXPECT_TRUE(std::equal(moves.begin(), moves.begin() + n, loaded.begin())) << name;
        EXPECT_EQ(loaded[n], -1) << name;
        // Each name of an entry's list finds it too.
        for (std::size_t at = 0, comma; at < name.size(); at = comma + 1) {
            // Without a further comma the alias runs to the end and the loop stops. Blanks after a
            // comma stay in the alias, so the search has to cope with them.
            comma = std::min(name.find(',', at), name.size());
            const std::string alias = name.substr(at, comma - at);
            loaded.fill(-2);
            loadOpeningMoves(text, alias, loaded);
            EXPECT_TRUE(std::equal(moves.begin(), moves.begin() + n, loaded.begin()))
                << name << " as " << alias;
        }
        // One move names nothing. Only some name is required, not this one, since another line can
        // fit the same game through a symmetry or a transposition.
        if (n >= 2) {
            EXPECT_FALSE(recognise(text, transcript).empty()) << name;
        }
    }
    // Without this, a file read as empty would pass, as the loop would check nothing.
    EXPECT_GE(entries, 60);
}

}  // namespace
}  // namespace kelpo::testing
