/*
 * Checks the byte image that holds the settings, the game with its parked games, and the clocks.
 * Encoding takes the control, game and clock objects and gives a fixed-size array; decoding fills
 * the same three from as many bytes as it is given. The tests either patch or cut an encoded image
 * in memory, or send it through a real file in a folder of their own. Targets are mostly set up
 * with newGame first, so that what decoding leaves alone or rejects shows as a new game. Comparing
 * re-encoded images is the usual test of equality.
 */
#include "control/configuration.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>

#include "base/child_process.h"
#include "board/position_helpers.h"
#include "control/parking_slot.h"
#include "game_fixture.h"

namespace kelpo {
namespace {

using ConfigurationTest = GameTest;

// Joins two bytes, low byte first, and reads them as signed: F4 FF gives -12. The offset is in
// bytes and must leave room for two.
int16_t at16(const std::array<uint8_t, CONFIG_SIZE>& b, int offset) {
    return int16_t(b[offset] | (b[offset + 1] << 8));
}

// The offsets are literal numbers on purpose: a moved field must fail here even if encoder and
// decoder still agree with each other.
TEST_F(ConfigurationTest, FieldsAtTheirOffsets) {
    control.playingLevel = 9;
    control.soundEnabled = 0;
    control.interfaceLanguage = 2;
    control.bookCutValue = -12;
    clocks.limit = {5460, 1092};
    clocks.remaining = {100, -3};
    setText(control.blackName, "Rossi");
    play("f5d6");
    game->currentIndex = 1;
    const auto b = encodeConfiguration(control, *game, clocks);
    EXPECT_EQ(at16(b, 0), 9);
    EXPECT_EQ(at16(b, 6642), 0);
    EXPECT_EQ(at16(b, 6644), 2);
    EXPECT_EQ(at16(b, 6638), -12);
    EXPECT_EQ(at16(b, 6), 192);
    EXPECT_EQ(at16(b, 14), 1092);
    EXPECT_EQ(at16(b, 22), -3);
    // The time left is stored in 32 bits, at offsets 22 to 25, so the top byte of -3 must be FF as
    // well.
    EXPECT_EQ(b[25], 0xFF);
    EXPECT_EQ(at16(b, 28), 1);
    EXPECT_EQ(at16(b, 5290), 37);       // moveList[0]: f5
    EXPECT_EQ(at16(b, 5292), 43);       // moveList[1]: d6
    // Stack entries are 86 bytes each from offset 44, with the side to move at byte 16 of an
    // entry, so entry 1 has it at 146.
    EXPECT_EQ(b[44 + 86 + 16], WHITE);  // entry 1: white to move
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[6598])), "Rossi");
}

// Sets values that differ from a new game's across the settings, clocks, stack and a parking slot,
// so that a field lost on the way to disk and back is noticed.
TEST_F(ConfigurationTest, WrittenAndReadBackEqual) {
    play(FULL_GAME);
    game->currentIndex = 23;
    control.playingLevel = 12;
    control.randomPlay = 1;
    control.configuredPort = 1;
    control.linkDivisor = 48;
    control.clockRunning = 2;
    control.outputType = 47;
    control.cursor = {1, 2, 3, 4};
    control.gameWindowFirst = 14;
    control.gameWindowLast = 23;
    control.gameLength = 60;
    control.showReplies = 0;
    setText(control.fileDirectory, "partite/");
    setText(control.notesText, "2022 British Nationals");
    setText(control.blackName, "Beck David");
    setText(control.whiteName, "Leader Imre");
    clocks.limit = {10920, 2184};
    clocks.remaining = {5000, 17};
    parkGame(game->parking[2], *game, control, clocks);
    game->stack[5].reserved = 0xAB;  // carried along untouched

    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("kelpo_config_" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process number would spoil the count of files
    // below.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / CONFIG_FILE_NAME).string();
    ASSERT_EQ(writeConfiguration(path.c_str(), control, *game, clocks), 1);
    EXPECT_EQ(std::filesystem::file_size(path), std::uintmax_t(CONFIG_SIZE));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);  // no temporary left beside it

    // The targets are built afresh, so values that match the originals can have come only from the
    // file.
    GameControl c2;
    auto g2 = std::make_unique<GameState>();
    newGame(*g2);
    ClockTimes k2;
    ASSERT_EQ(readConfiguration(path.c_str(), c2, *g2, k2), 1);
    // Equal images would not reveal a field that the encoder itself leaves out, hence the direct
    // comparisons that follow.
    EXPECT_EQ(encodeConfiguration(c2, *g2, k2), encodeConfiguration(control, *game, clocks));
    EXPECT_EQ(g2->parking[2], game->parking[2]);
    EXPECT_EQ(k2, clocks);
    EXPECT_EQ(g2->currentIndex, 23);
    EXPECT_EQ(g2->stack[5].reserved, 0xAB);
    std::filesystem::remove_all(dir);
}

