#pragma once

#include "engine/math/Vec.h"

namespace engine {
class RectTransform;
class Canvas;
}  // namespace engine

// Points on the interface, in the units of the screen canvas (origin at its lower left), where
// layout happens: the rectangles follow from the RectTransforms up to the canvas.
class UiSpace {
public:
    struct Rect {
        engine::Vec2 min{0.f};
        engine::Vec2 max{0.f};
        engine::Vec2 Center() const { return (min + max) * 0.5f; }
        engine::Vec2 Size() const { return max - min; }
    };

    // The element's rectangle in its canvas (the canvas's own rectangle for the canvas).
    static Rect RectInCanvas(const engine::RectTransform& rect);
    // The centre of the element's rectangle.
    static engine::Vec2 CenterInCanvas(const engine::RectTransform& rect);
    // The anchored position that puts the element's pivot on a canvas point.
    static engine::Vec2 AnchoredPositionFor(const engine::RectTransform& rect,
                                            engine::Vec2 canvasPoint);
    // A point of the screen (pixels, as the main camera gives them) on the canvas the element
    // belongs to.
    static engine::Vec2 ScreenToCanvas(const engine::RectTransform& rect, engine::Vec2 screen);

private:
    static const engine::Canvas* CanvasOf(const engine::RectTransform& rect);
    static Rect CanvasRect(const engine::Canvas* canvas);
};
