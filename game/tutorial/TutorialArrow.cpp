/*
 * Moves the guiding arrow beside the hero, turns it towards the current tutorial step and drives
 * the separate marker over the target. Prepare and UpdateTarget choose the step on game events.
 * Each frame, Update turns the arrow and works out where it should float; LateUpdate then picks
 * the target, sets visibility and moves the arrow. The two share targetPosition, which LateUpdate
 * refreshes last, so Update turns towards the position stored by an earlier LateUpdate.
 */
#include "game/tutorial/TutorialArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/time/Clock.h"
#include "game/frame/GameManager.h"
#include "game/hero/PlayerController.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialTarget.h"
#include "game/tutorial/TutorialTargetArrow.h"

namespace {
// Shares of the remaining way covered per second, multiplied by the frame time and clamped to 1. A
// frame of 0.02 s gives 0.16 for turning, 0.7 for following and 0.2 for the lift.
constexpr float kTurnRate = 8.f;
constexpr float kFollowRate = 35.f;
constexpr float kLiftRate = 10.f;

// Rotation from `a` towards `b` by `t` (clamped to [0, 1]) along the shorter way, normalised.
engine::Quat LerpRotation(const engine::Quat& a, engine::Quat b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // A quaternion and its negative are the same rotation; flipping the sign picks the shorter
    // arc.
    if (glm::dot(a, b) < 0.f)
        b = -b;
    engine::Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                   a.z + (b.z - a.z) * t);
    float len = glm::length(q);
    return len > 0.f ? q / len : b;
}

// Spherical interpolation of two points seen as vectors from the origin: the direction turns
// by `t` of the angle between them and the length changes linearly (t clamped to [0, 1]).
engine::Vec3 SlerpPoint(const engine::Vec3& a, const engine::Vec3& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    float la = glm::length(a);
    float lb = glm::length(b);
    // A vector of almost no length has no direction to turn, so the points are blended in a
    // straight line.
    if (la < 1e-6f || lb < 1e-6f)
        return a + (b - a) * t;
    engine::Vec3 da = a / la;
    engine::Vec3 db = b / lb;
    float dot = std::clamp(glm::dot(da, db), -1.f, 1.f);
    float angle = std::acos(dot);
    // Halfway from (2, 0, 0) to (0, 0, 4) the direction has turned 45 degrees and the length is 3,
    // which gives about (2.12, 0, 2.12).
    float length = la + (lb - la) * t;
    // Nearly parallel directions give a cross product too short to serve as an axis, so they are
    // blended and brought to the wanted length.
    if (angle < 1e-5f)
        return (da + (db - da) * t) / std::max(glm::length(da + (db - da) * t), 1e-6f) * length;
    engine::Vec3 axis = glm::cross(da, db);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: turn about any axis at right angles to them.
        axis = glm::cross(da, engine::kVecUp);
        if (glm::length(axis) < 1e-6f)
            axis = glm::cross(da, engine::kVecRight);
    }
    axis = glm::normalize(axis);
    engine::Quat turn = glm::angleAxis(angle * t, axis);
    return (turn * da) * length;
}
}  // namespace

void TutorialArrow::Construct(PlayerController* playerController, TutorialController* controller) {
    player = playerController;
    tutorialController = controller;
}

void TutorialArrow::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &TutorialArrow::Construct);
}

void TutorialArrow::Prepare() {
    // Stays null without a player, which makes Update return early and keeps LateUpdate inactive.
    playerTransform = player ? &player->transform() : nullptr;
    transform().SetParent(nullptr, true);
    UpdateTarget();
}

void TutorialArrow::UpdateTarget() {
    TutorialTarget = tutorialController ? tutorialController->GetTutorialTarget() : nullptr;
    if (TutorialTarget && tutorialTargetArrow)
        tutorialTargetArrow->SetCaption(TutorialTarget->TaskCaption());
    // Raised even when no step was found, so listeners also learn that there is none.
    TutorialController::TutorialTargetChangedAction.Invoke();
}

