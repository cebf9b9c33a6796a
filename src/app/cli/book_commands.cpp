// book and opening: the opening book file and the opening names.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/cli/cli.h"
#include "board/notation.h"
#include "board/position_helpers.h"
#include "book/book_compaction.h"
#include "book/book_edit.h"
#include "book/book_file.h"
#include "book/book_lookup.h"
#include "book/book_stats.h"
#include "book/opening_names.h"

namespace kelpo::cli {
namespace {

using Game = ParsedPosition;

// The book and the names follow games from the standard start, so POS is a transcript here.
bool parseGame(const Context& ctx, const std::string& text, Game& game, std::string& error) {
    // A position given as a board can be read without error and still be refused below, because
    // the book is reached by moves and a board alone does not tell them.
    if (!readPosition(ctx, text, game, error)) return false;
    if (game.fromStart) return true;
    error = "give the position as the moves played from the start, such as f5d6c3";
    return false;
}

// The names file as a data file: missing names nothing; anything else that cannot be read, or
// an empty file, is an error.
bool namesReadable(const std::filesystem::path& names, const ReadResult& r, std::string& error) {
    std::error_code ec;
    // If the size cannot be read, file_size returns the largest value of its type, which counts as
    // not empty here. Only a size of 0 is reported as an empty file.
    if (r.error == ReadError::Missing || (r.ok() && std::filesystem::file_size(names, ec) > 0))
        return true;
    error = names.string() + ": " + (r.ok() ? std::string("empty") : r.message());
    return false;
}

std::string busy(const std::filesystem::path& book) {
    return book.string() + " is being changed by another writer; nothing was done, try again";
}

// Looks the square up in the position's own list of empties, whose entries carry the legal flag
// beside the square number. An occupied square is not found and so is not legal.
bool isLegal(const Position& p, Square s) {
    for (int i = 0; i < p.emptyCount && i < 60; ++i)
        if ((p.empties[i] & SQUARE_MASK) == s) return (p.empties[i] & LEGAL_FLAG) != 0;
    return false;
}

bool parseScore(const std::string& text, int& score) {
    std::size_t used = 0;
    try {
        score = std::stoi(text, &used);
    } catch (...) {
        return false;
    }
    // stoi stops quietly at the first character that is no digit. For "12x" it gives 12 with used
    // at 2, and the length 3 shows that something was left over. Empty text throws and is refused
    // above.
    return used == text.size();
}

int bookCreate(const std::filesystem::path& book) {
    std::error_code ec;
    // An error while looking counts as not existing, and createBookFile then decides whether the
    // file can be made.
    if (std::filesystem::exists(book, ec))
        return fail(book.string() + " already exists; remove it to start a new book");
    if (!createBookFile(book)) return fail("cannot write " + book.string());
    return 0;
}

int bookShow(const Context& ctx, const std::filesystem::path& book, const std::string& pos) {
    Game game;
    std::string error;
    if (!parseGame(ctx, pos, game, error)) return fail(error);
    FileBookStore store(book, FileBookStore::Mode::Read);
    if (!store.isOpen()) return fail("cannot read " + book.string());
    if (store.recordCount() == 0) return fail(book.string() + " is empty");
    // The lookup stops quietly where a link leaves the records or a chain loops; an answer
    // here must not pass a damaged book off as one that knows no move.
    const BookWalk walk = walkBookPath(store, game.moves, game.index);
    // The answers are the moves stored after this position. They are checked against the walk
    // before anything is printed, so a damaged book gives an error and no partial list.
    const std::vector<BookAnswer> answers = bookAnswers(store, game.moves, game.index);
    BookNode last;
    // A complete chain of siblings ends with nextSibling 0. When the walk's index is not 0, an
    // empty list, a last node that cannot be read, or one that still names a sibling means that
    // the listing was cut short.
    if (walk.damaged ||
        (walk.index != 0 && (answers.empty() || !readBookNode(store, answers.back().index, last) ||
                             last.nextSibling != 0)))
        return fail(book.string() + " is damaged: a link leaves its records or a chain loops");
    // A stored move that cannot be played here is still listed, with a mark, so that the output
    // shows what the book holds.
    for (const BookAnswer& a : answers)
        std::printf("%s %d%s\n", squareName(a.square).c_str(), a.score,
                    isLegal(game.position(), a.square) ? "" : " illegal");
    return 0;
}

int bookAdd(const Context& ctx, const std::filesystem::path& book,
            const std::vector<std::string>& args) {
    // The subcommand itself is args[0], so three arguments mean no score and four mean that one
    // was typed.
    if (args.size() < 3 || args.size() > 4) return fail("usage: book add POS SQ [SCORE]");
    Game game;
    std::string error;
    if (!parseGame(ctx, args[1], game, error)) return fail(error);
    const Square s = parseSquare(args[2]);
    if (s < 0) return fail("bad square '" + args[2] + "'");
    // The legality test comes before the book is touched, so a wrong square leaves the file alone.
    if (!isLegal(game.position(), s)) return fail(squareName(s) + " is not a legal move here");
    int score = 0;
    if (args.size() == 4 &&
        (!parseScore(args[3], score) || score < SCORE_LOWER || score > SCORE_UPPER))
        return fail("a score is a whole number from -126 to 126");
    // The null pointer keeps "no score typed" apart from a typed 0. The object stands where
    // addBookMove takes a dialog, so the command can run without asking anyone.
    TypedScore dialog(args.size() == 4 ? &score : nullptr);
    const int added = addBookMove(book, game.moves, game.index, s, dialog);
    // Busy is tested first because it is also different from 1, and would otherwise be reported as
    // a damaged or full book.
    if (added == BOOK_BUSY) return fail(busy(book));
    if (added != 1)
        return fail("cannot add to " + book.string() +
                    " (damaged, full or not writable); the book is as it was");
    return 0;
}

int bookDelete(const Context& ctx, const std::filesystem::path& book,
               const std::vector<std::string>& args) {
    if (args.size() != 3) return fail("usage: book delete POS SQ");
    Game game;
    std::string error;
    if (!parseGame(ctx, args[1], game, error)) return fail(error);
    const Square s = parseSquare(args[2]);
    if (s < 0) return fail("bad square '" + args[2] + "'");
    // Unlike bookAdd there is no legality test, so an entry that bookShow marks as illegal can be
    // named here too. Success is 0 in this call, where addBookMove returns 1.
    const int deleted = deleteBookBranch(book, game.moves, game.index, s);
    if (deleted == BOOK_BUSY) return fail(busy(book));
    if (deleted != 0)
        return fail(squareName(s) + " is not a branch of the book that can be deleted");
    return 0;
}

int bookCompact(const std::filesystem::path& book) {
    const int result = compactBook(book);
    // Three kinds of result share one int: EBUSY for another writer, -1 for a book that cannot be
    // used, and any other nonzero value an errno code. The two special ones must be sorted out
    // before the value is turned into a system message.
    if (result == EBUSY) return fail(busy(book));
    if (result == -1) return fail(book.string() + " is missing or damaged; left as it was");
    if (result != 0)
        return fail("cannot write the compacted book: " + std::generic_category().message(result) +
                    "; the old book is kept");
    // Opened only after the compaction has succeeded, so the count printed is that of the new
    // file.
    FileBookStore store(book, FileBookStore::Mode::Read);
    std::printf("records %u\n", store.recordCount());
    return 0;
}

int bookDump(const std::filesystem::path& book) {
    FileBookStore store(book, FileBookStore::Mode::Read);
    if (!store.isOpen()) return fail("cannot read " + book.string());
    if (store.recordCount() == 0) return fail(book.string() + " is empty");
    // One line per record in file order: index, square, symmetry, score, next sibling, first
    // child. The links are printed as stored and not followed, so a damaged chain can be inspected
    // and cannot trap the loop.
    for (uint32_t i = 0; i < store.recordCount(); ++i) {
        BookNode n;
        if (!readBookNode(store, i, n)) break;
        std::printf("%u %s %d %d %u %u\n", i, squareName(n.move).c_str(), n.symmetry, n.score,
                    n.nextSibling, n.firstChild);
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(book, ec);
    // Bytes after the last whole record are reported by their number. A file of three records and
    // two more bytes prints "partial 2".
    if (!ec && size % BOOK_RECORD_SIZE != 0)
        std::printf("partial %u\n", unsigned(size % BOOK_RECORD_SIZE));
    return 0;
}

int bookStatsCommand(const std::filesystem::path& book) {
    FileBookStore store(book, FileBookStore::Mode::Read);
    if (!store.isOpen()) return fail("cannot read " + book.string());
    if (store.recordCount() == 0) return fail(book.string() + " is empty");
    const BookStats st = bookStats(store, BOOK_START_CUT_VALUE);
    std::printf("records %u\nnodes %u\ndepth %d\n", st.records, st.nodes, st.depth);
    // Entry 0 is left out, so the lines start at move 1. Both arrays are read with the same index
    // and must cover the same moves.
    for (std::size_t m = 1; m < st.nodesByMove.size(); ++m)
        std::printf("move %zu nodes %u playable %u\n", m, st.nodesByMove[m], st.playableByMove[m]);
    // The figures are printed before the damage is reported, so the user still gets them along
    // with the failing exit code.
    if (st.damaged) return fail(book.string() + " has links beyond its records");
    return 0;
}

int bookCommand(const Context& ctx, const std::vector<std::string>& all) {
    // The default lies in the data folder. A file given with --book replaces the whole path and is
    // not looked for in that folder; if the option is repeated, the last one counts.
    std::filesystem::path book = ctx.dir / BOOK_FILE_NAME;
    std::vector<std::string> args;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // What follows is copied unread, so even an argument spelled "--book" can be passed on. A
        // negative score such as -12 does not need this, since only the two exact words are
        // treated as options.
        if (all[i] == "--") {  // the end of the options
            args.insert(args.end(), all.begin() + std::ptrdiff_t(i) + 1, all.end());
            break;
        }
        if (all[i] == "--book") {
            if (i + 1 >= all.size()) return fail("--book needs a file");
            book = all[++i];
        } else {
            args.push_back(all[i]);
        }
    }
    if (args.empty()) return fail("usage: book create|show|add|delete|compact|dump|stats ...");
    const std::string& what = args[0];
    // The commands with a fixed shape are checked for their argument count here and fall through
    // to the usage line when it is wrong. add and delete check their own and give a shorter usage.
    if (what == "create" && args.size() == 1) return bookCreate(book);
    if (what == "show" && args.size() <= 2)
        return bookShow(ctx, book, args.size() > 1 ? args[1] : "");
    if (what == "add") return bookAdd(ctx, book, args);
    if (what == "delete") return bookDelete(ctx, book, args);
    if (what == "compact" && args.size() == 1) return bookCompact(book);
    if (what == "dump" && args.size() == 1) return bookDump(book);
    if (what == "stats" && args.size() == 1) return bookStatsCommand(book);
    return fail(
        "usage: book [--book FILE] create | show [POS] | add POS SQ [SCORE] | "
        "delete POS SQ | compact | dump | stats");
}

int openingCommand(const Context& ctx, const std::vector<std::string>& args) {
    const std::filesystem::path names = ctx.dir / OPENINGS_FILE_NAME;
    if (args.size() >= 2 && args[0] == "moves") {
        std::string name = args[1];
        // A name of several words may be typed without quotes; the words are joined again with one
        // space between them.
        for (std::size_t i = 2; i < args.size(); ++i) name += " " + args[i];
        MoveList moves;
        moves.fill(-2);  // stays so when no line matches
        std::string error;
        if (!namesReadable(names, loadOpeningMoves(names, name, moves), error)) return fail(error);
        if (moves[0] == -2) return fail("no opening named '" + name + "' in " + names.string());
        std::string line;
        // The first negative entry ends the line. The bound of 60 is the number of squares left
        // empty by the four starting discs.
        for (int i = 0; i < 60 && moves[i] >= 0; ++i) line += squareName(moves[i]);
        std::printf("%s\n", line.c_str());
        return 0;
    }
    if (args.size() != 1) return fail("usage: opening POS | opening moves NAME");
    Game game;
    std::string error;
    if (!parseGame(ctx, args[0], game, error)) return fail(error);
    OpeningTree tree;
    std::string name;
    // recogniseOpening fills the name while the arguments are being evaluated, so it is ready once
    // the check has passed.
    if (!namesReadable(names, recogniseOpening(names, game.moves, game.index, tree, name), error))
        return fail(error);
    // A position without a name prints nothing and still succeeds. A missing names file ends the
    // same way, as namesReadable accepts it.
    if (!name.empty()) std::printf("%s\n", name.c_str());
    return 0;
}

const CliCommand bookCmd("book",
                         "book [--book FILE] create | show [POS] | add POS SQ [SCORE] | "
                         "delete POS SQ | compact | dump | stats",
                         bookCommand);
const CliCommand openingCmd("opening", "opening POS | opening moves NAME   opening names",
                            openingCommand);

}  // namespace
}  // namespace kelpo::cli
