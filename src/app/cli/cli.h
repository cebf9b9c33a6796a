// The subcommand registry of kelpo-cli. Each file of this folder registers its commands with a
// static CliCommand; main() finds them by name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelpo::cli {

struct Context {
    std::filesystem::path dir = ".";  // where the data files are read
};

using Handler = int (*)(const Context&, const std::vector<std::string>& args);

struct CliCommand {
    CliCommand(const char* name, const char* usage, Handler handler);
};

// One line on stderr, exit code 2.
int fail(const std::string& message);

// Loads the data files every engine command needs (the edge table and the computed tables).
bool loadTables(const Context& ctx);

}  // namespace kelpo::cli
