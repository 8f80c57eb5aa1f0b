#pragma once

#include <string_view>

#include "engine/math/Vec.h"

// The named looks the renderer knows: materials of world shapes (MeshRenderer::material) and
// sprites of interface images (Image::sprite). To add a look, add a row to the tables at the
// top of LookTable.cpp; an unknown name keeps the plain colour, so content may name looks
// before they exist here.
struct LookTable {
    struct Material {
        engine::Color color;
        float emission = 0.f;  // 0 lit, 1 the colour as it is
    };
    enum class Shape { Rect, Round, Ring, RoundedRect };
    struct Sprite {
        Shape shape = Shape::Rect;
        engine::Color tint;  // multiplies the image's colour
        // The tint only stands in for an image left white: a coloured one keeps its colour.
        bool tintsWhiteOnly = false;
    };

    // The look of a material name on a shape of colour `base`. Besides the table: "Red" paints
    // the shape red and "Dead" greys out its colour (the looks of enemies and of dead bodies);
    // "<Kind>/Level<N>" is the kind's look, brighter with every level above 1.
    static Material MaterialLook(std::string_view name, engine::Color base);
    // The look of a sprite name (icons are round and tinted; names holding "circle", "round" or
    // "joystick" are round, "ring" a ring; anything else a rectangle).
    static Sprite SpriteLook(std::string_view name);
    // The colour an image of that sprite and colour is painted in.
    static engine::Color ImageColor(std::string_view sprite, engine::Color color);
};
