// The subcommand registry of kelpo-cli. Each file of this folder registers its commands with a
// static CliCommand; main() finds them by name.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "board/notation.h"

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

// Loads the data files every engine command needs (the edge table and the computed tables);
// false with the line to show.
bool loadTables(const Context& ctx, std::string& error);

// POS as every command reads it, the tables loaded first; false with the line to show.
bool readPosition(const Context& ctx, std::string_view text, ParsedPosition& out,
                  std::string& error);

}  // namespace kelpo::cli
