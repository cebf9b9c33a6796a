#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/notation.h"
#include "board/tables.h"

namespace kelpo {
namespace {

// A transcript of 32 moves or more is as long as a board and must still read as moves.
TEST(Notation, LongTranscriptIsAGame) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    const std::string game =
        "f5d6c5f4e3c6e6f7d7e8f3f6f8c4e7g5c8d8h6c3g4h5g6h7c7d3g7b6a6b5a5h4h3h2g3b4a4e2f1c2f2d2b3d1"
        "e1g1b1h8g8a2a3a7b7a8b8c1h1g2b2a1";
    auto stack = std::make_unique<PositionStack>();
    int index = 0;
    MoveList moves;
    std::string error;
    ASSERT_TRUE(parsePosition(game, *stack, index, moves, error)) << error;
    EXPECT_EQ(index, 60);
    EXPECT_EQ(moves[59], 0);  // a1
    ASSERT_TRUE(parsePosition(game.substr(0, 64), *stack, index, moves, error)) << error;
    EXPECT_EQ(index, 32);
}

// One ParsedPosition serves text after text: each read starts afresh and says what it read.
TEST(Notation, ParsedPositionIsReadAgainAndAgain) {
    ASSERT_EQ(buildAllTables("/nonexistent"), 1);
    ParsedPosition pos;
    std::string error;
    ASSERT_TRUE(parsePosition(" f5d6c3 ", pos, error)) << error;
    EXPECT_TRUE(pos.fromStart);
    EXPECT_EQ(pos.index, 3);
    EXPECT_EQ(pos.moves[2], 18);  // c3
    EXPECT_EQ(pos.position().emptyCount, 57);
    const std::string board =
        std::string(27, '-') + "OX" + std::string(6, '-') + "XO" + std::string(27, '-') + " W";
    ASSERT_TRUE(parsePosition(board, pos, error)) << error;
    EXPECT_FALSE(pos.fromStart);
    EXPECT_EQ(pos.index, 0);
    EXPECT_EQ(pos.moves[0], -1);
    EXPECT_EQ(pos.position().sideToMove, WHITE);
    EXPECT_FALSE(parsePosition("f5f5", pos, error));
    EXPECT_NE(error.find("illegal move f5"), std::string::npos) << error;
}

}  // namespace
}  // namespace kelpo
