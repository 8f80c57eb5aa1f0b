/*
 * Breaks a label's runs into pieces at newlines, measures them, and then places them line by line.
 * The first pass appends to `out.pieces` and the parallel `widths`, while each Line remembers its
 * range of pieces, total width and tallest size. Only when all lines are known can the second pass
 * centre or end-align the block and fill in each piece's position and the visible box.
 */
#include "app/desktop/TextLayout.h"

#include <algorithm>
#include <cfloat>

#include "engine/ui/Text.h"

namespace {

struct Line {
    size_t first, count;
    float width, height;
};

// Column and row of an alignment: 0 start, 1 middle, 2 end.
void Place(engine::Text::Alignment alignment, int& column, int& row) {
    using A = engine::Text::Alignment;
    // The nine alignments run row by row: 5 gives column 2 and row 1. The asserts below pin the
    // order this relies on.
    const int index = static_cast<int>(alignment);
    column = index % 3;
    row = index / 3;
    static_assert(static_cast<int>(A::UpperLeft) == 0 && static_cast<int>(A::MiddleCenter) == 4 &&
                  static_cast<int>(A::LowerRight) == 8);
}

}  // namespace

void TextLayout::Lay(const engine::Text& text, const std::vector<engine::TextRun>& runs,
                     float pixels, engine::Vec2 topLeft, engine::Vec2 bottomRight,
                     Measure measure, Result& out) {
    out.pieces.clear();
    out.min = out.max = engine::Vec2(0.f);
    static thread_local std::vector<Line> lines;
    static thread_local std::vector<float> widths;
    lines.clear();
    widths.clear();
    lines.push_back({0, 0, 0.f, text.fontSize * pixels});
    for (const auto& run : runs) {
        const float size = (run.size ? static_cast<float>(*run.size) : text.fontSize) * pixels;
        const engine::Color color = run.color.value_or(text.color);
        const char* p = run.text.data();
        const char* end = p + run.text.size();
        // `p` may equal `end` after a final newline; that pass adds no piece but leaves the new
        // line open for the next run to continue.
        while (p <= end) {
            const char* nl = std::find(p, end, '\n');
            if (nl > p) {
                const float w = measure(p, nl, size);
                out.pieces.push_back({p, nl, size, color, engine::Vec2(0.f)});
                widths.push_back(w);
                Line& line = lines.back();
                line.count++;
                line.width += w;
                line.height = std::max(line.height, size);
            }
            if (nl == end)
                break;
            lines.push_back({out.pieces.size(), 0, 0.f, size});
            p = nl + 1;
        }
    }
    float blockHeight = 0.f;
    for (const Line& line : lines)
        blockHeight += line.height * kLineSpacing;
    int column = 1, row = 1;
    Place(text.alignment, column, row);
    const float boxW = bottomRight.x - topLeft.x, boxH = bottomRight.y - topLeft.y;
    float y = topLeft.y + (boxH - blockHeight) * 0.5f * static_cast<float>(row);
    // Starts inverted, so when no piece is large enough to show the box stays inverted and `out`
    // keeps its zero box.
    engine::Vec2 lo(FLT_MAX), hi(-FLT_MAX);
    for (const Line& line : lines) {
        float x = topLeft.x + (boxW - line.width) * 0.5f * static_cast<float>(column);
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            // A 20 pixel piece on a 30 pixel line moves down by 8.
            Piece& piece = out.pieces[i];
            // Smaller pieces sit on the line's baseline.
            piece.at = engine::Vec2(x, y + (line.height - piece.size) * 0.8f);
            if (piece.size >= kMinPixels) {
                lo = glm::min(lo, piece.at);
                hi = glm::max(hi, piece.at + engine::Vec2(widths[i], piece.size));
            }
            x += widths[i];
        }
        y += line.height * kLineSpacing;
    }
    if (hi.x > lo.x && hi.y > lo.y) {
        out.min = lo;
        out.max = hi;
    }
}
