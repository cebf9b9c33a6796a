// db: the game database (import from WTHOR files and export to them, list as the browser shows
// it, the numbers of the games it chooses, counts), and the table of a folder of analyses.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/cli.h"
#include "app/cli/game_summary.h"
#include "archive/game_database.h"
#include "archive/wthor_export.h"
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
    // The first read takes only the header, because wthorUsedSize needs its bytes to work out how
    // much of the file counts. That limit is computed before the second call starts to refill the
    // same vector.
    ReadResult r = readFileStart(path, bytes, WTHOR_HEADER, size);
    if (r) r = readFileStart(path, bytes, wthorUsedSize(bytes, kind), size);
    if (!r) error = "cannot read " + path + ": " + r.message();
    return r.ok();
}

// Reads every input into memory, converts it in one step and writes the output last, so a bad
// option, an unreadable file or a failed import ends the command before the output is touched.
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
        // An option that comes last has no value, matches none of these branches and ends as an
        // unknown option: "db import a.wtb -o" complains about "-o". A value is taken as it
        // stands, even when it begins with '-'.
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
    // All four parts are required, and an empty string given as a value counts as missing.
    if (players.empty() || tournaments.empty() || output.empty() || games.empty())
        return fail(
            "usage: db import --players WTHOR.JOU --tournaments WTHOR.TRN WTH_*.wtb -o K5THOR.DBA");
    WthorFile jou{players, {}}, trn{tournaments, {}};
    std::string error;
    // The || stops at the first file that fails, so the error names that file and the second read
    // cannot overwrite it.
    if (!readWthorFile(players, WthorKind::Players, jou.bytes, error) ||
        !readWthorFile(tournaments, WthorKind::Tournaments, trn.bytes, error))
        return fail(error);
    std::vector<WthorFile> files;
    for (const std::string& g : games) {
        // The entry is added first and its bytes are filled in place, which spares a copy. The
        // reference from back() is used only for this call, so a later push_back may move the
        // entries.
        files.push_back({g, {}});
        if (!readWthorFile(g, WthorKind::Games, files.back().bytes, error)) return fail(error);
    }
    std::vector<uint8_t> out;
    const ImportResult r = importWthor(jou, trn, files, out);
    // The notes are printed before the result is tested, so they also appear when the import
    // fails. They go to stderr and leave stdout to the line of counts.
    for (const std::string& note : r.notes) std::fprintf(stderr, "note: %s\n", note.c_str());
    if (!r.ok) return fail(r.error + "; nothing written");
    if (const WriteResult written = replaceFile(output, out); !written)
        return fail("cannot write " + output + ": " + written.message());
    std::printf("games %d players %d tournaments %d bytes %zu\n", r.games, r.players, r.tournaments,
                out.size());
    return 0;
}

// White's discs are printed as the rest of 64, not counted: blackDiscs 40 gives "40-24". The two
// numbers add up to 64 even for a game that ended with empty squares.
void printLine(const char* what, const GameLine& line) {
    std::printf("%s %d | %s | %s | %s | %d-%d\n", what, line.index, line.tournament.c_str(),
                line.black.c_str(), line.white.c_str(), line.blackDiscs, 64 - line.blackDiscs);
}