void TutorialArrow::Update() {
    if (!playerTransform)
        return;
    engine::Transform& self = transform();
    relativePos = targetPosition - self.position();
    // A zero-length vector has no look direction, so the arrow keeps its rotation when it sits on
    // the target.
    if (glm::dot(relativePos, relativePos) >= 1e-10f) {
        quaternionRotation = engine::QuatLookRotation(relativePos, engine::kVecUp);
        self.SetRotation(LerpRotation(self.rotation(), quaternionRotation,
                                      engine::Clock::deltaTime * kTurnRate));
    }
    arrowTargetPosition = playerTransform->position() + offsetPosition;
}

void TutorialArrow::LateUpdate() {
    const float dt = engine::Clock::deltaTime;
    const bool active = player && player->IsMove && player->CurrencyWorld == WorldType::Hub &&
                        TutorialTarget && playerTransform;
    if (!active) {
        if (arrowTransform && arrowTransform->gameObject().activeSelf())
            arrowTransform->gameObject().SetActive(false);
        // Clearing the target also skips the move at the end, so the arrow stays where it is while
        // inactive.
        targetTransform = nullptr;
        if (tutorialTargetArrow)
            tutorialTargetArrow->Hide();
    } else {
        // A step that can be completed in the hero's current world is pointed at directly;
        // otherwise the step's additional target is used, which may be none.
        if (TutorialTarget->CanCompleted && TutorialTarget->WorldType == player->CurrencyWorld)
            targetTransform = &TutorialTarget->transform();
        else
            targetTransform = TutorialTarget->GetAdditionalTarget();

        if (targetTransform && TutorialTarget->UseAdditionalArrow) {
            distanceToAdditionalArrow =
                glm::distance(targetTransform->position(), playerTransform->position());
            // Within 3 units the marker eases up to a lift of 2, and beyond that back to 0. With
            // frames of 0.02 s it rises to 0.4, then 0.72.
            targetAdditionalOffset = distanceToAdditionalArrow < MarkerNearDistance
                                         ? engine::kVecUp * MarkerLift
                                         : engine::Vec3(0.f);
            float t = std::clamp(dt * kLiftRate, 0.f, 1.f);
            additionalYOffset += (targetAdditionalOffset - additionalYOffset) * t;
            if (tutorialTargetArrow)
                tutorialTargetArrow->Set(targetTransform->position() +
                                         TutorialTarget->AdditionalArrowOffset + additionalYOffset);
        } else if (tutorialTargetArrow) {
            tutorialTargetArrow->Hide();
        }

        // Measured against the position stored by an earlier LateUpdate, since targetPosition is
        // refreshed only below.
        distanceToTarget = glm::distance(transform().position(), targetPosition);
        if (arrowTransform) {
            // With nothing to point at, the last target position is stale: hide the visual
            // rather than point at a place the step no longer names.
            bool show = targetTransform && distanceToTarget > distanceForShow;
            if (show != arrowTransform->gameObject().activeSelf())
                arrowTransform->gameObject().SetActive(show);
        }
    }

    if (targetTransform) {
        engine::Transform& self = transform();
        // The turn is about the world origin, not about the hero. From 1/35 s per frame upwards
        // the arrow reaches its place at once.
        self.SetPosition(SlerpPoint(self.position(), arrowTargetPosition, dt * kFollowRate));
        targetPosition = targetTransform->position();
    }
}

void TutorialArrow::OnEnable() {
    subscriptions.Add(GameManager::LevelStartAction, [this] { Prepare(); });
    // A completed step leads to a new selection, which in turn raises TutorialTargetChangedAction.
    subscriptions.Add(TutorialController::TutorialTargetCompletedAction,
                      [this] { UpdateTarget(); });
}

void TutorialArrow::OnDisable() {
    subscriptions.Clear();
}
