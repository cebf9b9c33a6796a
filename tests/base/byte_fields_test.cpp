/*
 * Checks the reading and writing of little-endian numbers and fixed-size text in byte buffers.
 * Single fields are tried at given offsets, then a writer and a reader pass through a record in
 * order. Throughout, a field that does not fit whole is neither written nor read.
 */
#include "base/byte_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/fixed_text.h"

namespace kelpo {
namespace {

TEST(ByteFields, LittleEndianAtOffsetsAndNothingPastTheEnd) {
    std::vector<uint8_t> b(7, 0);
    writeI16(b, 0, -2);
    writeU24(b, 2, 0xABCDEF);
    writeI16(b, 6, 0x1234);  // one byte short: not written
    EXPECT_EQ(b, (std::vector<uint8_t>{0xFE, 0xFF, 0xEF, 0xCD, 0xAB, 0, 0}));
    EXPECT_EQ(readI16(b, 0), -2);
    EXPECT_EQ(readU16(b, 0), 0xFFFE);
    EXPECT_EQ(readU24(b, 2), 0xABCDEFu);
    // The bytes from offset 1 are FF EF CD AB, lowest first.
    EXPECT_EQ(readI32(b, 1), int32_t(0xABCDEFFF));
    EXPECT_EQ(readU16(b, 6), 0);  // half a field
    EXPECT_EQ(readU32(b, 5), 0u);
    // Offset plus width would wrap round to a small number here, and the bounds check must still
    // refuse it.
    EXPECT_EQ(readU32(b, size_t(-1)), 0u);
}

TEST(ByteFields, RecordsReadAndWrittenInOrderStopAtTheEnd) {
    std::array<uint8_t, 9> record{};
    FieldWriter w{record};
    w.i16(-300);
    w.text(std::array<char, 4>{'a', 'b', 'c', 'd'});  // cut to 3 characters and its end
    w.u8(7);
    w.i32(5);  // no room: dropped
    // Seven bytes were used, yet the position is 9: a dropped field moves it to the end.
    EXPECT_EQ(w.at, record.size());
    EXPECT_EQ(record, (std::array<uint8_t, 9>{0xD4, 0xFE, 'a', 'b', 'c', 0, 7, 0, 0}));

    FieldReader r{std::span<const uint8_t>(record.data(), 7)};
    int16_t v = 0;
    std::array<char, 4> text{};
    uint8_t u = 0;
    int32_t rest = 99;
    EXPECT_TRUE(r.i16(v));
    EXPECT_TRUE(r.text(text));
    EXPECT_TRUE(r.u8(u));
    EXPECT_FALSE(r.i32(rest));
    EXPECT_EQ(v, -300);
    EXPECT_EQ(std::string(text.data()), "abc");
    EXPECT_EQ(u, 7);
    EXPECT_EQ(rest, 99);  // left as it was
}

TEST(FixedText, FieldsEndAtTheirTerminatorOrTheirSize) {
    // Filled with 'x' first, so that the later comparison shows the whole field being cleared and
    // not just its first byte.
    std::array<char, 5> field;
    field.fill('x');
    setText(field, "Rossi Mario");
    EXPECT_EQ(std::string(field.data()), "Ross");
    setText(field, nullptr);
    EXPECT_EQ(field, (std::array<char, 5>{}));
    const std::vector<uint8_t> bytes = {'A', 'B', 0, 'C', 'D', 'E', 'F'};
    EXPECT_EQ(fixedText(bytes, 0, 5), "AB");
    EXPECT_EQ(fixedText(bytes, 3, 3), "CDE");
    EXPECT_EQ(fixedText(bytes, 5, 10), "EF");
    EXPECT_EQ(fixedText(bytes, 9, 4), "");
}

}  // namespace
}  // namespace kelpo
