/*
 * Reads the image of a game archive held in memory and browses it under an opening filter and two
 * player filters. DatabaseImage turns record numbers into games and names; GameDatabase owns it
 * together with the current game, the numbers of the listed games and the last statistics. A
 * search command picks a start game, fixes the filters from the target, looks in a circle for a
 * passing game, loads it into the target and refills the list. The filters have to be fixed first,
 * because loading overwrites the names and moves they come from.
 */
#include "archive/game_database.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ascii_case.h"
#include "base/byte_fields.h"
#include "base/file_read.h"
#include "base/fixed_text.h"
#include "board/position_helpers.h"
#include "board/symmetry.h"

namespace kelpo {
namespace {

std::string_view bufferText(std::span<const char> buffer) {
    std::size_t n = 0;
    while (n < buffer.size() && buffer[n] != 0) ++n;
    return {buffer.data(), n};
}

// Points are counted in halves, two for a full score and one for a tie, so that the sums stay
// whole numbers.
void addToStats(DatabaseStats& stats, const DatabaseGame& game) {
    ++stats.games;
    if (game.result == 'N')
        stats.resultPoints += 2;
    else if (game.result != 'B')
        stats.resultPoints += 1;
    if (game.blackDiscs > 32)
        stats.discPoints += 2;
    else if (game.blackDiscs == 32)
        stats.discPoints += 1;
}

}  // namespace

Square databaseSquare(uint8_t b) {
    // Rows and columns run from 1 to 8, squares from 0 to 63: byte 56 is row 5, column 6, and 8 *
    // 5 + 6 - 9 = 37.
    const int row = b / 10, col = b % 10;
    if (row < 1 || row > 8 || col < 1 || col > 8) return -1;
    return 8 * row + col - 9;
}

DatabaseImage::DatabaseImage(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    const int n = readU16(bytes_, 0);
    const int p = readU16(bytes_, 2);
    // A cut-off record at the end does not count. The sizes are compared first because the
    // unsigned subtraction would wrap for an image shorter than the tables.
    const std::size_t room = bytes_.size() > std::size_t(DB_GAME_OFFSET)
                                 ? (bytes_.size() - DB_GAME_OFFSET) / DB_GAME_SIZE
                                 : 0;
    games_ = int(std::min<std::size_t>(std::size_t(n), room));
    players_ = std::min(p, DB_PLAYERS);
}

int DatabaseImage::tournamentCount() const {
    int t = 0;
    while (t < DB_TOURNAMENTS && byteAt(DB_TOURNAMENT_OFFSET + std::size_t(t) * DB_TOURNAMENT_SIZE))
        ++t;
    return t;
}

DatabaseGame DatabaseImage::game(int g) const {
    DatabaseGame game;
    if (g < 0 || g >= games_) return game;
    const std::size_t at = DB_GAME_OFFSET + std::size_t(g) * DB_GAME_SIZE;
    game.tournament = readI16(bytes_, at);
    game.blackDiscs = int8_t(byteAt(at + 2));
    game.result = char(byteAt(at + 3));
    game.black = readI16(bytes_, at + 4);
    game.white = readI16(bytes_, at + 6);
    for (int k = 0; k < 60; ++k) game.moves[k] = byteAt(at + 8 + k);
    return game;
}

std::string DatabaseImage::playerName(int index) const {
    if (index < 0 || index >= players_) return {};
    const std::size_t at = DB_PLAYER_OFFSET + std::size_t(index) * DB_PLAYER_SIZE;
    return fixedText(bytes_, at, DB_NAME_LENGTH);
}

std::string DatabaseImage::tournamentLine(int index) const {
    if (index < 0 || index >= DB_TOURNAMENTS) return {};
    const std::size_t at = DB_TOURNAMENT_OFFSET + std::size_t(index) * DB_TOURNAMENT_SIZE;
    std::string line = fixedText(bytes_, at + 25, 4);  // the year
    line += ' ';
    line += fixedText(bytes_, at, DB_TOURNAMENT_NAME);
    return line;
}

void SymmetryOpeningFilter::prepare(std::span<const int16_t> boardMoves) {
    // Moves beyond the 60 entries of target_ are dropped. The filter keeps its own copy, since
    // browse overwrites the board's moves while it is still asking.
    length_ = std::min(boardMoves.size(), target_.size());
    std::copy_n(boardMoves.begin(), length_, target_.begin());
}

bool SymmetryOpeningFilter::matches(std::span<const uint8_t> gameMoves) {
    if (gameMoves.size() < length_) return false;
    // One symmetry has to carry the whole sequence, so k starts over for each. With length_ 0 the
    // identity succeeds at once, and every game passes.
    for (int sym = int(Symmetry::Identity); sym <= int(Symmetry::AntiTranspose); ++sym) {
        std::size_t k = 0;
        while (k < length_ && target_[k] >= 0 && target_[k] < 64 &&
               databaseSquare(gameMoves[k]) == applySymmetry(sym, target_[k]))
            ++k;
        if (k == length_) return true;
    }
    return false;
}

ShownPercent shownPercent(int points, int games) {
    if (games <= 0) return {};
    // A game is worth 2 points, so 50 per point gives percent, and games / 2 rounds to the
    // nearest. For 7 points in 5 games, (350 + 2) / 5 = 70 for black.
    const int black = (points * 50 + games / 2) / games;
    // The side is chosen from the points, not from the rounded share: 99 points in 100 games round
    // to 50, yet are shown as 50 for white.
    if (points >= games) return {black, true};
    return {100 - black, false};
}

int GameDatabase::open(const char* fileName) {
    // Closing first means that a failed read leaves no database open, not the previous one.
    close();
    std::vector<uint8_t> bytes;
    // The largest file the header can describe: 65535 games after the tables. A folder, a
    // device or an empty file under the name is no database: as if there were none.
    constexpr std::size_t limit = DB_GAME_OFFSET + std::size_t(65535) * DB_GAME_SIZE;
    std::uint64_t size = 0;
    if (!readFileStart(fileName, bytes, limit, size) || bytes.empty()) return 0;
    open(std::move(bytes));
    return 1;
}

void GameDatabase::open(std::vector<uint8_t> bytes) {
    image_ = DatabaseImage(std::move(bytes));
    open_ = true;
    current_ = 0;
    // The old list belongs to the old image. With a count of 0, Next, NextPage and the listed
    // lines do nothing until a search has filled it again.
    shownCount_ = 0;
    stats_ = {};
}

void GameDatabase::close() {
    image_ = DatabaseImage();
    open_ = false;
    current_ = 0;
    shownCount_ = 0;
    stats_ = {};
}

GameLine GameDatabase::line(int g) const {
    const DatabaseGame game = image_.game(g);
    return {g, image_.tournamentLine(game.tournament), image_.playerName(game.black),
            image_.playerName(game.white), game.blackDiscs};
}

int GameDatabase::playerFilterValue(std::span<const char> name) const {
    std::string_view wanted = bufferText(name);
    if (wanted.size() > std::size_t(DB_NAME_LENGTH)) wanted = wanted.substr(0, DB_NAME_LENGTH);
    int value = 0;  // a name missing from the table matches no game
    // The loop runs to the end, so of equal names the last one counts. Adding 1 to the index keeps
    // 0 free for an unknown name and -1 for a filter that is off.
    for (int p = 0; p < image_.playerCount(); ++p)
        if (equalNoCase(image_.playerName(p), wanted)) value = p + 1;
    return value;
}

GameDatabase::ActiveFilters GameDatabase::prepareFilters(const DatabaseFilters& filters,
                                                         const BrowseTarget& target,
                                                         OpeningFilter* opening) {
    ActiveFilters a;
    a.opening = filters.opening ? (opening ? opening : &standIn_) : nullptr;
    // At most 30 moves, no more than the span holds and no fewer than 0: 45 moves played with room
    // for 60 give 30.
    a.compared = std::clamp(std::min(target.movesPlayed, 30), 0,
                            int(std::min<std::size_t>(target.moves.size(), 30)));
    if (a.opening)
        a.opening->prepare(std::span<const int16_t>(target.moves.data(), std::size_t(a.compared)));
    a.blackValue = filters.black ? playerFilterValue(target.blackName) : -1;
    a.whiteValue = filters.white ? playerFilterValue(target.whiteName) : -1;
    return a;
}

bool GameDatabase::passes(const DatabaseGame& game, const ActiveFilters& a) const {
    if (a.blackValue >= 0 && game.black + 1 != a.blackValue) return false;
    if (a.whiteValue >= 0 && game.white + 1 != a.whiteValue) return false;
    if (!a.opening) return true;
    // A byte that names no square reaches the filter as 0, which matches no move.
    std::array<uint8_t, 30> bytes{};
    for (int k = 0; k < a.compared; ++k)
        bytes[k] = databaseSquare(game.moves[k]) >= 0 ? game.moves[k] : 0;
    return a.opening->matches(std::span<const uint8_t>(bytes.data(), std::size_t(a.compared)));
}

std::vector<int> GameDatabase::passingGames(const DatabaseFilters& filters,
                                            const BrowseTarget& target, OpeningFilter* opening) {
    std::vector<int> out;
    if (!open_) return out;
    // This prepares the opening filter anew, but the current game, the list and the statistics
    // stay as they are.
    const ActiveFilters active = prepareFilters(filters, target, opening);
    for (int g = 0; g < image_.gameCount(); ++g)
        if (passes(image_.game(g), active)) out.push_back(g);
    return out;
}

int GameDatabase::browse(BrowseCommand command, const DatabaseFilters& filters,
                         BrowseTarget& target, DatabaseView& view, OpeningFilter* opening) {
    if (command == BrowseCommand::CloseDatabase) {
        close();
        return 0;
    }
    if (!open_) return 0;
    if (command == BrowseCommand::OpenDatabase) {
        view.showGameTotal(image_.gameCount());
        return 0;
    }
    const int n = image_.gameCount();
    int start = 0, step = 1, carryFrom = -1;
    switch (command) {
        case BrowseCommand::FromCurrent:
            start = current_;
            break;
        case BrowseCommand::FromFirst:
            start = 0;
            break;
        case BrowseCommand::Previous:
            // With no games this gives -1, as Last does; the range test after the switch catches
            // both.
            start = current_ == 0 ? n - 1 : current_ - 1;
            step = -1;
            break;
        case BrowseCommand::Next:
            if (shownCount_ < 2) return 0;
            start = shown_[1];
            carryFrom = 1;
            break;
        case BrowseCommand::NextPage:
            if (shownCount_ < DB_MAX_SHOWN) return 0;
            // The last line of the full page becomes the top of the next one, and nothing is
            // carried over.
            start = shown_[DB_MAX_SHOWN - 1];
            break;
        case BrowseCommand::Last:
            start = n - 1;
            step = -1;
            break;
        default: {
            const int line = int(command) - int(BrowseCommand::PickListed);
            if (line <= 0 || line > DB_MAX_SHOWN - 1 || line >= shownCount_) return 0;
            start = shown_[line];
            carryFrom = line;
            break;
        }
    }
    if (n <= 0 || start < 0 || start >= n) return 0;
    const bool counting =
        command == BrowseCommand::FromCurrent || command == BrowseCommand::FromFirst;
    view.clearList();

    // The player values are worked out now, because the loading below replaces the names in the
    // target while pass must go on testing against the old ones.
    const ActiveFilters active = prepareFilters(filters, target, opening);
    auto pass = [&](const DatabaseGame& game) { return passes(game, active); };

    int found = -1;
    // Visits a game at most once. Adding n keeps the remainder from going negative when stepping
    // back: from 0 with n = 5, (0 - 1 + 5) % 5 = 4.
    for (int i = 0, g = start; i < n; ++i, g = (g + step + n) % n) {
        if (pass(image_.game(g))) {
            found = g;
            break;
        }
    }
    // The current game, the stored list and the target stay as they were; only the counting
    // commands reset the statistics.
    if (found < 0) {
        if (counting) {
            stats_ = {};
            view.showStatistics(stats_);
        }
        return 0;
    }

    // append overwrites shown_ from the front, so the lines to carry over are read from a copy.
    const std::array<int, DB_MAX_SHOWN> oldShown = shown_;
    const int oldCount = shownCount_;
    current_ = found;
    shown_[0] = found;
    shownCount_ = 1;

    const DatabaseGame game = image_.game(found);
    setText(target.blackName, image_.playerName(game.black));
    setText(target.whiteName, image_.playerName(game.white));
    setText(target.notes, image_.tournamentLine(game.tournament));
    if (target.startPosition) {
        Position& p = *target.startPosition;
        setStartRows(p);
        p.value = 0;
        recountPosition(p);
        markLegalMoves(p, WHITE);
        p.sideToMove = BLACK;
        // Black comes last so that the marks left behind are those of the side to move.
        markLegalMoves(p, BLACK);
    }
    for (std::size_t k = 0; k < 60 && k < target.moves.size(); ++k)
        target.moves[k] = int16_t(databaseSquare(game.moves[k]));
    // Result and disc count are coded apart: 'N' with 40 discs gives 20 + 3 * 1 + 1 = 24, 'B' with
    // 20 discs gives 20 + 3 * 2 + 2 = 28.
    const int e = game.result == 'N' ? 1 : game.result == 'B' ? 2 : 0;
    const int v = game.blackDiscs > 32 ? 1 : game.blackDiscs < 32 ? 2 : 0;
    view.showResultPicture(20 + 3 * e + v);
    view.drawCurrentGame(line(found));

    auto append = [&](int g) {
        shown_[shownCount_] = g;
        view.drawListLine(shownCount_, line(g));
        ++shownCount_;
    };
    if (carryFrom >= 0)
        for (int i = carryFrom + 1; i < oldCount && shownCount_ < DB_MAX_SHOWN; ++i)
            append(oldShown[i]);
    // Goes on behind the last listed game and wraps at the end of the file. Reaching found closes
    // the circle, so the list stays short when few games pass.
    for (int g = (shown_[shownCount_ - 1] + 1) % n; shownCount_ < DB_MAX_SHOWN && g != found;
         g = (g + 1) % n)
        if (pass(image_.game(g))) append(g);

    if (counting) {
        // Every passing game once, the one found included.
        stats_ = {};
        for (int g = 0; g < n; ++g) {
            const DatabaseGame other = image_.game(g);
            if (pass(other)) addToStats(stats_, other);
        }
        view.showStatistics(stats_);
    }
    return 1;
}

}  // namespace kelpo
