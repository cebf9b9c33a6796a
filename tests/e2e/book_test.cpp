// The opening book from the menu: the cut value, adding a move, deleting a branch, compaction.
#include "board/notation.h"
#include "e2e/program_run.h"

namespace kelpo {

TEST_F(ProgramRun, TheBookFromTheMenu) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("key Alt+F6\nkey Up\nkey Up\nkey Enter");
    EXPECT_EQ(session->control.bookCutValue, 37);
    step("key Alt+F6\nkey Down\nkey Esc");
    EXPECT_EQ(session->control.bookCutValue, 37) << "Esc keeps the value";

    // A move after f5 d6 c3, with its score raised twice: the book grows by a record.
    step("type f5d6c3");
    const size_t before = file("K5Albero.Dat").size();
    session->cursorToSquare(parseSquare("g5"));  // not in the seed
    step("key Alt+F7\nkey Up\nkey Up\nkey Enter");
    EXPECT_GT(file("K5Albero.Dat").size(), before);
    // Deleting it asks first; deleting a square the book does not know fails with tune 6.
    step("key Alt+F8\nkey s");
    const size_t tones = backend->speaker.log.size();
    step("key Alt+F8\nkey s");
    EXPECT_TRUE(tuneAt(tones, 6)) << "nothing left to delete there";
    // Compaction drops the unlinked record and leaves a sound book.
    step("key Alt+F9");
    EXPECT_EQ(file("K5Albero.Dat").size(), before);
}

TEST_F(ProgramRun, AMoveTheBookCannotTakeIsHeard) {
    writeGameConfiguration(GameState{});
    ASSERT_TRUE(startUp());
    step("type f5d6c3");
    // Where the book stood there is now a folder: the add fails, and says so with tune 6.
    std::filesystem::remove(dir / "K5Albero.Dat");
    std::filesystem::create_directory(dir / "K5Albero.Dat");
    session->cursorToSquare(parseSquare("g5"));
    const size_t tones = backend->speaker.log.size();
    step("key Alt+F7\nkey Enter");
    EXPECT_TRUE(tuneAt(tones, 6));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "K5Albero.Dat"));
}

}  // namespace kelpo
