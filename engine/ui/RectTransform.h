#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// Layout rectangle of an interface element, relative to its parent rectangle: anchors (as
// fractions of the parent), pivot (as a fraction of itself), the pivot's offset from the anchors
// and the size beyond the anchors' span.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.f, 0.f};
    Vec2 sizeDelta{100.f, 100.f};

    // The rectangle's size inside a parent of the given size.
    Vec2 SizeIn(const Vec2& parentSize) const;
    // Lower-left corner of the rectangle, relative to the parent's lower-left corner.
    Vec2 MinCornerIn(const Vec2& parentSize) const;
    void SetSizeWithCurrentAnchors(const Vec2& size, const Vec2& parentSize);
};

}  // namespace engine
