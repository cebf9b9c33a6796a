// kelpo-cli suite on FFO positions that solve in well under a second each.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Collects the command's standard output until end of file. A pipe that cannot be opened gives an
// empty string, and the exit status is not passed on, so callers judge by the text alone.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    pclose(pipe);
    return out;
}

TEST(Suite, SolvesQuickFfoPositionsToTheirScores) {
    const std::filesystem::path ffo =
        std::filesystem::path(KELPO_SHARED_DIR) / "data/ffo/fforum-20-39.obf";
    if (!std::filesystem::exists(ffo)) GTEST_SKIP() << "no development data";
    std::ifstream in(ffo);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Index 4 is the last one copied below, so five lines must be there.
    ASSERT_GE(lines.size(), 5u);
    // #21..#24: every game ends on a full board, so the margins are the file's scores.
    const auto dir = std::filesystem::temp_directory_path() / "kelpo_suite_test";
    std::filesystem::create_directories(dir);
    {
        // The inner scope closes the stream, so the lines are flushed to disk before the command
        // reads them.
        std::ofstream out(dir / "quick.obf");
        for (int i = 1; i <= 4; ++i) out << lines[i] << "\n";
    }
    const std::string out = run(std::string(KELPO_CLI) + " --dir " + dir.string() + " suite " +
                                (dir / "quick.obf").string());
    EXPECT_NE(out.find("4 passed, 0 failed"), std::string::npos) << out;
    // The leading number counts within quick.obf, so 1 is #21. The space after the value ends the
    // number: "value 2" alone would also match "value 20".
    EXPECT_NE(out.find("1 best g5 value 0 "), std::string::npos) << out;
    EXPECT_NE(out.find("2 best g8 value 2 "), std::string::npos) << out;
    EXPECT_NE(out.find("3 best a2 value 4 "), std::string::npos) << out;
    EXPECT_NE(out.find("4 best c3 value 0 "), std::string::npos) << out;
}

}  // namespace
