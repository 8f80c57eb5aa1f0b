#pragma once

#include <vector>

#include "app/desktop/LookTable.h"
#include "engine/math/Vec.h"
#include "engine/ui/Image.h"

// The convex polygons an image is drawn with: the part of its rectangle that its fill shows,
// in the image's own units (y up), every corner with its place on the picture (u right, v down
// from the picture's top). No drawing here: UiRenderer maps the corners to the window and draws
// them with the look's texture.
struct SpriteMesh {
    struct Vertex {
        engine::Vec2 position, uv;
    };
    struct Polygon {
        int first = 0, count = 0;
    };
    // A Filled image's fill (none for a Simple one).
    struct Fill {
        bool on = false;
        engine::Image::FillMethod method = engine::Image::FillMethod::Radial360;
        float amount = 1.f;
        bool clockwise = true;
        static Fill Of(const engine::Image& image);
    };

    // The rectangle from `min` to `max` laid out for the look: a picture `aspect` times as wide
    // as high, fitted and centred when `preserveAspect`; a bar's ends kept round; a backdrop's
    // emblem (see EmblemRect). `grid` cuts the picture into that many cells a side, so that a
    // world canvas's perspective bends it smoothly (1 on screen).
    void Build(engine::Vec2 min, engine::Vec2 max, LookTable::Layout layout, float aspect,
               bool preserveAspect, const Fill& fill, int grid);
    // Where a backdrop's emblem sits in its rectangle: a square half the shorter side, its
    // centre a tenth of the height above the middle.
    static void EmblemRect(engine::Vec2 min, engine::Vec2 max, engine::Vec2& outMin,
                           engine::Vec2& outMax);
    // The area covered (own units squared).
    float Area() const;

    std::vector<Vertex> vertices;
    std::vector<Polygon> polygons;
};
