/*
 * Runs the command-line program through a shell and compares its exit status and standard output
 * with tables of expected results. The steps of a table run from top to bottom in one scratch
 * directory, so a later step sees the book as the earlier ones left it. Inserting or reordering a
 * step can therefore change what is expected further down.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "book_fixture.h"

namespace kelpo::testing {
namespace {

class BookCliTest : public ScratchDir {
  protected:
    struct Run {
        int status;
        std::string out;
    };
    // The shell splits args into words and throws error text away, so out holds standard output
    // alone. A status of -1 means that the pipe did not open or the program did not exit normally;
    // no table expects that value.
    Run cli(const std::string& args) {
        const std::string command =
            std::string(KELPO_CLI) + " --dir " + dir_.string() + " " + args + " 2>/dev/null";
        std::FILE* pipe = ::popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        Run r{-1, ""};
        // EXPECT_NE lets the function run on, so a null pipe must be caught before fread.
        if (!pipe) return r;
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            r.out.append(buffer, n);
        const int status = ::pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
};

TEST_F(BookCliTest, BookCommands) {
    // The answers c2 after c4c3 and b3 after d3c3 are one stored node seen through a mirror, so
    // the score 12 added under the first path shows under the second.
    const struct {
        const char* args;  // OTHER stands for a second book in the scratch directory
        int status;
        const char* out;
    } steps[] = {
        {"book show", 2, ""},  // no book yet
        {"book create", 0, ""},
        {"book create", 2, ""},  // an existing book is not replaced
        {"book show", 0, "d3 0\nc4 0\ne6 0\nf5 0\n"},
        {"book show c4", 0, "c3 0\ne3 0\nc5 0\n"},
        {"book add c4c3 c2 12", 0, ""},
        {"book show d3c3", 0, "c4 0\nb3 12\n"},
        {"book add c4c3 c2", 0, ""},  // no score: the old one stays
        {"book show c4c3", 0, "d3 0\nc2 12\n"},
        {"book add c4c3c2 b4 -5", 0, ""},
        {"book delete c4c3 c2", 0, ""},
        {"book delete c4c3 c2", 2, ""},
        {"book delete d3 c3", 2, ""},  // a seed node
        {"book compact", 0, "records 51\n"},
        {"book --book OTHER create", 0, ""},
        {"book --book OTHER add d3c5 b6 3", 0, ""},
        {"book show --book OTHER d3c5", 0, "e6 0\nf6 0\nd6 0\nb6 3\n"},
        {"book add c4 h8", 2, ""},      // not legal
        {"book add c4 c3 127", 2, ""},  // out of the score range
        {"book add c4 c3 x", 2, ""},
        {"book show zz", 2, ""},
        {"book show ----------------------------XO------OX----------------------------", 2, ""},
        {"book frob", 2, ""},
        {"book", 2, ""},
        {"book --book", 2, ""},
    };
    for (const auto& s : steps) {
        std::string args = s.args;
        if (const auto at = args.find("OTHER"); at != std::string::npos)
            args.replace(at, 5, path("other.dat").string());
        const Run r = cli(args);
        EXPECT_EQ(r.status, s.status) << args;
        EXPECT_EQ(r.out, s.out) << args;
    }
    // The 51 seed records and the one added answer make 52 records of 8 bytes, 416 in all.
    EXPECT_EQ(std::filesystem::file_size(path("other.dat")), 416u);
    const Run dump = cli("book dump");
    // Record 0 is the header: its links hold 51, the next free record, and 1, the root. The dump
    // prints one line per record.
    EXPECT_EQ(dump.out.substr(0, dump.out.find('\n')), "0 a1 1 0 51 1");
    EXPECT_EQ(std::count(dump.out.begin(), dump.out.end(), '\n'), 51);
}

TEST_F(BookCliTest, OpeningCommands) {
    std::filesystem::copy_file(std::filesystem::path(KELPO_DATA_DIR) / "K5APRE.Dat",
                               path("K5APRE.Dat"));
    // The first two lines are mirror images of each other (f5 becomes d3, d6 becomes c5) and must
    // get the same name. A legal line without a name succeeds with empty output, while an illegal
    // one fails.
    const struct {
        const char* args;
        int status;
        const char* out;
    } steps[] = {
        {"opening f5d6c3d3c4", 0, "Tiger\n"},
        {"opening d3c5f6f5e6", 0, "Tiger\n"},
        {"opening f5", 0, ""},
        {"opening moves tiger", 0, "f5d6c3d3c4\n"},
        {"opening moves Heath, Tobidashi, Jumping Out", 0, "f5f6e6d6e7\n"},
        {"opening moves Nothing", 2, ""},
        {"opening", 2, ""},
        {"opening f5f5", 2, ""},
    };
    for (const auto& s : steps) {
        const Run r = cli(s.args);
        EXPECT_EQ(r.status, s.status) << s.args;
        EXPECT_EQ(r.out, s.out) << s.args;
    }
}

}  // namespace
}  // namespace kelpo::testing
