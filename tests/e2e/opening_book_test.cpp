// The shipped book in play: the program takes its opening moves from it, and F4 shows them.
#include <set>

#include "board/notation.h"
#include "book/book_lookup.h"
#include "e2e/program_run.h"

namespace kelpo {

TEST_F(ProgramRun, WithTheShippedBookTheProgramOpensFromTheBook) {
    copyDataFile(BOOK_FILE_NAME);
    writeGameConfiguration(GameState{});
    // level 6, then KELPO - KELPO: the whole game
    ASSERT_TRUE(start("key Shift+F5\nkey Shift+F4\n"));
    const GameState& g = *session->game;
    // Move by move the game is the book's best answer, as long as the book has one: the
    // program did not search there (a search of depth 6 would have left it at once).
    int fromBook = 0;
    while (fromBook < g.currentIndex) {
        const Square s = lookupBookMove(
            std::filesystem::path(BOOK_FILE_NAME), std::span<const Position>(g.stack),
            std::span<const int16_t>(g.moveList), fromBook, g.stack[size_t(fromBook)].sideToMove,
            nullptr, BOOK_START_CUT_VALUE, false);
        if (s < 0) break;
        ASSERT_EQ(g.moveList[size_t(fromBook)], s) << "move " << fromBook + 1;
        ++fromBook;
    }
    EXPECT_GE(fromBook, 8) << "book moves before the first search";
    finish();
}

TEST_F(ProgramRun, F4ShowsTheBookScoresOfSeveralAnswers) {
    copyDataFile(BOOK_FILE_NAME);
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("type f5d6\nkey F4\nwait 5\nwait 5");
    saveDocsPicture("book-scores.png");
    // Each answer's score stands right-aligned in a box 36 pixels wide ending at
    // x = 44 * column + 136 on the baseline y = 44 * row + 35: the boxes of answers with
    // different scores hold different pixels.
    std::set<std::vector<int>> boxes;
    for (const char* sq : {"c3", "c4", "c5", "c6", "c7"}) {
        const Square s = parseSquare(sq);
        const int x = 44 * (s % 8) + 136, y = 44 * (s / 8) + 35;
        std::vector<int> box;
        for (int yy = y - 12; yy <= y + 2; ++yy)
            for (int xx = x - 35; xx <= x; ++xx) box.push_back(pixel(xx, yy));
        boxes.insert(box);
    }
    EXPECT_GE(boxes.size(), 4u) << "+45, +42, +39, +18 and +1";
}

}  // namespace kelpo
