#pragma once

#include <string_view>
#include <vector>

#include "app/desktop/IconPainter.h"
#include "engine/math/Vec.h"

// The named looks the renderer knows: materials of world shapes (MeshRenderer::material) and
// sprites of interface images (Image::sprite). To add a look, add a row to the tables at the
// top of LookTable.cpp (a sprite's row names the painter in IconPainter.h that draws it). An
// unknown material keeps the plain colour; an unknown sprite is drawn as a neutral placeholder,
// and the tests fail for any sprite name in content that has no row here.
struct LookTable {
    struct Material {
        engine::Color color;
        float emission = 0.f;  // 0 lit, 1 the colour as it is
    };
    // How a sprite's picture is laid on its image's rectangle.
    enum class Layout {
        Icon,      // scaled into the rectangle (fitted, centred, when the image keeps its aspect)
        Sliced,    // a bar: its round ends keep their shape, its middle stretches
        Backdrop,  // a full-screen art: a gradient of the image's colour, the picture over it
        Preview,   // no picture: the 3D preview stage's texture (UiRenderer::kPreviewSprite)
        Rounded,   // no picture: a panel's card, a rectangle with rounded corners in its colour
    };
    struct Sprite {
        bool known = false;  // the name has a row in the table
        Layout layout = Layout::Icon;
        icons::Painter paint = nullptr;
        int pixels = 256;  // the texture's height; its width is pixels * aspect
        int aspect = 1;
        // Multiplies the image's colour. Icons are painted in their own colours (money gold,
        // DNA purple, XP cyan) and keep them under a white image; looks painted in white and
        // greys (rings, bars, the star, the hand, the joystick) take the image's colour.
        engine::Color tint;
        // The tint only stands in for an image left white: a coloured one keeps its colour.
        bool tintsWhiteOnly = false;
    };

    // The look of a material name on a shape of colour `base`. Besides the table: "Red" paints
    // the shape red and "Dead" greys out its colour (the looks of enemies and of dead bodies);
    // "<Kind>/Level<N>" is the kind's look, brighter with every level above 1.
    static Material MaterialLook(std::string_view name, engine::Color base);
    // The look of a sprite name; an unknown one is the placeholder, not `known`.
    static Sprite SpriteLook(std::string_view name);
    static bool HasLook(std::string_view sprite) { return SpriteLook(sprite).known; }
    // Every sprite name of the table.
    static const std::vector<std::string_view>& SpriteNames();
    // What an image whose sprite has no look shows: a neutral grey tile.
    static Sprite Placeholder();
    // The colour an image of that sprite and colour is painted in.
    static engine::Color ImageColor(std::string_view sprite, engine::Color color);
};