TEST_F(ConfigurationTest, MissingAndUnwritableFiles) {
    EXPECT_EQ(readConfiguration("/nonexistent/K5Config.Dat", control, *game, clocks), 0);
    EXPECT_EQ(writeConfiguration("/nonexistent/K5Config.Dat", control, *game, clocks), 0);
}

// Cuts one image at chosen lengths. With 14 bytes the first limit, 2184, is read and also becomes
// that side's time left, while the other side keeps 5460. With 22 bytes the first time left is
// read as 1, and the second follows its own limit, 3276.
TEST_F(ConfigurationTest, ShortFileKeepsTheFieldsItDoesNotReach) {
    control.playingLevel = 9;
    control.soundEnabled = 0;
    clocks.limit = {2184, 3276};
    clocks.remaining = {1, 2};
    play("f5d6c3");
    const auto full = encodeConfiguration(control, *game, clocks);
    const struct {
        std::size_t size;
        int level;
        int32_t limit0, left0, left1;
        int current;
    } cases[] = {
        {0, 0, 5460, 5460, 5460, 0},
        {1, 0, 5460, 5460, 5460, 0},  // half a field is not read
        {2, 9, 5460, 5460, 5460, 0},
        {14, 9, 2184, 2184, 5460, 0},  // a limit sets the time left
                                       // with it
        {22, 9, 2184, 1, 3276, 0},
        {30, 9, 2184, 1, 2, 3},
        {6642, 9, 2184, 1, 2, 3},
    };
    for (const auto& c : cases) {
        GameControl c2;
        auto g2 = std::make_unique<GameState>();
        newGame(*g2);
        ClockTimes k2;
        // The span covers just the first c.size bytes of the full image, as if the file had ended
        // there.
        decodeConfiguration(std::span(full.data(), c.size), c2, *g2, k2);
        EXPECT_EQ(c2.playingLevel, c.level) << c.size;
        EXPECT_EQ(k2.limit[0], c.limit0) << c.size;
        EXPECT_EQ(k2.remaining[0], c.left0) << c.size;
        EXPECT_EQ(k2.remaining[1], c.left1) << c.size;
        EXPECT_EQ(g2->currentIndex, c.current) << c.size;
        EXPECT_EQ(c2.soundEnabled, 1) << c.size;  // offset 6642 not reached
        // Whatever was reached, the current entry is a sound position.
        const Position& p = g2->stack[g2->currentIndex];
        // The 30-byte case is the hard one: index 3 is read, but the stack starts at byte 44, so
        // entry 3 must be usable without having been stored.
        EXPECT_TRUE(p.sideToMove == BLACK || p.sideToMove == WHITE) << c.size;
        EXPECT_LE(p.emptyCount, 60) << c.size;
    }
}

// Spoils one field at a time in an image of the defaults. Getting the same image back shows both
// that the bad value was replaced and that its neighbours were not disturbed.
TEST_F(ConfigurationTest, ValuesOutOfRangeFallBackToDefaults) {
    const auto base = encodeConfiguration(control, *game, clocks);
    // Accepted values need not form one range: offset 0 refuses 5, though 0, 9 and 12 are read
    // back from it in other tests.
    const struct {
        int offset;
        int16_t value;
    } cases[] = {
        {0, 5},     {0, 16},   {2, 2},     {4, 3},    {6, 100},  {8, 3},   {26, 39},
        {26, 49},   {28, 61},  {28, -1},   {30, 8},   {36, -1},  {38, 61}, {5290, 64},
        {5290, -2}, {6640, 2}, {6642, -1}, {6644, 3}, {6644, 0},
    };
    for (const auto& c : cases) {
        auto bytes = base;
        // The value is split low byte first, as at16 joins it: -2 becomes FE FF.
        bytes[c.offset] = uint8_t(c.value);
        bytes[c.offset + 1] = uint8_t(uint16_t(c.value) >> 8);
        GameControl c2;
        auto g2 = std::make_unique<GameState>();
        newGame(*g2);
        ClockTimes k2;
        decodeConfiguration(bytes, c2, *g2, k2);
        EXPECT_EQ(encodeConfiguration(c2, *g2, k2), base) << "offset " << c.offset;
    }
}

