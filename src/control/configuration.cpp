/*
 * Turns the settings, clocks and game in play into a fixed byte image and back, and reads or
 * writes that image as a file. The image has no tags or lengths for its fields, so
 * encodeConfiguration and decodeConfiguration must go through the same fields in the same order
 * and widths. Decoding first takes in whatever the bytes hold, then checks the ranges, and last
 * lets checkGame repair the positions, which relies on a current index already in range.
 */
#include "control/configuration.h"

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "base/byte_fields.h"
#include "base/file_read.h"
#include "base/safe_file.h"
#include "board/position_helpers.h"
#include "control/parking_slot.h"

namespace kelpo {
namespace {

// The fields encodePosition writes add up to 16 + 6 + 60 + 4 = 86 bytes, and decodePosition reads
// at fixed offsets up to 85, so the struct must keep that size.
constexpr int POSITION_SIZE = int(sizeof(Position));
// The starting position and up to 60 moves, which is why currentIndex may reach 60.
constexpr int GAME_ENTRIES = 61;

bool oneOf(int v, std::initializer_list<int> allowed) {
    for (int a : allowed)
        if (v == a) return true;
    return false;
}

// Where the fallback is a plain literal the callers name int16_t, as T could not be deduced from
// both an int16_t field and an int.
template <class T>
void check(T& field, bool valid, T fallback) {
    if (!valid) field = fallback;
}

// The counts and the empty-square list agree with the discs, each empty square listed once.
bool countsAgree(const Position& p) {
    // Each board row takes two bytes, black's discs and then white's.
    int black = 0, white = 0;
    for (int r = 0; r < 8; ++r) {
        black += std::popcount(unsigned(p.rows[2 * r]));
        white += std::popcount(unsigned(p.rows[2 * r + 1]));
    }
    const int empty = 64 - black - white;
    // More than 60 empty squares would run past the end of empties, so this has to be settled
    // before the list is read.
    if (p.discCount[0] != black || p.discCount[1] != white || p.emptyCount != empty || empty > 60)
        return false;
    uint64_t seen = 0;
    for (int i = 0; i < empty; ++i) {
        const int s = p.empties[i] & SQUARE_MASK;
        // The order matters: s is known to be at most 63 before it is looked up or used as a
        // shift. As the list has exactly as many entries as there are empty squares, finding no
        // repeat and no occupied square proves that none is left out.
        if (s > 63 || squareContent(p, s) != EMPTY || ((seen >> s) & 1)) return false;
        seen |= uint64_t(1) << s;
    }
    return true;
}

bool isSound(const Position& p) {
    return rowsAreSound(p.rows) && (p.sideToMove == BLACK || p.sideToMove == WHITE);
}

void decodePosition(FieldReader& r, Position& p) {
    uint8_t image[POSITION_SIZE];
    // Going through a local image means that a position cut off by the end of the bytes leaves p
    // whole, not half overwritten.
    if (!r.raw(image, POSITION_SIZE)) return;
    std::memcpy(p.rows, image, 16);
    p.sideToMove = image[16];
    p.mobility[0] = image[17];
    p.mobility[1] = image[18];
    p.emptyCount = image[19];
    p.discCount[0] = image[20];
    p.discCount[1] = image[21];
    std::memcpy(p.empties, image + 22, 60);
    p.reserved = image[82];
    p.move = image[83];
    p.value = readI16(image, 84);
}

void encodePosition(FieldWriter& w, const Position& p) {
    w.raw(p.rows, 16);
    w.u8(p.sideToMove);
    w.u8(p.mobility[0]);
    w.u8(p.mobility[1]);
    w.u8(p.emptyCount);
    w.u8(p.discCount[0]);
    w.u8(p.discCount[1]);
    w.raw(p.empties, 60);
    w.u8(p.reserved);
    w.u8(p.move);
    w.i16(p.value);
}

// Entries 0 to currentIndex are the game itself, so one unsound entry there discards it all for a
// new game; the parked games are set aside and put back. Entries whose discs are sound but whose
// counts or empty list are wrong are rebuilt from the discs.
void checkGame(GameState& game) {
    const int current = game.currentIndex;
    for (int k = 0; k <= current; ++k) {
        if (!isSound(game.stack[k])) {
            const auto parking = game.parking;
            newGame(game);
            game.parking = parking;
            return;
        }
    }
    for (int k = 0; k < GAME_ENTRIES; ++k) {
        Position& p = game.stack[k];
        // Above the current entry lies search scratch; a damaged one is replaced, not trusted.
        if (k > current && !isSound(p)) p = game.stack[current];
        if (!countsAgree(p)) rebuildPosition(p);
    }
    for (int j = 0; j < MOVE_LIST_SIZE; ++j)
        check<int16_t>(game.moveList[j], game.moveList[j] >= -1 && game.moveList[j] <= 63, -1);
}

}  // namespace

std::array<uint8_t, CONFIG_SIZE> encodeConfiguration(const GameControl& c, const GameState& game,
                                                     const ClockTimes& clocks) {
    std::array<uint8_t, CONFIG_SIZE> out{};
    FieldWriter w{out};
    w.i16(c.playingLevel);
    w.i16(c.randomPlay);
    w.i16(c.configuredPort);
    w.i16(c.linkDivisor);
    w.i16(c.clockRunning);
    for (int32_t t : clocks.limit) w.i32(t);
    for (int32_t t : clocks.remaining) w.i32(t);
    w.i16(c.outputType);
    w.i16(game.currentIndex);
    for (int16_t v : {c.cursor.previousRow, c.cursor.previousColumn, c.cursor.row, c.cursor.column,
                      c.gameWindowFirst, c.gameWindowLast, c.gameLength})
        w.i16(v);
    for (int k = 0; k < GAME_ENTRIES; ++k) encodePosition(w, game.stack[k]);
    for (int j = 0; j < 60; ++j) w.i16(game.moveList[j]);
    for (const ParkingSlot& slot : game.parking) {
        // The slot is written straight into the image, past the writer, so w.at has to be moved on
        // by hand or the texts would overwrite it.
        encodeParkingSlot(
            slot, std::span<uint8_t, PARKING_SLOT_SIZE>(out.data() + w.at, PARKING_SLOT_SIZE));
        w.at += PARKING_SLOT_SIZE;
    }
    w.text(c.fileDirectory);
    w.text(c.notesText);
    w.text(c.blackName);
    w.text(c.whiteName);
    w.i16(c.bookCutValue);
    w.i16(c.showReplies);
    w.i16(c.soundEnabled);
    w.i16(c.interfaceLanguage);
    return out;
}

void decodeConfiguration(std::span<const uint8_t> bytes, GameControl& c, GameState& game,
                         ClockTimes& clocks) {
    const GameControl defaults;
    FieldReader r{bytes};
    r.i16(c.playingLevel);
    r.i16(c.randomPlay);
    r.i16(c.configuredPort);
    r.i16(c.linkDivisor);
    r.i16(c.clockRunning);
    // A limit also sets the time left; the times left follow.
    for (int i = 0; i < 2; ++i)
        if (r.i32(clocks.limit[i])) clocks.remaining[i] = clocks.limit[i];
    // If the bytes end before these, each clock whose limit was read starts with its full time.
    for (int i = 0; i < 2; ++i) r.i32(clocks.remaining[i]);
    r.i16(c.outputType);
    r.i16(game.currentIndex);
    for (int16_t* v : {&c.cursor.previousRow, &c.cursor.previousColumn, &c.cursor.row,
                       &c.cursor.column, &c.gameWindowFirst, &c.gameWindowLast, &c.gameLength})
        r.i16(*v);
    for (int k = 0; k < GAME_ENTRIES; ++k) decodePosition(r, game.stack[k]);
    for (int j = 0; j < 60; ++j) r.i16(game.moveList[j]);
    for (ParkingSlot& slot : game.parking) {
        if (r.at + PARKING_SLOT_SIZE > bytes.size()) {
            // Moving to the end keeps the bytes of a cut-off slot from being taken for the texts
            // and settings that follow.
            r.at = bytes.size();
            break;
        }
        slot = decodeParkingSlot(
            std::span<const uint8_t, PARKING_SLOT_SIZE>(bytes.data() + r.at, PARKING_SLOT_SIZE));
        r.at += PARKING_SLOT_SIZE;
    }
    r.text(c.fileDirectory);
    r.text(c.notesText);
    r.text(c.blackName);
    r.text(c.whiteName);
    r.i16(c.bookCutValue);
    r.i16(c.showReplies);
    r.i16(c.soundEnabled);
    r.i16(c.interfaceLanguage);

    // The checks run over every field, whether read or left as the caller had it, so an old value
    // out of range is replaced as well.
    check(c.playingLevel, c.playingLevel == 0 || (c.playingLevel >= 6 && c.playingLevel <= 15),
          defaults.playingLevel);
    check(c.randomPlay, c.randomPlay == 0 || c.randomPlay == 1, defaults.randomPlay);
    check(c.configuredPort, c.configuredPort == 1 || c.configuredPort == 2,
          defaults.configuredPort);
    check(c.linkDivisor, oneOf(c.linkDivisor, {384, 192, 96, 48, 24}), defaults.linkDivisor);
    check(c.clockRunning, c.clockRunning >= 0 && c.clockRunning <= 2, defaults.clockRunning);
    check(c.outputType, c.outputType >= 40 && c.outputType <= 48, defaults.outputType);
    // This has to precede checkGame, which uses the index to reach into the stack.
    check<int16_t>(game.currentIndex, game.currentIndex >= 0 && game.currentIndex <= 60, 0);
    for (int16_t* v :
         {&c.cursor.previousRow, &c.cursor.previousColumn, &c.cursor.row, &c.cursor.column})
        check<int16_t>(*v, *v >= 0 && *v <= 7, 0);
    for (int16_t* v : {&c.gameWindowFirst, &c.gameWindowLast, &c.gameLength})
        check<int16_t>(*v, *v >= 0 && *v <= 60, 0);
    check(c.showReplies, c.showReplies == 0 || c.showReplies == 1, defaults.showReplies);
    check(c.soundEnabled, c.soundEnabled == 0 || c.soundEnabled == 1, defaults.soundEnabled);
    check(c.interfaceLanguage, c.interfaceLanguage == 1 || c.interfaceLanguage == 2,
          defaults.interfaceLanguage);
    checkGame(game);
}

int readConfiguration(const char* fileName, GameControl& control, GameState& game,
                      ClockTimes& clocks) {
    // A folder, a device or an empty file under the name counts as no configuration at all.
    std::vector<uint8_t> bytes;
    std::uint64_t size = 0;
    if (!readFileStart(fileName, bytes, CONFIG_SIZE, size) || bytes.empty()) {
        return 0;
    }
    // A file shorter than the image still counts as read, and the fields past its end keep the
    // caller's values, so the records must be filled before the call. On a return of 0 they are
    // untouched.
    decodeConfiguration(bytes, control, game, clocks);
    return 1;
}

int writeConfiguration(const char* fileName, const GameControl& control, const GameState& game,
                       const ClockTimes& clocks) {
    // The image is complete in memory before the file is replaced.
    const auto image = encodeConfiguration(control, game, clocks);
    return replaceFile(fileName, image) ? 1 : 0;
}

}  // namespace kelpo
