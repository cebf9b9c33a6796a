#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/text_output.h"
#include "base/file_read.h"
#include "board/tables.h"

namespace kelpo::cli {

namespace {
struct Entry {
    const char* usage;
    Handler handler;
};
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}

void printHelp() {
    std::printf(
        "kelpo-cli [--dir DIR] [--raw] COMMAND ...\n"
        "  --raw  the program's texts in the font's own bytes, not UTF-8\n\nCommands:\n");
    for (const auto& [name, entry] : registry()) std::printf("  %s\n", entry.usage);
}
}  // namespace

CliCommand::CliCommand(const char* name, const char* usage, Handler handler) {
    registry()[name] = {usage, handler};
}

int fail(const std::string& message) {
    std::fprintf(stderr, "kelpo-cli: %s\n", message.c_str());
    return 2;
}

bool loadTables(const Context& ctx, std::string& error) {
    // A missing edge file leaves every value 0, as in the program; one that is there but cannot
    // be read, or is empty, is an error here rather than a silently weaker engine.
    const std::filesystem::path edges = ctx.dir / EDGE_FILE_NAME;
    std::vector<uint8_t> first;
    std::uint64_t size = 0;
    const ReadResult r = readFileStart(edges, first, 1, size);
    if (r.error != ReadError::Missing && (!r || size == 0)) {
        error = edges.string() + ": " + (r ? std::string("empty") : r.message());
        return false;
    }
    if (buildAllTables(ctx.dir) != 1) {
        error = "out of memory";
        return false;
    }
    return true;
}

bool readPosition(const Context& ctx, std::string_view text, ParsedPosition& out,
                  std::string& error) {
    return loadTables(ctx, error) && parsePosition(text, out, error);
}

}  // namespace kelpo::cli

int main(int argc, char** argv) {
    using namespace kelpo::cli;
    // Under a file-size limit an oversized write fails like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
    Context ctx;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    bool raw = false;
    while (!args.empty() && (args[0] == "--dir" || args[0] == "--raw")) {
        if (args[0] == "--raw") {
            raw = true;
            args.erase(args.begin());
            continue;
        }
        if (args.size() < 2) return fail("--dir needs a directory");
        ctx.dir = args[1];
        args.erase(args.begin(), args.begin() + 2);
        // A folder that is not there would read as one without data files.
        std::error_code ec;
        if (!std::filesystem::is_directory(ctx.dir, ec))
            return fail("--dir " + kelpo::quotedText(ctx.dir.string()) + ": " +
                        (std::filesystem::exists(ctx.dir, ec) ? "not a directory" : "not found"));
    }
    if (!raw) printFontTextsAsUtf8();
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::printf("kelpo-cli 5.3\n");
        return 0;
    }
    auto it = registry().find(args[0]);
    if (it == registry().end()) return fail("unknown command '" + args[0] + "' (try --help)");
    args.erase(args.begin());
    const int status = it->second.handler(ctx, args);
    // Results that did not reach their file (a full disk behind a redirection) are no results.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return fail(std::string("the output could not be written: ") + std::strerror(errno));
    return status;
}
