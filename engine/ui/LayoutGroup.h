#pragma once

#include "engine/core/Component.h"

namespace engine {

// Lines its active children up, in child order, as a column from the top or a row from the
// left, centred on its own rectangle with `spacing` units between them, so items that come
// and go (reward rows, badges) never lie over each other. Each child keeps its own size and
// anchors; only its anchored position along the line (and across it, to the centre) is set.
// Runs when enabled and late in every frame.
class LayoutGroup : public Component {
public:
    enum class Direction { Vertical, Horizontal };

    Direction direction = Direction::Vertical;
    float spacing = 0.f;

    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace engine