// Prints what the browser draws, in the order it draws it.
struct PrintingView : DatabaseView {
    void drawCurrentGame(const GameLine& line) override { printLine("current", line); }
    void drawListLine(int, const GameLine& line) override { printLine("listed", line); }
    void showStatistics(const DatabaseStats& s) override {
        std::printf("passing %d\n", s.games);
        // With no games there is nothing to take a percentage of, so the output stops at "passing
        // 0" and shownPercent is not called with a total of 0.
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
    // An empty name, whether --file was left out or given as "", selects K5THOR.DBA in the
    // context's directory.
    const std::string path = file.empty() ? (ctx.dir / "K5THOR.DBA").string() : file;
    std::vector<uint8_t> head;
    std::uint64_t size = 0;
    // Four bytes are enough for the two counts in the header. The size that comes back has to be
    // that of the whole file, since it is compared below with the space the games need.
    if (const ReadResult r = readFileStart(path, head, 4, size); !r || size == 0) {
        error = "cannot open the database " + path + ": " + (r ? "empty" : r.message());
        return false;
    }
    // The header begins with two 16-bit counts, games at offset 0 and players at offset 2. A file
    // of one to three bytes counts as having none of either, so that readU16 does not read past
    // the end of head.
    const int games = head.size() < 4 ? 0 : int(readU16(head, 0));
    const int players = head.size() < 4 ? 0 : int(readU16(head, 2));
    // The product is computed in 64 bits, as a 16-bit count allows up to 65535 games. The file may
    // be longer than this, but not shorter.
    const std::uint64_t needed = DB_GAME_OFFSET + std::uint64_t(games) * DB_GAME_SIZE;
    if (size < needed || players > DB_PLAYERS) {
        // When both checks fail the message speaks of the size only, because the same condition is
        // tested first again here.
        error = path + " is damaged: ";
        error += size < needed ? std::to_string(size) + " bytes, " + std::to_string(needed) +
                                     " needed for its " + std::to_string(games) + " games"
                               : std::to_string(players) + " players, the table holds " +
                                     std::to_string(DB_PLAYERS);
        return false;
    }
    // Only a return value of 1 counts as opened; any other becomes an error, even though the
    // header was sound.
    if (db.open(path.c_str()) == 1) return true;
    error = "cannot open the database " + path;
    return false;
}

// The browser's filters as db list and db export take them.
struct FilterOptions {
    // An empty string means that the option was not given. The file is no filter, but it is read
    // together with them because each command that filters also lets the user choose the database.
    std::string black, white, opening, file;
};

// The option at args[i] with its value, when it is a filter option; i moves past the value.
bool readFilterOption(const std::vector<std::string>& args, std::size_t& i, FilterOptions& o) {
    const std::string& a = args[i];
    std::string* field = a == "--black"     ? &o.black
                         : a == "--white"   ? &o.white
                         : a == "--opening" ? &o.opening
                         : a == "--file"    ? &o.file
                                            : nullptr;
    // False covers both an option that is not one of these and one without a value. In both cases
    // i is unchanged, so the caller can try its own options on the same argument.
    if (!field || i + 1 >= args.size()) return false;
    *field = args[++i];
    return true;
}

// The target the browser reads its filters from, as the program's game fills it.
struct FilterTarget {
    // target() hands out pointers into this object, to its name buffers among others, so the
    // object must stay alive and in place for as long as the BrowseTarget is in use. The commands
    // keep it in a unique_ptr until they return.
    ParsedPosition opening;
    DatabaseFilters filters;
    char blackName[20] = {}, whiteName[20] = {}, notes[32] = {};
    BrowseTarget target() {
        return {&(*opening.stack)[0], opening.moves, opening.index, blackName, whiteName, notes};
    }
};

// Turns the option strings into what the browser reads: a flag for each filter that was given, and
// the opening and names to compare with. It expects a fresh FilterTarget, whose buffers are still
// zero.
bool setUpFilters(const Context& ctx, const FilterOptions& o, FilterTarget& t, std::string& error) {
    // The value -1 marks an unused entry, so without --opening the move list reads as empty.
    t.opening.moves.fill(-1);
    // The flags stand in the order opening, black, white, which differs from the order of the
    // strings in FilterOptions.
    t.filters = {!o.opening.empty(), !o.black.empty(), !o.white.empty()};
    if (!o.opening.empty()) {
        if (!readPosition(ctx, o.opening, t.opening, error)) return false;
        // The standard start has 4 discs and so 60 empty squares. A position typed as a board with
        // 20 discs has 44 and is refused, since it has no moves from the start to compare with the
        // games.
        if ((*t.opening.stack)[0].emptyCount != 60) {
            error = "the opening must be a move transcript";
            return false;
        }
    }
    // The buffers hold 19 characters and the terminating zero; snprintf cuts a longer name to fit
    // instead of writing past the end.
    std::snprintf(t.blackName, sizeof t.blackName, "%s", o.black.c_str());
    std::snprintf(t.whiteName, sizeof t.whiteName, "%s", o.white.c_str());
    return true;
}

int listCommand(const Context& ctx, const std::vector<std::string>& args) {
    FilterOptions o;
    int from = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Each option of this command takes a value, so one test up front covers them all. It
        // makes args[++i] below valid, and a false from readFilterOption can then only mean that
        // the option is not a filter.
        if (i + 1 >= args.size()) return fail("'" + args[i] + "' needs a value");
        if (readFilterOption(args, i, o)) continue;
        const std::string& a = args[i];
        const std::string& v = args[++i];
        if (a == "--from") {
            try {
                // stoi throws both when the text has no number at its start and when the number
                // does not fit an int; the two cases share one message.
                from = std::stoi(v);
            } catch (...) {
                return fail("bad game number '" + v + "'");
            }
        } else
            return fail("usage: db list [--black NAME] [--white NAME] [--opening POS] [--from N]");
    }
    GameDatabase db;
    if (std::string error; !openDatabase(ctx, o.file, db, error)) return fail(error);
    auto chosen = std::make_unique<FilterTarget>();
    if (std::string error; !setUpFilters(ctx, o, *chosen, error)) return fail(error);
    // This check has to wait until the database is open, because the limit is its game count. The
    // value -1 stands for no --from and passes, also with an empty database, where every number
    // from 0 up is refused.
    if (from >= db.image().gameCount() || (from < 0 && from != -1))
        return fail("--from must be a game number below " + std::to_string(db.image().gameCount()));
    BrowseTarget target = chosen->target();
    PrintingView view;
    BrowseCommand command = BrowseCommand::FromFirst;
    // FromCurrent starts at the database's current game, so that game has to be set before browse
    // is called. Without --from the listing starts at the first game.
    if (from >= 0) {
        db.setCurrentGame(from);
        command = BrowseCommand::FromCurrent;
    }
    BookOpeningFilter bookFilter;
    // The output comes from here: browse calls back into the view, which prints each line as it
    // receives it.
    db.browse(command, chosen->filters, target, view, &bookFilter);
    return 0;
}

