// Runs kelpo-cli in a scratch directory of its own and keeps what it printed.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kelpo::test {

struct CliResult {
    int status = -1;  // the exit code, -1 when it did not exit normally (a crash)
    std::string out, err;
    int errLines() const {
        int n = 0;
        for (char c : err) n += c == '\n';
        return n;
    }
};

class CliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("kelpo_cli_") + info->name() + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    // args are given to the shell as they stand; stdin from `input` when not empty. A run that
    // hangs (a reader waiting on a pipe) is ended after a minute and fails with status 124.
    CliResult cli(const std::string& args, const std::string& input = "") {
        const auto errFile = dir_ / ".stderr";
        const auto inFile = dir_ / ".stdin";
        std::string command = "cd '" + dir_.string() + "' && timeout 60 " + KELPO_CLI + " " + args;
        if (!input.empty()) {
            std::ofstream(inFile, std::ios::binary) << input;
            command += " < '" + inFile.string() + "'";
        } else {
            command += " < /dev/null";
        }
        command += " 2> '" + errFile.string() + "'";
        CliResult r;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            r.out.append(buffer, n);
        const int status = ::pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream e(errFile, std::ios::binary);
        r.err.assign(std::istreambuf_iterator<char>(e), {});
        return r;
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir_;
};

}  // namespace kelpo::test
