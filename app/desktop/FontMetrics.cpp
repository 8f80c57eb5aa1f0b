/*
 * Measures UTF-8 text by decoding it into code points and adding up what they contribute to the
 * line. With stb_truetype and the font file at hand, Width sums advances in font units and scales
 * the total once at the end; otherwise it counts code points. The font is loaded at the first call
 * that needs it and then shared, with its table of advances, by later calls.
 */
#include "app/desktop/FontMetrics.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#if HELIX_HAVE_STB_TRUETYPE
#include <stb/stb_truetype.h>
#endif

namespace {

// Decodes one UTF-8 code point and moves past it; a broken sequence reads as one '?'.
uint32_t NextCodePoint(const char*& p, const char* end) {
    const auto byte = [](char c) { return static_cast<unsigned char>(c); };
    const unsigned char first = byte(*p++);
    if (first < 0x80)
        return first;
    int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
    if (more < 0)
        return '?';
    // The mask strips the length bits of the lead byte: for 0xC3 0xA9 it keeps 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9.
    uint32_t code = first & (0x3F >> more);
    for (; more > 0; --more) {
        // The byte that breaks the sequence is not consumed, so it is decoded on its own next.
        if (p == end || (byte(*p) & 0xC0) != 0x80)
            return '?';
        code = (code << 6) | (byte(*p++) & 0x3F);
    }
    return code;
}

#if HELIX_HAVE_STB_TRUETYPE
struct Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
    // Advances of the first code points, in font units.
    std::vector<int> advances;

    Font() {
        std::ifstream in(FontMetrics::kFontPath, std::ios::binary);
        if (!in)
            return;
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The font info keeps pointing into data, so the buffer must stay unchanged as long as
        // info is used.
        if (data.empty() || !stbtt_InitFont(&info, data.data(), 0))
            return;
        ok = true;
        advances.resize(0x2200, -1);
    }
    int Advance(uint32_t code) {
        if (code < advances.size() && advances[code] >= 0)
            return advances[code];
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(code), &advance, &bearing);
        if (code < advances.size())
            advances[code] = advance;
        return advance;
    }
};

Font& TheFont() {
    static Font font;
    return font;
}
#endif

}  // namespace

bool FontMetrics::Exact() {
#if HELIX_HAVE_STB_TRUETYPE
    return TheFont().ok;
#else
    return false;
#endif
}

float FontMetrics::Width(const char* begin, const char* end, float size) {
#if HELIX_HAVE_STB_TRUETYPE
    Font& font = TheFont();
    if (font.ok) {
        long units = 0;
        for (const char* p = begin; p < end;)
            units += font.Advance(NextCodePoint(p, end));
        return static_cast<float>(units) * stbtt_ScaleForPixelHeight(&font.info, size);
    }
#endif
    int glyphs = 0;
    for (const char* p = begin; p < end; ++glyphs)
        NextCodePoint(p, end);
    return 0.6f * size * static_cast<float>(glyphs);
}
