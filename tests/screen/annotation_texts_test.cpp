/*
 * Checks the exact bytes of the texts for a square's note, its reply and its book score, including
 * the codes above 0x7F.
 */
#include "screen/annotation_texts.h"

#include <gtest/gtest.h>

namespace kelpo {
namespace {

// Only the Depth notes show their second field: 7 appears as a digit, 12 as the single byte D2.
TEST(AnnotationTexts, EachKindOfNoteShowsItsMarkAndValue) {
    using Kind = SquareNote::Kind;
    struct Case {
        SquareNote note;
        std::string mark, value;
    } cases[] = {
        {{Kind::Blank, 0, 0, -2}, " ", " "},
        {{Kind::Exact, 0, 12, 5}, "\xB8", "+12"},
        {{Kind::Exact, 0, 0, 5}, "\xB8", "+0"},
        {{Kind::Depth, 7, -3, 5}, "7\xF8", "-3"},
        {{Kind::Depth, 12, 40, 5}, "\xD2\xF8", "+40"},
        {{Kind::Loss, 0, 0, 5}, " ", "perde\x89"},
        {{Kind::Win, 0, 0, -2}, " ", "vince\x89"},
        {{Kind::Draw, 0, 0, -1}, " ", "pari\x89\x89"},
    };
    for (const auto& c : cases) {
        const NoteTexts t = noteTexts(c.note);
        EXPECT_EQ(t.mark, c.mark);
        EXPECT_EQ(t.value, c.value);
    }
}

TEST(AnnotationTexts, RepliesAndBookScores) {
    EXPECT_EQ(boardReplyText(-1), "pass");
    EXPECT_EQ(boardReplyText(-2), " ");
    // Square 37 is 4 * 8 + 5, which is row 5 and column f. The literal is split because the f
    // would otherwise be read as another hex digit of \x89.
    EXPECT_EQ(boardReplyText(37),
              "\xDF\x89\x89"
              "f5\x89\x89");
    EXPECT_EQ(bookScoreText(0), "\xC0\x89  +0");
    EXPECT_EQ(bookScoreText(-128), "\xC0\x89-128");
}

}  // namespace
}  // namespace kelpo
