// db: the game database (import from WTHOR files, list as the browser shows it, counts).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "archive/code_page.h"
#include "archive/game_database.h"
#include "archive/wthor_import.h"
#include "base/byte_fields.h"
#include "base/file_read.h"
#include "base/safe_file.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "control/opening_filter.h"

namespace kelpo::cli {
namespace {

// The header first, then no more of the file than the header announces: a huge file costs no
// more than the records the importer would read. A short file is read whole for the importer
// to report.
bool readWthorFile(const std::string& path, WthorKind kind, std::vector<uint8_t>& bytes,
                   std::string& error) {
    std::uint64_t size = 0;
    ReadResult r = readFileStart(path, bytes, WTHOR_HEADER, size);
    if (r) r = readFileStart(path, bytes, wthorUsedSize(bytes, kind), size);
    if (!r) error = "cannot read " + path + ": " + r.message();
    return r.ok();
}

int importCommand(const std::vector<std::string>& args) {
    std::string players, tournaments, output;
    std::vector<std::string> games;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--") {  // the end of the options: file names may begin with '-'
            games.insert(games.end(), args.begin() + std::ptrdiff_t(i) + 1, args.end());
            break;
        }
        if (a == "--players" && hasValue)
            players = args[++i];
        else if (a == "--tournaments" && hasValue)
            tournaments = args[++i];
        else if (a == "-o" && hasValue)
            output = args[++i];
        else if (!a.empty() && a[0] == '-')
            return fail("unknown option '" + a + "'");
        else
            games.push_back(a);
    }
    if (players.empty() || tournaments.empty() || output.empty() || games.empty())
        return fail(
            "usage: db import --players WTHOR.JOU --tournaments WTHOR.TRN WTH_*.wtb -o K5THOR.DBA");
    WthorFile jou{players, {}}, trn{tournaments, {}};
    std::string error;
    if (!readWthorFile(players, WthorKind::Players, jou.bytes, error) ||
        !readWthorFile(tournaments, WthorKind::Tournaments, trn.bytes, error))
        return fail(error);
    std::vector<WthorFile> files;
    for (const std::string& g : games) {
        files.push_back({g, {}});
        if (!readWthorFile(g, WthorKind::Games, files.back().bytes, error)) return fail(error);
    }
    std::vector<uint8_t> out;
    const ImportResult r = importWthor(jou, trn, files, out);
    for (const std::string& note : r.notes) std::fprintf(stderr, "note: %s\n", note.c_str());
    if (!r.ok) return fail(r.error + "; nothing written");
    if (const WriteResult written = replaceFile(output, out); !written)
        return fail("cannot write " + output + ": " + written.message());
    std::printf("games %d players %d tournaments %d bytes %zu\n", r.games, r.players, r.tournaments,
                out.size());
    return 0;
}

void printLine(const char* what, const GameLine& line) {
    std::printf("%s %d | %s | %s | %s | %d-%d\n", what, line.index,
                codePageToUtf8(line.tournament).c_str(), codePageToUtf8(line.black).c_str(),
                codePageToUtf8(line.white).c_str(), line.blackDiscs, 64 - line.blackDiscs);
}

// Prints what the browser draws, in the order it draws it.
struct PrintingView : DatabaseView {
    void drawCurrentGame(const GameLine& line) override { printLine("current", line); }
    void drawListLine(int, const GameLine& line) override { printLine("listed", line); }
    void showStatistics(const DatabaseStats& s) override {
        std::printf("passing %d\n", s.games);
        if (s.games == 0) return;
        const ShownPercent t = shownPercent(s.resultPoints, s.games);
        const ShownPercent d = shownPercent(s.discPoints, s.games);
        std::printf("results %d%% %s\n", t.value, t.black ? "black" : "white");
        std::printf("discs %d%% %s\n", d.value, d.black ? "black" : "white");
    }
};

