#pragma once

// Widths of text in the interface's font (DejaVu Sans), read from the font file the window
// draws with and measured as the window measures it (glyph advances, no kerning). Without the
// font file (or without stb_truetype) a glyph is taken as 0.6 of the size wide.
struct FontMetrics {
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The width in pixels of the UTF-8 text [begin, end) at `size` pixels (the line height).
    static float Width(const char* begin, const char* end, float size);
    // Whether the font file was read (the widths are exact).
    static bool Exact();
};
