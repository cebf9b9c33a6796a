#include "screen/annotation_texts.h"

#include <cstdio>

#include "screen/text_pool.h"

namespace kelpo {

namespace {

// Formats one number (or glyph) with a pool format; the pool's texts are ours, not the user's.
std::string formatted(Text format, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, poolText(format), n);
    return buffer;
}

// Depths below ten are a digit; from ten on the font has a glyph per depth.
int depthGlyph(int depth) {
    return depth < 10 ? '0' + depth : 198 + depth;
}

}  // namespace

NoteTexts noteTexts(const SquareNote& note) {
    using Kind = SquareNote::Kind;
    NoteTexts t{poolText(Text::Blank), poolText(Text::Blank)};
    switch (note.kind) {
        case Kind::Blank:
            break;
        case Kind::Exact:
            t.mark = poolText(Text::ExactMark);
            t.value = formatted(Text::ValueFormat, note.value);
            break;
        case Kind::Depth:
            t.mark = formatted(Text::DepthMarkFormat, depthGlyph(note.depth));
            t.value = formatted(Text::ValueFormat, note.value);
            break;
        case Kind::Loss:
            t.value = poolText(Text::LossMark);
            break;
        case Kind::Win:
            t.value = poolText(Text::WinMark);
            break;
        case Kind::Draw:
            t.value = poolText(Text::DrawMark);
            break;
    }
    return t;
}

std::string boardReplyText(int reply) {
    if (reply == -1) return poolText(Text::Pass);
    if (reply < 0 || reply > 63) return poolText(Text::Blank);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, poolText(Text::ReplyFormat), 'a' + reply % 8,
                  '1' + reply / 8);
    return buffer;
}

std::string bookScoreText(int score) {
    return formatted(Text::BookScoreFormat, score);
}

}  // namespace kelpo
