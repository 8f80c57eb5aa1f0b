#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Arrange() {
    const auto* own = gameObject().GetComponent<RectTransform>();
    if (!own)
        return;
    // The children's sizes depend on this rectangle only through their anchors' span; the
    // group's own size stands in for it (a child's SizeIn needs a parent size).
    const Vec2 size = own->sizeDelta;
    const int axis = direction == Direction::Vertical ? 1 : 0;
    float total = 0.f;
    int count = 0;
    for (Transform* child : transform().Children()) {
        const GameObject& object = child->gameObject();
        if (!object.activeSelf())
            continue;
        if (const auto* rect = object.GetComponent<RectTransform>()) {
            total += rect->SizeIn(size)[axis];
            ++count;
        }
    }
    if (count == 0)
        return;
    total += spacing * static_cast<float>(count - 1);
    // Vertical: from the top down; horizontal: from the left to the right.
    const float sign = axis == 1 ? -1.f : 1.f;
    float cursor = -sign * total * 0.5f;
    for (Transform* child : transform().Children()) {
        GameObject& object = child->gameObject();
        if (!object.activeSelf())
            continue;
        auto* rect = object.GetComponent<RectTransform>();
        if (!rect)
            continue;
        const Vec2 childSize = rect->SizeIn(size);
        const float extent = childSize[axis];
        // The pivot's place along the line: the child's centre moved by its pivot.
        const float centre = cursor + sign * extent * 0.5f;
        Vec2 position = rect->anchoredPosition;
        position[axis] = centre + (rect->pivot[axis] - 0.5f) * extent;
        position[1 - axis] = (rect->pivot[1 - axis] - 0.5f) * childSize[1 - axis];
        rect->anchoredPosition = position;
        cursor += sign * (extent + spacing);
    }
}

}  // namespace engine
