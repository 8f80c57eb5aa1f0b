#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"

namespace engine {
class Transform;
namespace inject {
class Container;
}
}  // namespace engine

class PlayerController;
class TutorialController;
class TutorialTarget;
class TutorialTargetArrow;

// The guiding arrow: floats next to the hero in the hub and turns towards the current step.
// It re-selects the current step whenever a step's completion changes and announces it
// (TutorialController::TutorialTargetChangedAction).
class TutorialArrow : public engine::Component {
public:
    // Editor-set.
    float distanceForShow = 2.f;
    engine::Vec3 offsetPosition{0.f};
    engine::Transform* arrowTransform = nullptr;
    TutorialTargetArrow* tutorialTargetArrow = nullptr;

    // The current step, or none.
    ::TutorialTarget* TutorialTarget = nullptr;
    engine::Transform* playerTransform = nullptr;
    engine::Vec3 targetPosition{0.f};
    float distanceToTarget = 0.f;
    engine::Vec3 arrowTargetPosition{0.f};
    // The marker's current and wanted lift.
    engine::Vec3 additionalYOffset{0.f};
    engine::Vec3 targetAdditionalOffset{0.f};
    float distanceToAdditionalArrow = 0.f;
    // What the arrow points at this frame, or none.
    engine::Transform* targetTransform = nullptr;
    engine::Vec3 relativePos{0.f};
    engine::Quat quaternionRotation = engine::QuatIdentity();

    // Lift of the marker while the hero is near the target, and what counts as near.
    static constexpr float MarkerLift = 2.f;
    static constexpr float MarkerNearDistance = 3.f;

    void Construct(PlayerController* player, TutorialController* tutorialController);
    void InjectFrom(engine::inject::Container& c) override;

    // Level start: takes the hero's transform, detaches the arrow, re-selects the step.
    void Prepare();
    // Re-selects the current step and raises TutorialTargetChangedAction.
    void UpdateTarget();

    PlayerController* Player() const { return player; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    PlayerController* player = nullptr;
    TutorialController* tutorialController = nullptr;
    engine::Subscriptions subscriptions;
};