// Accepts a number only if stoi used up the whole string, so "12x" is refused, as is a negative
// number. After a false result out may already have changed ("-3" stores -3), so callers must not
// use it then.
bool parseGameNumber(const std::string& v, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(v, &used);
        return used == v.size() && out >= 0;
    } catch (...) {
        return false;
    }
}

// The numbers of the games that pass the browser's filters, one a line, from --from to --to.
int idsCommand(const Context& ctx, const std::vector<std::string>& args) {
    const char* usage =
        "usage: db ids [--black NAME] [--white NAME] [--opening POS] [--from N] [--to M]";
    FilterOptions o;
    // A negative upper bound means none. It cannot clash with user input, because parseGameNumber
    // refuses negative numbers.
    int from = 0, to = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (readFilterOption(args, i, o)) continue;
        if ((args[i] == "--from" || args[i] == "--to") && i + 1 < args.size()) {
            // One reference serves both options, so the number is checked and stored in the same
            // way for either bound.
            int& bound = args[i] == "--from" ? from : to;
            if (!parseGameNumber(args[i + 1], bound))
                return fail("bad game number '" + args[i + 1] + "'");
            ++i;
        } else {
            return fail(usage);
        }
    }
    GameDatabase db;
    if (std::string error; !openDatabase(ctx, o.file, db, error)) return fail(error);
    auto chosen = std::make_unique<FilterTarget>();
    if (std::string error; !setUpFilters(ctx, o, *chosen, error)) return fail(error);
    BookOpeningFilter bookFilter;
    // The bounds are applied after the filters and both are inclusive: --from 10 --to 12 can print
    // 10, 11 and 12. If nothing is left the output is empty and the command still succeeds, unlike
    // the export.
    for (int g : db.passingGames(chosen->filters, chosen->target(), &bookFilter))
        if (g >= from && (to < 0 || g <= to)) std::printf("%d\n", g);
    return 0;
}

