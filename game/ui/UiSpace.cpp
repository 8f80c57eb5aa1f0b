/*
 * Computes where interface elements lie in canvas units by walking up their parents. RectInCanvas
 * recurses to the canvas and adds each level's offset on the way back; CenterInCanvas and
 * AnchoredPositionFor build on it. Pixels become canvas units by dividing by the canvas's scale
 * factor. Nothing is cached, so each call reflects the transforms as they are at that moment.
 */
#include "game/ui/UiSpace.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

// The main camera's pixel size wins; the fixed sizes only serve when there is no camera.
engine::Vec2 ScreenSize(const engine::Canvas* canvas) {
    if (const engine::Camera* camera = engine::Camera::main())
        return engine::Vec2(camera->pixelWidth, camera->pixelHeight);
    return canvas ? canvas->referenceResolution : engine::Vec2(1080.f, 1920.f);
}

// Looks at the direct parent only: a plain Transform in between gives null, and callers then
// measure against the whole canvas.
const engine::RectTransform* ParentRect(const engine::RectTransform& rect) {
    const engine::Transform* parent = rect.transform().parent();
    return parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

const engine::Canvas* UiSpace::CanvasOf(const engine::RectTransform& rect) {
    for (const engine::Transform* t = &rect.transform(); t; t = t->parent()) {
        if (const auto* canvas = t->gameObject().GetComponent<engine::Canvas>())
            return canvas;
    }
    return nullptr;
}

UiSpace::Rect UiSpace::CanvasRect(const engine::Canvas* canvas) {
    const engine::Vec2 screen = ScreenSize(canvas);
    // At a scale of 0.5, a screen of 1080 x 1920 pixels is a canvas of 2160 x 3840 units.
    const float scale = canvas ? canvas->ScaleFactor(screen) : 1.f;
    return {engine::Vec2(0.f), screen / scale};
}

UiSpace::Rect UiSpace::RectInCanvas(const engine::RectTransform& rect) {
    // Ends the recursion: an element carrying a Canvas fills the screen whatever its own anchors
    // say.
    if (const auto* canvas = rect.gameObject().GetComponent<engine::Canvas>())
        return CanvasRect(canvas);
    const engine::RectTransform* parent = ParentRect(rect);
    const Rect outer = parent ? RectInCanvas(*parent) : CanvasRect(CanvasOf(rect));
    const engine::Vec2 size = outer.Size();
    Rect out;
    out.min = outer.min + rect.MinCornerIn(size);
    out.max = out.min + rect.SizeIn(size);
    return out;
}

engine::Vec2 UiSpace::CenterInCanvas(const engine::RectTransform& rect) {
    return RectInCanvas(rect).Center();
}

engine::Vec2 UiSpace::AnchoredPositionFor(const engine::RectTransform& rect,
                                          engine::Vec2 canvasPoint) {
    const engine::RectTransform* parent = ParentRect(rect);
    const Rect outer = parent ? RectInCanvas(*parent) : CanvasRect(CanvasOf(rect));
    const engine::Vec2 size = outer.Size();
    // Finds the pivot's resting point between the anchors as a fraction of the parent. With both
    // anchors at 0.5, a parent at (100, 200) sized 400 x 300 and the canvas point (350, 400), the
    // result is (350 - 100 - 200, 400 - 200 - 150) = (50, 50).
    const engine::Vec2 anchorPivot =
        rect.anchorMin + (rect.anchorMax - rect.anchorMin) * rect.pivot;
    return canvasPoint - outer.min - anchorPivot * size;
}

engine::Vec2 UiSpace::ScreenToCanvas(const engine::RectTransform& rect, engine::Vec2 screen) {
    const engine::Canvas* canvas = CanvasOf(rect);
    const float scale = canvas ? canvas->ScaleFactor(ScreenSize(canvas)) : 1.f;
    return screen / scale;
}
