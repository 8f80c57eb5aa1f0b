/*
 * Moves a token through one flight, with control of its transform passing from hand to hand.
 * Config picks the end point and starts the Flight routine, which steps the token along the arc,
 * lends it to physics and finally sets target. From then on LateUpdate steers it to the goal and
 * calls Reserve on arrival. Reserve parks the token, frees it for reuse and runs the callback. At
 * most one Flight may run at a time, as all phases share the same fields.
 */
#include "game/resources/PickUpMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "game/frame/Tags.h"
#include "game/presentation/ParticleController.h"

namespace {
constexpr float kTiny = 0.00001f;

// Lands exactly on the end point instead of overshooting: with 0.1 left and a step of 0.16 it
// returns to. The kTiny test keeps the division away from a near-zero length.
engine::Vec3 MoveTowards(const engine::Vec3& from, const engine::Vec3& to, float maxStep) {
    const engine::Vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance < kTiny)
        return to;
    return from + delta / distance * maxStep;
}

float HorizontalDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z));
}
}  // namespace

void PickUpMover::Config(engine::Transform* flightTarget, std::function<void()> onArrived,
                         bool shrink, bool withJump, bool directionMove, float delayToMove) {
    IsBusy = true;
    // The token is positioned by hand during the arc, so physics must not move it and its collider
    // must not touch anything.
    if (mainRigidbody)
        mainRigidbody->isKinematic = true;
    if (mainCollider)
        mainCollider->SetEnabled(false);
    gameObject().SetActive(true);

    const engine::Vec3 here = transform().position();
    const engine::Vec3 aim = flightTarget ? flightTarget->position() : here;
    if (directionMove) {
        // The random offset varies only the direction; the length stays the present distance to
        // the aim.
        const engine::Vec3 toward = aim + engine::Random::InsideUnitSphere() - here;
        const float length = glm::length(toward);
        const engine::Vec3 direction = length > kTiny ? toward / length : engine::Vec3(0.f);
        pointToJump = direction * glm::length(aim - here);
    } else {
        // The disc point is laid flat when toPos is built: its y becomes an offset in z. A draw of
        // (0.5, -0.25) at radius 4 gives (2, -1), so the arc ends at here.x + 2, here.z - 1.
        const engine::Vec2 onDisc = engine::Random::InsideUnitCircle() * radiusJump;
        pointToJump = engine::Vec3(onDisc.x, onDisc.y, 0.f);
    }

    // The old flight has to stop before toPos and the callback are replaced, or two routines would
    // move the same transform.
    if (flightRoutine)
        StopRoutine(flightRoutine);
    toPos = withJump ? engine::Vec3(here.x + pointToJump.x, here.y, here.z + pointToJump.y) : aim;
    callback = std::move(onArrived);
    scaleEnd = shrink;
    flightRoutine = StartRoutine(Flight(flightTarget, delayToMove));
}

// The target is kept as a Ref and looked up again after the waits, since it may be gone by then.
engine::Routine PickUpMover::Flight(engine::Ref<engine::Transform> flightTarget,
                                    float delayToMove) {
    engine::Transform& self = transform();
    phase = Phase::Arc;
    resourceScale = flightScale;
    // Also ends a shrink still running from Reserve, which would work against the new scale.
    engine::Tweens::Kill(&self);
    engine::Tweens::Scale(self, flightScale, 0.1f);
    // An empty target keeps LateUpdate from homing while the arc runs.
    target.Reset();
    const engine::Vec3 start = self.position();
    startDistanceToTarget = glm::length(toPos - start);
    currencyDistance = startDistanceToTarget;
    if (mainRigidbody)
        mainRigidbody->isKinematic = true;
    // Loops without end, so it lasts until the Kill that follows the arc.
    engine::Tweens::ShakeRotation(self, 2.f, 120.f, 5, 90.f, true, engine::ShakeRandomness::Full)
        .SetLoops(-1, engine::LoopType::Incremental);

    // The body runs at least once, even when the token starts within moveDistance of its end
    // point.
    do {
        // The share of the way still to go, taken from the previous step, falls from 1 towards 0.
        // With 4 of 8 units left it is 0.5; if the curve gives 0.5 there, the token steers for a
        // point 0.5 * 4 = 2 units above toPos.
        interpolant = startDistanceToTarget > 0.f
                          ? std::clamp(currencyDistance / startDistanceToTarget, 0.f, 1.f)
                          : 0.f;
        curveValue = zeroValue + interpolant * (currValueMax - zeroValue);
        toPosition = engine::Vec3(
            toPos.x, toPos.y + resourceMoveCurve.Evaluate(curveValue) * yMultiplier, toPos.z);
        self.SetPosition(
            MoveTowards(self.position(), toPosition, moveSpeedMover * engine::Clock::deltaTime));
        // Height is left out, because the aim point rises and sinks with the curve and would
        // otherwise distort the remaining distance.
        currencyDistance = HorizontalDistance(self.position(), toPosition);
        co_await engine::NextFrame();
    } while (currencyDistance > moveDistance);

    // Handed to physics: it drops, rolls and bounces for a moment.
    phase = Phase::Physics;
    // Cleared so that the first contact of this drop counts as a landing, whatever the last flight
    // ended with.
    touchingGround = false;
    if (mainRigidbody)
        mainRigidbody->isKinematic = false;
    if (mainCollider)
        mainCollider->SetEnabled(true);
    engine::Tweens::Kill(&self);
    // The push follows the straight line from start to end point; it is zero when the two
    // coincide.
    const engine::Vec3 way = toPos - start;
    const float wayLength = glm::length(way);
    const engine::Vec3 direction = wayLength > kTiny ? way / wayLength : engine::Vec3(0.f);
    if (mainRigidbody) {
        mainRigidbody->AddForce(direction * 0.5f, engine::ForceMode::Impulse);
        mainRigidbody->AddTorque(engine::Random::InsideUnitSphere() * 3.f,
                                 engine::ForceMode::Impulse);
    }
    // Without a delay, physics still gets one frame before homing begins.
    if (delayToMove > 0.f) {
        co_await engine::Wait(delayToMove);
    } else {
        co_await engine::NextFrame();
    }

    // The body is taken back from physics so that LateUpdate alone moves it while homing.
    phase = Phase::Homing;
    if (mainRigidbody)
        mainRigidbody->isKinematic = true;
    if (mainCollider)
        mainCollider->SetEnabled(false);
    engine::Tweens::Kill(&self);
    if (engine::Transform* goal = flightTarget.Get()) {
        engine::Tweens::Rotate(self, goal->eulerAngles(), 0.3f);
    }
    engine::Tweens::Scale(self, resourceScale, 0.1f);
    // Hands control to LateUpdate, which stays idle until target is set; the routine ends here.
    target = flightTarget;
}

void PickUpMover::LateUpdate() {
    if (phase == Phase::Physics) {
        CheckGroundContact();
        return;
    }
    // Empty while parked or on the arc. The goal's position is read again each frame, so a moving
    // target is followed: at moveSpeed 10, a frame of 0.02 s covers 0.2 units.
    engine::Transform* goal = target.Get();
    if (!goal)
        return;
    engine::Transform& self = transform();
    self.SetPosition(
        MoveTowards(self.position(), goal->position(), moveSpeed * engine::Clock::deltaTime));
    if (glm::length(goal->position() - self.position()) < arriveDistance)
        Reserve();
}

void PickUpMover::CheckGroundContact() {
    // A puff of smoke each time the dropped token comes down on the ground.
    if (!mainCollider || !mainCollider->InWorld())
        return;
    engine::PhysicsWorld* world = engine::PhysicsWorld::For(scene());
    if (!world)
        return;
    const engine::Aabb box = mainCollider->bounds();
    const engine::Vec3 centre = box.center();
    // The ray runs from the centre of the box to 0.05 below its underside; a half-height of 0.2
    // gives a reach of 0.25.
    const float reach = box.extents().y + 0.05f;
    engine::RaycastHit hit;
    const bool touching = world->Raycast(centre, -engine::kVecUp, reach, hit) && hit.collider &&
                          hit.collider->CompareTag(Tags::Ground);
    if (touching && !touchingGround && ParticleController::PlayParticleAction.HasListeners()) {
        ParticleController::PlayParticleAction.Invoke(hit.point, ParticleType::SmokePuff);
    }
    // Remembered so that only the change from air to ground makes a puff, not every frame of
    // resting contact.
    touchingGround = touching;
}

// Also works on a token that has never flown: with no routine, callback or shrink it is just
// deactivated and marked free.
void PickUpMover::Reserve() {
    target.Reset();
    phase = Phase::Parked;
    engine::Transform& self = transform();
    engine::Tweens::Kill(&self);
    if (flightRoutine) {
        StopRoutine(flightRoutine);
        flightRoutine = {};
    }
    // With scaleEnd the token stays visible and busy for the 0.4 s of the shrink, while the
    // callback below runs without waiting for it.
    if (scaleEnd) {
        engine::Tweens::Scale(self, 0.f, shrinkDuration)
            .SetEase(engine::Ease::Flash)
            .OnComplete([this] {
                gameObject().SetActive(false);
                IsBusy = false;
            });
    } else {
        gameObject().SetActive(false);
        IsBusy = false;
    }
    // The callback may start another flight of this token; take it out first.
    std::function<void()> arrived = std::move(callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This must
    // come before the call, which may store a new callback through Config.
    callback = nullptr;
    if (arrived)
        arrived();
}
