#pragma once

#include <vector>

#include "engine/math/Vec.h"
#include "engine/ui/RichText.h"

namespace engine {
class Text;
}

// Where a label's glyphs go, as the window draws them: its runs split into lines, each line
// placed in the label's box by the alignment. The renderer draws the pieces; the widget list
// reports their box. Widths come from a measure of the font in use, so both agree.
struct TextLayout {
    // The width in pixels of [begin, end) at `size` pixels.
    using Measure = float (*)(const char* begin, const char* end, float size);

    struct Piece {
        const char* begin;
        const char* end;
        float size;  // pixels
        engine::Color color;
        engine::Vec2 at;  // top left, pixels
    };
    struct Result {
        std::vector<Piece> pieces;
        // The box of the glyphs that show (pixels, top left origin); empty when none does.
        engine::Vec2 min{0.f}, max{0.f};
        bool Empty() const { return !(max.x > min.x && max.y > min.y); }
    };

    // Pieces smaller than this many pixels are not drawn.
    static constexpr float kMinPixels = 3.f;
    // Lines are this many times their tallest piece apart.
    static constexpr float kLineSpacing = 1.1f;

    // Lays `runs` (the text's own runs, which must outlive the result) out in the box from
    // `topLeft` to `bottomRight` at `pixels` pixels per text unit. Reuses `out`'s storage.
    static void Lay(const engine::Text& text, const std::vector<engine::TextRun>& runs,
                    float pixels, engine::Vec2 topLeft, engine::Vec2 bottomRight,
                    Measure measure, Result& out);
};
