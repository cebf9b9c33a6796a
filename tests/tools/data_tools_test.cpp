// The help and phrases generators on sources with one fault each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / "kelpo_data_tools";
    fs::create_directories(dir);
    return dir / name;
}

// Runs the tool on the source; its exit code, with the output file removed first.
int run(const char* tool, const std::string& source, const std::string& name) {
    const fs::path in = scratch(name + ".txt"), out = scratch(name + ".out");
    std::ofstream(in, std::ios::binary) << source;
    fs::remove(out);
    const std::string command = std::string(tool) + " " + in.string() + " " + out.string() + " > " +
                                scratch(name + ".log").string() + " 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0) {
        EXPECT_FALSE(fs::exists(out)) << name << ": a refused source wrote a file";
    }
    return WEXITSTATUS(status);
}

std::string ourHelp() {
    std::ifstream in(KELPO_HELP_SOURCE, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(HelpGenerator, RefusesEachFault) {
    const std::string help = ourHelp();
    ASSERT_EQ(run(KELPO_MAKE_HELP, help, "help_ok"), 0);
    const struct {
        const char* name;
        std::string source;
    } faults[] = {
        // A command of the tables without an entry.
        {"missing", replaced(help, "[2110]", "[9110]")},
        // A body line longer than the Italian columns.
        {"long", replaced(help, "Inizia una nuova partita dalla posizione",
                          "Inizia una nuova partita dalla posizione iniziale standard")},
        // An entry with a title and no body.
        {"bodiless", help + "\n[9999]\n= X\n"},
        // A line with one language only.
        {"monolingual", replaced(help, "Accende o spegne i suoni. | Switches the sounds on or off.",
                                 "Accende o spegne i suoni.")},
        {"twice", help + "\n[2110]\n= X\nuno | one\n"},
    };
    for (const auto& f : faults) EXPECT_EQ(run(KELPO_MAKE_HELP, f.source, f.name), 1) << f.name;
}

TEST(PhrasesGenerator, RefusesEachFault) {
    ASSERT_EQ(run(KELPO_MAKE_PHRASES, "MenuNewGame = New Game\nBlack = BLACK\n", "phrases_ok"), 0);
    const struct {
        const char* name;
        const char* source;
    } faults[] = {
        {"toolong", "MenuNewGame = Begin a completely new game\n"},  // longer than the Italian
        {"unknown", "NoSuchText = Nothing\n"},                       // matches no pool text
        {"format", "StatusMove = Move %s\n"},                        // other values than %d %s
        {"same", "Exit = Exit\n"},                                   // nothing to translate
        {"phrases_twice", "Black = BLACK\nBlack = BLACK\n"},
        {"shape", "Black BLACK\n"},
    };
    for (const auto& f : faults) EXPECT_EQ(run(KELPO_MAKE_PHRASES, f.source, f.name), 1) << f.name;
}

}  // namespace
