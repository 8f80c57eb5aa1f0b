#pragma once

#include "engine/math/Vec.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
}  // namespace engine

// Where interface elements sit, without any drawing: every element has a frame (a matrix from
// its own units to the canvas root's units) and a rectangle in its own units, with its pivot at
// the origin.
//
// Screen canvases are laid out in canvas units: the window divided by the canvas scale (the
// reference resolution matched halfway between width and height, Canvas::ScaleFactor), so the
// game's own screen-to-canvas conversions agree with what is drawn. Anchors, pivot, anchored
// position and size come from the RectTransform; the transform's rotation and scale turn and
// grow the element about its pivot.
//
// World canvases are laid out in the units of the canvas object's transform. An element there
// also takes its transform's local position; one without a RectTransform is a 100 x 100 unit
// square about its origin, so a text or icon scaled by 0.01 is a metre wide, as authored.
struct UiLayout {
    struct Frame {
        engine::Mat4 toRoot{1.f};
        engine::Vec2 min{0.f}, max{0.f};  // own units, y up

        engine::Vec2 Size() const { return max - min; }
        engine::Vec2 Centre() const { return (min + max) * 0.5f; }
        // A point of the element's units in the canvas root's units.
        engine::Vec2 ToRoot(engine::Vec2 p) const;
    };

    // The side of the square an element without a RectTransform occupies in a world canvas.
    static constexpr float kDefaultWorldSize = 100.f;

    // The root of a canvas on a screen of `screen` pixels. `scale` receives the pixels per
    // canvas unit (1 for world canvases, whose root units are those of their transform).
    static Frame Root(const engine::Canvas& canvas, engine::Vec2 screen, float& scale);
    // A child element inside its parent's frame.
    static Frame Child(const Frame& parent, const engine::GameObject& child, bool world);
    // Where an off-screen indicator marks a point seen in clip space `clip` on a screen of
    // `screen` pixels: inside the screen less `margin` pixels on every side it is boxed where
    // it is; otherwise (behind the camera too) an arrow sits on that inner border, on the line
    // from the screen's centre towards the point, `angle` its direction in radians (0 right,
    // counter-clockwise on screen).
    struct Marker {
        bool onScreen = false;
        engine::Vec2 pixel{0.f};  // top-left origin
        float angle = 0.f;
    };
    static Marker PlaceMarker(engine::Vec4 clip, engine::Vec2 screen, float margin);
    // Whether an image paints anything: an image with no sprite left at the default white is
    // an empty slot (an icon not set), not a white box.
    static bool Paints(const engine::Image& image);
};
