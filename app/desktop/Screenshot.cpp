/*
 * Reads the back buffer into one byte buffer, copies its rows in reverse order into a second and
 * encodes that as PNG. Both buffers are members, so repeated shots of one size reuse their memory.
 */
#include "app/desktop/Screenshot.h"

#include <cstring>

#include <stb/stb_image_write.h>

#include "app/desktop/GlApi.h"

bool Screenshot::Write(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "cannot write " + path + ": the window has no size";
        return false;
    }
    size_t row = static_cast<size_t>(width) * 3;
    pixels.resize(row * static_cast<size_t>(height));
    flipped.resize(pixels.size());
    // Rows must be packed without padding: under GL's default alignment of 4, a width of 5 would
    // give 16-byte rows where row holds 15.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadBuffer(GL_BACK);
    gl::ReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; PNG rows top to bottom.
    for (int y = 0; y < height; ++y) {
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    pixels.data() + static_cast<size_t>(height - 1 - y) * row, row);
    }
    if (!stbi_write_png(path.c_str(), width, height, 3, flipped.data(), static_cast<int>(row))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}
