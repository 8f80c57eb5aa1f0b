#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "app/desktop/LookTable.h"

// The GL textures of the sprites' looks: each picture is painted (IconPainter) and uploaded
// with its mipmaps the first time an image shows it, then kept. Needs the GL context.
class IconTextures {
public:
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
    };
    IconTextures() = default;
    ~IconTextures();
    IconTextures(const IconTextures&) = delete;
    IconTextures& operator=(const IconTextures&) = delete;

    // The look of a sprite name and its texture. A name without a look gets the placeholder's,
    // and one warning in the log the first time it is seen.
    const Texture& For(std::string_view sprite, LookTable::Sprite& look);
    // Paints the next look of the table not painted yet, if any: called once a frame, it has
    // every picture ready before the interface first shows it (a few milliseconds each).
    void PaintNext();
    // Frees the textures (while the context is current).
    void Release();

private:
    const Texture& Paint(const LookTable::Sprite& look);

    std::map<std::pair<icons::Painter, int>, Texture> textures;
    std::set<std::string, std::less<>> unknown;
    size_t warmed = 0;  // looks of the table PaintNext has seen
};