// The summaries analyse-game --out left in a folder, by game, with the totals.
int summaryCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return fail("usage: db summary DIR");
    const std::filesystem::path dir = args[0];
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return fail(args[0] + " is not a directory");
    std::vector<GameSummary> rows;
    // The error_code forms keep the iteration from throwing. A failure to open the folder or to
    // advance in it ends the loop and is reported after it.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        int game = -1;
        char tail = 0;
        // The scan only extracts the number. Its last conversion must be the %c, because sscanf
        // does not report whether literal text after the final conversion matched. Comparing with
        // summaryName then drops names that merely begin the same way or write the number
        // differently.
        if (std::sscanf(name.c_str(), "game%d.su%c", &game, &tail) != 2 || tail != 'm' ||
            name != summaryName(game))
            continue;
        // Only a game whose listing is there: the summary is written first.
        if (!std::filesystem::exists(dir / listingName(game), ec)) continue;
        std::vector<uint8_t> bytes;
        std::uint64_t size = 0;
        std::optional<GameSummary> row;
        // At most 512 bytes are read, however large the file is. If the read fails, row stays
        // empty and the file gets the same note as one that does not parse.
        if (readFileStart(it->path(), bytes, 512, size)) {
            std::string line(bytes.begin(), bytes.end());
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
            row = parseSummary(line);
        }
        // The number inside the summary must agree with the one in the file name; otherwise a
        // renamed copy would be added to the totals a second time.
        if (row && row->game == game)
            rows.push_back(*row);
        else
            std::fprintf(stderr, "note: %s is no summary; left out\n", name.c_str());
    }
    // The table is printed only after this test, so a folder that could be read only in part gives
    // an error and no rows or totals.
    if (ec) return fail("cannot read " + args[0] + ": " + ec.message());
    // Directory order is unspecified, so the rows are sorted to make the output repeatable. Ties
    // cannot occur: each row's number matches its file name, and names are unique in a folder.
    std::sort(rows.begin(), rows.end(),
              [](const GameSummary& a, const GameSummary& b) { return a.game < b.game; });
    // Everything starts at 0, so a folder without summaries prints a line of zeros and is no
    // error.
    int moves = 0, blackMistakes = 0, whiteMistakes = 0, largest = 0;
    for (const GameSummary& r : rows) {
        std::printf("%s\n", formatSummary(r).c_str());
        moves += r.moves;
        blackMistakes += r.blackMistakes;
        whiteMistakes += r.whiteMistakes;
        largest = std::max(largest, r.largestLoss);
    }
    std::printf("games %zu | moves %d | mistakes %d %d | largest %d\n", rows.size(), moves,
                blackMistakes, whiteMistakes, largest);
    return 0;
}

// The date is in UTC, so it does not depend on the local time zone. The tm fields count years from
// 1900 and months from 0: tm_year 124 and tm_mon 0 become 2024 and 1.
WthorDate today() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

