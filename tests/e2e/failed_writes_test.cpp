// Writes that fail are never silent: each plays tune 6 and puts its message on the status line
// until the next command. A full disk is played by a file-size limit, set in a child process
// (with SIGXFSZ ignored, as the program does) so that the test's own files are not limited.
#include <sys/resource.h>

#include <csignal>
#include <functional>

#include "base/child_process.h"
#include "e2e/program_run.h"

namespace kelpo {
namespace {

// Small enough that the seed book (408 bytes) and every file below are too large.
constexpr rlim_t LIMIT = 256;

void limitFileSize() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit r{LIMIT, LIMIT};
    ::setrlimit(RLIMIT_FSIZE, &r);
}

// What the child found, as bits of its exit code.
enum : int { NO_TUNE = 1, NO_MESSAGE = 2, NOT_CLEARED = 4, NO_START = 8 };

}  // namespace

TEST_F(ProgramRun, AFailedWriteIsHeardAndShownUntilTheNextCommand) {
    const struct {
        const char* what;
        const char* keys;  // empty: the write is the book made at start-up
        bool clears;       // the next command ends the message (auto-save fails again)
    } cases[] = {
        {"picture", "key Ctrl+F5\ntype tavola.pcx\nkey Enter", true},
        {"listing", "key Ctrl+F6\ntype partita.txt\nkey Enter", true},
        {"auto-save", "key Alt+F10", false},
        {"compaction", "key Alt+F9", true},
        {"book at start-up", "", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(dir / "K5Albero.Dat");
        writeGameConfiguration(GameState{});
        const bool atStart = c.keys[0] == 0;
        if (!atStart) {
            ASSERT_TRUE(startUp()) << c.what;
        }
        const int found = test::runInChild([&] {
            limitFileSize();
            if (atStart && !startUp()) return int(NO_START);
            const size_t before = tones().size();
            if (!atStart) step(c.keys);
            int bits = 0;
            if (!(atStart ? tunePlayed(6) : tuneAt(before, 6))) bits |= NO_TUNE;
            if (!session->failedWrite) bits |= NO_MESSAGE;
            step("key Alt+F6\nkey Esc");  // a command of its own: the cut value, kept
            if (c.clears && session->failedWrite) bits |= NOT_CLEARED;
            return bits;
        });
        EXPECT_EQ(found, 0) << c.what;
        if (!atStart) {
            finish();
            session.reset();
            finished = false;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "tavola.pcx"));
    EXPECT_FALSE(std::filesystem::exists(dir / "partita.txt"));
}

}  // namespace kelpo
