/*
 * Works out the frame of each interface element from its parent's, and where an off-screen marker
 * goes. Root gives the canvas rectangle and, for a screen canvas, its scale; Child is then applied
 * down the hierarchy, multiplying each element's placement onto the parent's matrix, so parents
 * must be laid out first. Nothing is stored between calls: the caller carries the frames.
 */
#include "app/desktop/UiLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// Scale is applied first, then rotation, both about the origin of the element's own units.
Mat4 RotateScale(const engine::Transform& t) {
    return glm::mat4_cast(t.localRotation()) * glm::scale(Mat4(1.f), t.localScale());
}

}  // namespace

Vec2 UiLayout::Frame::ToRoot(Vec2 p) const {
    engine::Vec4 q = toRoot * engine::Vec4(p.x, p.y, 0.f, 1.f);
    return Vec2(q.x, q.y);
}

UiLayout::Frame UiLayout::Root(const engine::Canvas& canvas, Vec2 screen, float& scale) {
    Frame f;
    if (canvas.IsWorldSpace()) {
        scale = 1.f;
        Vec2 size(kDefaultWorldSize), pivot(0.5f);
        if (auto* rt = canvas.gameObject().GetComponent<engine::RectTransform>()) {
            size = rt->sizeDelta;
            pivot = rt->pivot;
        }
        // Puts the pivot at the origin: a 200 x 100 rectangle with pivot (0.5, 0) runs from (-100,
        // 0) to (100, 100).
        f.min = -pivot * size;
        f.max = (Vec2(1.f) - pivot) * size;
        return f;
    }
    scale = canvas.ScaleFactor(screen);
    // Also catches NaN; the division below needs a positive scale.
    if (!(scale > 0.f))
        scale = 1.f;
    f.min = Vec2(0.f);
    f.max = screen / scale;
    return f;
}

UiLayout::Frame UiLayout::Child(const Frame& parent, const engine::GameObject& child, bool world) {
    const engine::Transform& t = child.transform();
    Frame f;
    if (auto* rt = child.GetComponent<engine::RectTransform>()) {
        Vec2 parentSize = parent.Size();
        Vec2 size = rt->SizeIn(parentSize);
        // The pivot in the parent's units, where the element's own origin lands.
        Vec2 pivotPoint = parent.min + rt->MinCornerIn(parentSize) + rt->pivot * size;
        Mat4 place = glm::translate(Mat4(1.f), Vec3(pivotPoint, 0.f));
        if (world)
            place = glm::translate(place, t.localPosition());
        f.toRoot = parent.toRoot * place * RotateScale(t);
        f.min = -rt->pivot * size;
        f.max = (Vec2(1.f) - rt->pivot) * size;
        return f;
    }
    if (world) {
        f.toRoot = parent.toRoot * glm::translate(Mat4(1.f), t.localPosition()) * RotateScale(t);
        f.min = Vec2(-0.5f * kDefaultWorldSize);
        f.max = Vec2(0.5f * kDefaultWorldSize);
        return f;
    }
    // A plain object on a screen canvas covers its parent's rectangle.
    f.toRoot = parent.toRoot * RotateScale(t);
    f.min = parent.min;
    f.max = parent.max;
    return f;
}

bool UiLayout::Paints(const engine::Image& image) {
    if (image.color.a <= 0.f)
        return false;
    return image.HasSprite() || !(image.color == engine::Color{});
}

UiLayout::Marker UiLayout::PlaceMarker(Vec4 clip, Vec2 screen, float margin) {
    Marker out;
    const Vec2 centre = screen * 0.5f;
    // At least one pixel each way, so a margin wider than half the window cannot turn the border
    // inside out.
    const Vec2 half = glm::max(centre - Vec2(margin), Vec2(1.f));
    // The point's direction from the screen's centre, y down; behind the eye the projection
    // mirrors it, so it is turned back.
    Vec2 d(0.f, 1.f);
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec2 ndc(clip.x / w, clip.y / w);
    Vec2 offset(ndc.x * centre.x, -ndc.y * centre.y);
    if (clip.w > 0.f) {
        if (std::abs(offset.x) <= half.x && std::abs(offset.y) <= half.y) {
            out.onScreen = true;
            out.pixel = centre + offset;
            return out;
        }
        d = offset;
    } else {
        d = -offset;
    }
    if (glm::length(d) < 1e-6f)
        d = Vec2(0.f, 1.f);  // right behind: point down
    // Stretches or shortens the direction until it first meets a border. On 800 x 600 with a
    // margin of 50, an offset of (700, 100) gives k = 0.5 and the pixel (750, 350).
    float k = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f,
                       std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f);
    out.pixel = centre + d * k;
    out.angle = std::atan2(-d.y, d.x);
    return out;
}