// Builds the whole export in memory, then checks the folder and the names in it, and only then
// writes. Failures found in the options, the database, the filters or the conversion therefore
// leave the folder as it was.
int exportCommand(const Context& ctx, const std::vector<std::string>& args) {
    const char* usage =
        "usage: db export [--black NAME] [--white NAME] [--opening POS] [--file K5THOR.DBA] "
        "-o DIR [--force]";
    FilterOptions o;
    std::string dir;
    bool force = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (readFilterOption(args, i, o)) continue;
        if (args[i] == "-o" && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == "--force")
            force = true;
        else
            return fail(usage);
    }
    if (dir.empty()) return fail(usage);
    GameDatabase db;
    if (std::string error; !openDatabase(ctx, o.file, db, error)) return fail(error);
    auto chosen = std::make_unique<FilterTarget>();
    if (std::string error; !setUpFilters(ctx, o, *chosen, error)) return fail(error);
    BookOpeningFilter bookFilter;
    // The list is kept, not just walked through, because it is tested for being empty and then
    // passed on to exportWthor.
    const std::vector<int> games = db.passingGames(chosen->filters, chosen->target(), &bookFilter);
    if (games.empty()) return fail("no game passes the filters; nothing written");
    const ExportResult r = exportWthor(db.image(), games, today());
    for (const std::string& note : r.notes) std::fprintf(stderr, "note: %s\n", note.c_str());
    if (!r.ok) return fail(r.error + "; nothing written");

    // These pointers refer to files inside r, so r must outlive them and its gameFiles must not
    // change. The order, players, tournaments, then games, is the order of writing and of the
    // names printed at the end.
    std::vector<const WthorFile*> files = {&r.players, &r.tournaments};
    for (const WthorFile& f : r.gameFiles) files.push_back(&f);
    std::error_code ec;
    // The folder has to exist already; it is not created here.
    if (!std::filesystem::is_directory(dir, ec)) return fail(dir + " is not a directory");
    // Refused before anything is written: an export never leaves half of itself beside files
    // it would not replace.
    if (!force)
        for (const WthorFile* f : files)
            if (std::filesystem::exists(std::filesystem::path(dir) / f->name, ec))
                return fail((std::filesystem::path(dir) / f->name).string() +
                            " exists; --force replaces it");
    // The first write that fails ends the command with its path and reason, and the files after it
    // are not tried.
    for (const WthorFile* f : files) {
        const std::filesystem::path path = std::filesystem::path(dir) / f->name;
        const WriteResult w = force ? replaceFile(path, f->bytes) : createFileOnce(path, f->bytes);
        if (!w) return fail("cannot write " + path.string() + ": " + w.message());
    }
    // Only the number of games is that of the export; the players and tournaments are counted over
    // the whole database, whatever the filters chose.
    std::printf("games %d players %d tournaments %d files", r.games, db.image().playerCount(),
                db.image().tournamentCount());
    for (const WthorFile* f : files) std::printf(" %s", f->name.c_str());
    std::printf("\n");
    return 0;
}

// Accepts either no arguments or exactly --file with a name, so "--file" alone gets the usage
// message.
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
    // The rest is everything after the subcommand. The test for an empty list keeps the start of
    // the range from moving past its end.
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    // The import and the summary get no context, because they work only on paths named in their
    // arguments.
    if (!args.empty() && args[0] == "import") return importCommand(rest);
    if (!args.empty() && args[0] == "list") return listCommand(ctx, rest);
    if (!args.empty() && args[0] == "stats") return statsCommand(ctx, rest);
    if (!args.empty() && args[0] == "export") return exportCommand(ctx, rest);
    if (!args.empty() && args[0] == "ids") return idsCommand(ctx, rest);
    if (!args.empty() && args[0] == "summary") return summaryCommand(rest);
    return fail("usage: db import|list|ids|stats|export|summary ...");
}

const CliCommand dbCmd(
    "db",
    "db import --players JOU --tournaments TRN WTB... -o K5THOR.DBA | "
    "db list [--black NAME] [--white NAME] [--opening POS] [--from N] | db stats | "
    "db export [filters as db list] -o DIR [--force] | "
    "db ids [filters as db list] [--from N] [--to M] | db summary DIR",
    dbCommand);

}  // namespace
}  // namespace kelpo::cli