// Five moves are played but the game stands at entry 3, so entries 0 to 3 belong to the game and
// entries 4 and 5 lie above it. Damage is treated differently on the two sides of that border.
TEST_F(ConfigurationTest, DamagedPositions) {
    play("f5d6c3d3c4");
    game->currentIndex = 3;
    const auto base = encodeConfiguration(control, *game, clocks);
    auto decode = [&](const std::array<uint8_t, CONFIG_SIZE>& bytes) {
        auto g2 = std::make_unique<GameState>();
        newGame(*g2);
        GameControl c2;
        ClockTimes k2;
        decodeConfiguration(bytes, c2, *g2, k2);
        return g2;
    };
    // Entry 2 starts at byte 216 and entry 5 at byte 474.
    const int entry2 = 44 + 2 * 86, entry5 = 44 + 5 * 86;

    // A square of both colours in the game: the game is lost, the new game stands.
    auto bytes = base;
    // A board row takes two bytes, two bits a square, so FF FF gives the eight squares of the
    // first row both colours.
    bytes[entry2] = 0xFF;
    bytes[entry2 + 1] = 0xFF;
    auto g = decode(bytes);
    EXPECT_EQ(g->currentIndex, 0);
    EXPECT_EQ(g->moveList[0], -1);
    EXPECT_EQ(g->stack[0].emptyCount, 60);

    // The same above the current entry: scratch, replaced by the current position.
    bytes = base;
    bytes[entry5 + 16] = 7;  // side to move
    g = decode(bytes);
    EXPECT_EQ(g->currentIndex, 3);
    EXPECT_EQ(std::memcmp(&g->stack[5], &g->stack[3], sizeof(Position)), 0);
    // The move list survives the repair: the fifth move, c4, is square 26 and can still be
    // replayed.
    EXPECT_EQ(g->moveList[4], 26);

    // Counts and lists that disagree with the discs are recounted.
    bytes = base;
    bytes[entry2 + 19] = 200;   // empty count
    bytes[entry2 + 22] = 0x7F;  // a listed square off the board
    g = decode(bytes);
    // Two moves after the start there are 6 discs, which leaves 58 empty squares, not the 200
    // written above.
    EXPECT_EQ(g->stack[2].emptyCount, 58);
    for (int i = 0; i < 58; ++i) EXPECT_LT(g->stack[2].empties[i] & SQUARE_MASK, 64);
    EXPECT_EQ(g->stack[2].mobility[BLACK - 1], game->stack[2].mobility[BLACK - 1]);

    // Texts without a terminator are cut, never read past their field.
    bytes = base;
    // Fills the whole 20-byte name field. The last byte has to give way to the terminator, which
    // leaves 19 letters.
    std::fill(bytes.begin() + 6598, bytes.begin() + 6618, uint8_t('A'));
    GameControl c2;
    auto g2 = std::make_unique<GameState>();
    ClockTimes k2;
    decodeConfiguration(bytes, c2, *g2, k2);
    EXPECT_EQ(std::string(c2.blackName.data()), std::string(19, 'A'));
}

// A configuration write killed at any moment leaves the old file or the new one.
TEST_F(ConfigurationTest, AKilledWriteLeavesTheOldFileOrTheNew) {
    // A folder of this process's own: other test runs may be at work in the same place.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("kelpo_killed_config_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / CONFIG_FILE_NAME).string();
    play("f5d6c3");
    const auto first = encodeConfiguration(control, *game, clocks);
    control.playingLevel = 15;
    play(FULL_GAME);
    const auto second = encodeConfiguration(control, *game, clocks);
    ASSERT_NE(first, second);
    // The buffer is one byte longer than an image, so a file that is too long differs in size
    // instead of looking right. A missing file gives an empty vector, which matches neither image.
    auto bytesOf = [&] {
        std::vector<uint8_t> b(CONFIG_SIZE + 1);
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return std::vector<uint8_t>{};
        b.resize(std::fread(b.data(), 1, b.size(), f));
        std::fclose(f);
        return b;
    };
    const std::vector<uint8_t> a(first.begin(), first.end()), b(second.begin(), second.end());
    // The fixed seed repeats the same delays on each run, though where in the write the kill lands
    // still depends on the system.
    std::mt19937 random(777);
    // Each trial first puts the old image back with a complete write; otherwise a new image left
    // by the previous trial would hide a failure.
    for (int trial = 0; trial < 20; ++trial) {
        control.playingLevel = 0;
        play("f5d6c3");
        ASSERT_EQ(writeConfiguration(path.c_str(), control, *game, clocks), 1);
        control.playingLevel = 15;
        play(FULL_GAME);
        // The child writes the new settings over and over until it is killed.
        test::killDuring(
            [&] {
                for (;;) writeConfiguration(path.c_str(), control, *game, clocks);
            },
            long(random() % 3000));
        const std::vector<uint8_t> left = bytesOf();
        ASSERT_TRUE(left == a || left == b) << "trial " << trial << ": " << left.size();
    }
    // A killed writer cannot tidy up after itself, so the folder is counted after one more
    // complete write.
    ASSERT_EQ(writeConfiguration(path.c_str(), control, *game, clocks), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);  // the temporaries of the killed writes are gone
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelpo
