#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
}

// The marker hovering over the current step's target.
class TutorialTargetArrow : public engine::Component {
public:
    // Editor-set: the marker's visual.
    engine::Transform* bodyContainer = nullptr;

    // Shows the marker at `position` (world).
    void Set(const engine::Vec3& position);
    void Hide();
    // Takes the step's caption; the marker shows none.
    void SetCaption(std::string_view caption);

    // Detaches from the parent and hides the body.
    void OnCreate() override;
};
