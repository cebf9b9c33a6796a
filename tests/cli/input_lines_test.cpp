// The bounded line reader of kelpo-cli's text inputs (suite files, GTP on stdin).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/cli/input_lines.h"

namespace kelpo {
namespace {

TEST(InputLines, EndOnAReadErrorAndStayBounded) {
    const auto dir_ = std::filesystem::temp_directory_path() /
                      ("kelpo_input_lines_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // A folder opened as a stream: every read fails, which ends the input.
    std::FILE* f = std::fopen(dir_.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string line;
    EXPECT_EQ(cli::readInputLine(f, line), cli::InputLine::End);
    std::fclose(f);
    const std::string text = "short\n" + std::string(cli::INPUT_LINE_MAX + 1, 'x') + "\n" +
                             std::string(cli::INPUT_LINE_MAX, 'y') + "\nlast";
    std::ofstream(dir_ / "lines") << text;
    f = std::fopen((dir_ / "lines").c_str(), "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(cli::readInputLine(f, line), cli::InputLine::Line);
    EXPECT_EQ(line, "short");
    EXPECT_EQ(cli::readInputLine(f, line), cli::InputLine::TooLong);
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(cli::readInputLine(f, line), cli::InputLine::Line);
    EXPECT_EQ(line.size(), cli::INPUT_LINE_MAX);
    EXPECT_EQ(cli::readInputLine(f, line), cli::InputLine::Line);
    EXPECT_EQ(line, "last");
    EXPECT_EQ(cli::readInputLine(f, line), cli::InputLine::End);
    std::fclose(f);
    std::filesystem::remove_all(dir_);
}

}  // namespace
}  // namespace kelpo
