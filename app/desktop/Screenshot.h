#pragma once

#include <string>
#include <vector>

// Writes what was drawn into the back buffer as a PNG (read before the buffers are swapped).
class Screenshot {
public:
    // Returns false with a message naming the file when it cannot be written.
    bool Write(const std::string& path, int width, int height, std::string& error);

private:
    std::vector<unsigned char> pixels, flipped;
};
