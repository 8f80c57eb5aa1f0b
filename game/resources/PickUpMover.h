#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

// A flying token: an arc to an end point, a short drop under physics, then homing onto the
// target. Decoration only; the optional callback runs when the token arrives.
class PickUpMover : public engine::Component {
public:
    static constexpr float zeroValue = 0.f;
    // The arc hands the token to physics this far (horizontally) before its end point.
    static constexpr float moveDistance = 0.35f;
    // Speed along the arc, units per second.
    static constexpr float moveSpeedMover = 8.f;
    static constexpr float currValueMax = 1.f;
    // Homing ends this close to the target.
    static constexpr float arriveDistance = 0.1f;
    static constexpr float flightScale = 1.2f;
    static constexpr float shrinkDuration = 0.4f;

    PickUpMover() = default;

    bool IsBusy = false;
    float moveSpeed = 10.f;
    float radiusJump = 4.f;
    // Height profile of the arc, sampled from 1 (start) to 0 (end).
    engine::Curve resourceMoveCurve;
    engine::Rigidbody* mainRigidbody = nullptr;
    engine::Collider* mainCollider = nullptr;
    // Set only while homing.
    engine::Ref<engine::Transform> target;
    std::function<void()> callback;
    bool scaleEnd = false;

    float resourceScale = flightScale;
    float startDistanceToTarget = 0.f;
    float currencyDistance = 0.f;
    float yMultiplier = 4.f;
    engine::Vec3 toPosition{0.f};
    float interpolant = 0.f;
    float curveValue = 0.f;
    engine::Vec3 pointToJump{0.f};
    engine::Vec3 toPos{0.f};

    // Starts a flight from where the token is now. withJump: the arc ends on a random spot of a
    // horizontal disc of radiusJump around the start; otherwise at the target's position now.
    void Config(engine::Transform* flightTarget, std::function<void()> onArrived, bool shrink,
                bool withJump, bool directionMove = false, float delayToMove = 0.f);
    // Ends the flight: parks the token (after shrinking, with scaleEnd) and runs the callback.
    void Reserve();

    // The phase of the flight, for tests and the state dump.
    enum class Phase { Parked, Arc, Physics, Homing };
    Phase CurrentPhase() const { return phase; }

    void LateUpdate() override;

private:
    engine::Routine Flight(engine::Ref<engine::Transform> flightTarget, float delayToMove);
    void CheckGroundContact();

    engine::RoutineHandle flightRoutine;
    Phase phase = Phase::Parked;
    bool touchingGround = false;
};
