#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// An arrow placed on a target, shown only while the hero is far from it. It lives in world
// space; the hero-side parent it had is the point distances are measured from.
class PlayerTargetArrow : public engine::Component {
public:
    // The arrow shows only while the hero is farther than this from the target.
    float minDistanceView = 4.f;
    // The visible part.
    engine::Transform* bodyTransfrom = nullptr;

    // A target, or none to hide the arrow.
    void SetArrowTarget(engine::Transform* target);
    engine::Transform* arrowTarget() const { return target.Get(); }
    engine::Transform* arrowParent() const { return parent.Get(); }

    void OnCreate() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> parent;
};
