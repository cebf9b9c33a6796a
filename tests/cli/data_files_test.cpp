// Data files that are not what they should be: a directory, a file that cannot be opened (a
// link to itself) or an empty file under each name, for every command that reads it. Each is
// one line of error and exit 2, never a crash, a hang or an empty success.
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

#include "cli_run.h"

namespace kelpo::test {
namespace {

namespace fs = std::filesystem;

class DataFiles : public CliTest {
  protected:
    enum class Bad { Directory, Unopenable, Empty, Pipe };
    void spoil(const std::string& name, Bad how) {
        const fs::path p = dir_ / name;
        fs::remove_all(p);
        switch (how) {
            case Bad::Directory:
                fs::create_directory(p);
                break;
            case Bad::Unopenable:
                fs::create_symlink(name, p);  // a link to itself: every open fails
                break;
            case Bad::Empty:
                write(name, "");
                break;
            case Bad::Pipe:  // nobody writes to it: a reader that opens it waits for ever
                ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
                break;
        }
    }
};

TEST_F(DataFiles, EveryCommandRefusesABadDataFileInOneLine) {
    const struct {
        const char* file;
        const char* command;
    } cases[] = {
        {"K5APRE.Dat", "opening f5d6c3d3"},
        {"K5APRE.Dat", "opening moves Tiger"},
        {"K5Albero.Dat", "book show"},
        {"K5Albero.Dat", "book dump"},
        {"K5Albero.Dat", "book compact"},
        {"K5Albero.Dat", "book show f5d6"},
        {"K5THOR.DBA", "db stats"},
        {"K5THOR.DBA", "db list"},
        {"K5Bordi.Dat", "eval f5"},
        {"K5Bordi.Dat", "analyse --mode 1 --depth 2 f5"},
        {"game.txt", "diagram read game.txt"},
        {"suite.obf", "suite suite.obf"},
    };
    for (Bad how : {Bad::Directory, Bad::Unopenable, Bad::Empty, Bad::Pipe}) {
        for (const auto& c : cases) {
            spoil(c.file, how);
            const CliResult r = cli(c.command);
            const std::string what =
                std::string(c.command) + " with " + c.file + " spoilt " + std::to_string(int(how));
            EXPECT_EQ(r.status, 2) << what << "\n" << r.out << r.err;
            EXPECT_EQ(r.errLines(), 1) << what << "\n" << r.err;
            fs::remove_all(dir_ / c.file);
        }
    }
}

TEST_F(DataFiles, OversizedInputsAreRefused) {
    // A names file far larger than any real one is not read.
    write("K5APRE.Dat", std::string(2 << 20, 'x'));
    CliResult r = cli("opening f5d6c3d3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
    // A suite line longer than any position.
    write("long.obf", std::string(70000, '-') + "\n");
    r = cli("suite long.obf");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("longer than 64 KB"), std::string::npos) << r.err;
}

TEST_F(DataFiles, AnImportReadsNoMoreOfAFileThanItsHeaderAnnounces) {
    // Headers announcing no records, followed by far more bytes than that: only the headers
    // count, and the import says what the files hold.
    std::string header(16, '\0');
    write("WTHOR.JOU", header + std::string(1 << 20, 'j'));
    write("WTHOR.TRN", header);
    write("G.wtb", header + std::string(1 << 20, 'g'));
    const CliResult r =
        cli("db import --players WTHOR.JOU --tournaments WTHOR.TRN -o out.dba -- G.wtb");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(cli("db stats --file out.dba").out.rfind("games 0\n", 0), 0u);
    // A header that promises more than the file holds is refused by the importer.
    write("short.wtb", std::string("\0\0\0\0\x05", 5) + std::string(11, '\0'));
    EXPECT_EQ(
        cli("db import --players WTHOR.JOU --tournaments WTHOR.TRN -o o2.dba short.wtb").status, 2);
    EXPECT_FALSE(fs::exists(dir_ / "o2.dba"));
}

TEST_F(DataFiles, DamagedInputIsRefusedInOnePrintableLine) {
    std::mt19937 random(26);
    std::string noise(4096, '\0');
    for (char& c : noise) c = char(random());
    // A book whose root is record 999 of one, and one whose only answer is its own sibling.
    const std::string rootOutside("\0\0\x01\0\0\xE7\x03\0", 8);
    const std::string loop =
        std::string("\0\0\x02\0\0\x01\0\0", 8) + std::string("\x94\0\x01\0\0\0\0\0", 8);
    const struct {
        const char* file;
        std::string bytes;
        const char* command;
    } cases[] = {
        {"K5THOR.DBA", "x", "db stats"},
        {"K5THOR.DBA", std::string(344656, '\xFF'), "db stats"},
        {"K5THOR.DBA", std::string(344656, '\xFF'), "db list"},
        {"K5Albero.Dat", rootOutside, "book show"},
        {"K5Albero.Dat", loop, "book show"},
        {"K5PCX.Dat", "", "picture list"},
        {"K5PCX.Dat", "x", "picture list"},
        {"K5PCX.Dat", noise, "picture list"},
        {"game.txt", noise, "diagram read game.txt"},
        {"binary.obf", noise, "suite binary.obf"},
        {"K5Bordi.Dat", "", "--dir missing eval f5"},
        {"K5Bordi.Dat", "", "--dir game.txt eval f5"},
    };
    for (const auto& c : cases) {
        write(c.file, c.bytes);
        const CliResult r = cli(c.command);
        EXPECT_EQ(r.status, 2) << c.command << "\n" << r.out << r.err;
        EXPECT_EQ(r.errLines(), 1) << c.command << "\n" << r.err;
        for (char ch : r.err)
            EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch < 127)) << c.command << ": " << r.err;
        fs::remove_all(dir_ / c.file);
    }
}

TEST_F(DataFiles, ResultsThatCannotBeWrittenAreAnError) {
    // /dev/full: every write fails as on a full disk.
    for (const char* command : {"perft 2 > /dev/full", "--raw perft 2 > /dev/full"}) {
        const CliResult r = cli(command);
        EXPECT_EQ(r.status, 2) << command;
        EXPECT_EQ(r.errLines(), 1) << command << ": " << r.err;
    }
}

}  // namespace
}  // namespace kelpo::test