// The browser takes any file as it comes; a listing from a file that is not a whole database
// would be garbage stated as fact, so here the header must agree with the file.
bool openDatabase(const Context& ctx, const std::string& file, GameDatabase& db,
                  std::string& error) {
    const std::string path = file.empty() ? (ctx.dir / "K5THOR.DBA").string() : file;
    std::vector<uint8_t> head;
    std::uint64_t size = 0;
    if (const ReadResult r = readFileStart(path, head, 4, size); !r || size == 0) {
        error = "cannot open the database " + path + ": " + (r ? "empty" : r.message());
        return false;
    }
    const int games = head.size() < 4 ? 0 : int(readU16(head, 0));
    const int players = head.size() < 4 ? 0 : int(readU16(head, 2));
    const std::uint64_t needed = DB_GAME_OFFSET + std::uint64_t(games) * DB_GAME_SIZE;
    if (size < needed || players > DB_PLAYERS) {
        error = path + " is damaged: ";
        error += size < needed ? std::to_string(size) + " bytes, " + std::to_string(needed) +
                                     " needed for its " + std::to_string(games) + " games"
                               : std::to_string(players) + " players, the table holds " +
                                     std::to_string(DB_PLAYERS);
        return false;
    }
    if (db.open(path.c_str()) == 1) return true;
    error = "cannot open the database " + path;
    return false;
}

int listCommand(const Context& ctx, const std::vector<std::string>& args) {
    std::string black, white, opening, file;
    int from = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return fail("'" + args[i] + "' needs a value");
        const std::string& a = args[i];
        const std::string& v = args[++i];
        if (a == "--black")
            black = v;
        else if (a == "--white")
            white = v;
        else if (a == "--opening")
            opening = v;
        else if (a == "--file")
            file = v;
        else if (a == "--from") {
            try {
                from = std::stoi(v);
            } catch (...) {
                return fail("bad game number '" + v + "'");
            }
        } else
            return fail("usage: db list [--black NAME] [--white NAME] [--opening POS] [--from N]");
    }
    GameDatabase db;
    if (std::string error; !openDatabase(ctx, file, db, error)) return fail(error);
    ParsedPosition openingGame;
    openingGame.moves.fill(-1);
    DatabaseFilters filters{!opening.empty(), !black.empty(), !white.empty()};
    if (!opening.empty()) {
        std::string error;
        if (!readPosition(ctx, opening, openingGame, error)) return fail(error);
        if ((*openingGame.stack)[0].emptyCount != 60)
            return fail("the opening must be a move transcript");
    }
    char blackName[20] = {}, whiteName[20] = {}, notes[32] = {};
    std::snprintf(blackName, sizeof blackName, "%s", black.c_str());
    std::snprintf(whiteName, sizeof whiteName, "%s", white.c_str());
    if (from >= db.image().gameCount() || (from < 0 && from != -1))
        return fail("--from must be a game number below " + std::to_string(db.image().gameCount()));
    BrowseTarget target{&(*openingGame.stack)[0],
                        openingGame.moves,
                        openingGame.index,
                        blackName,
                        whiteName,
                        notes};
    PrintingView view;
    BrowseCommand command = BrowseCommand::FromFirst;
    if (from >= 0) {
        db.setCurrentGame(from);
        command = BrowseCommand::FromCurrent;
    }
    BookOpeningFilter bookFilter;
    db.browse(command, filters, target, view, &bookFilter);
    return 0;
}

int statsCommand(const Context& ctx, const std::vector<std::string>& args) {
    std::string file;
    if (args.size() == 2 && args[0] == "--file")
        file = args[1];
    else if (!args.empty())
        return fail("usage: db stats [--file K5THOR.DBA]");
    GameDatabase db;
    if (std::string error; !openDatabase(ctx, file, db, error)) return fail(error);
    std::printf("games %d\nplayers %d\ntournaments %d\n", db.image().gameCount(),
                db.image().playerCount(), db.image().tournamentCount());
    return 0;
}

int dbCommand(const Context& ctx, const std::vector<std::string>& args) {
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (!args.empty() && args[0] == "import") return importCommand(rest);
    if (!args.empty() && args[0] == "list") return listCommand(ctx, rest);
    if (!args.empty() && args[0] == "stats") return statsCommand(ctx, rest);
    return fail("usage: db import|list|stats ...");
}

const CliCommand dbCmd(
    "db",
    "db import --players JOU --tournaments TRN WTB... -o K5THOR.DBA | "
    "db list [--black NAME] [--white NAME] [--opening POS] [--from N] | db stats",
    dbCommand);

}  // namespace
}  // namespace kelpo::cli
