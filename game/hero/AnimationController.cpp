/*
 * Turns requests from game logic into animator parameters, and leaves the animator alone while
 * none is set. Most calls write their parameter at once. The idle and run variants take two table
 * lookups, from tool to animation type and from type to blend value, and are then tweened to that
 * value. LateUpdate draws the attack parameter back towards 0 every frame.
 */
#include "game/hero/AnimationController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"

// Names are hashed once here and the numbers reused by the calls below; each string must match a
// parameter of the animator.
AnimationController::AnimationController()
    : moveBlendVertical(engine::Animator::StringToHash("MoveBlendVertical")),
      moveBlendHorizontal(engine::Animator::StringToHash("MoveBlendHorizontal")),
      idleVariant(engine::Animator::StringToHash("Idle_Variant")),
      runVariant(engine::Animator::StringToHash("Run_Variant")),
      attackType(engine::Animator::StringToHash("Attack_Type")),
      heroAttack(engine::Animator::StringToHash("HeroAttack")),
      recruiting(engine::Animator::StringToHash("Recruiting")),
      reload(engine::Animator::StringToHash("Reload")),
      libraryWork(engine::Animator::StringToHash("library_work")) {}

void AnimationController::SetState(float speed) {
    if (!Animator)
        return;
    Animator->SetFloat(moveBlendVertical, speed);
    Animator->SetFloat(moveBlendHorizontal, 0.f);
}

float AnimationController::CurrencyMoveState() const {
    return Animator ? Animator->GetFloat(moveBlendVertical) : 0.f;
}

float AnimationController::CurrencyAttackState() const {
    return Animator ? Animator->GetFloat(attackType) : 0.f;
}

void AnimationController::Attack(bool active) {
    if (Animator)
        Animator->SetBool(heroAttack, active);
}

void AnimationController::Punch(ToolType tool) {
    if (const ToolAnimation* entry = FindTool(tool))
        Punch(entry->PuchKey);
}

void AnimationController::Punch(std::string_view triggerName) {
    if (Animator)
        Animator->SetTrigger(triggerName);
}

void AnimationController::SetRecruiting(bool flag) {
    if (Animator)
        Animator->SetBool(recruiting, flag);
}

void AnimationController::Reload(bool flag) {
    if (Animator)
        Animator->SetBool(reload, flag);
}

void AnimationController::SetWork(WorkType type) {
    if (!Animator)
        return;
    switch (type) {
        case WorkType::Library:
            Animator->SetBool(libraryWork, true);
            break;
        case WorkType::None:
            Animator->SetBool(libraryWork, false);
            break;
        case WorkType::Laboratory:
        case WorkType::Science:
            break;
    }
}

void AnimationController::SetActiveAnimator(bool active) {
    if (Animator)
        Animator->SetEnabled(active);
}

void AnimationController::SetHeroIdle(ToolType tool) {
    SetVariant(tool, true);
}

void AnimationController::SetHeroRun(ToolType tool) {
    SetVariant(tool, false);
}

void AnimationController::SetVariant(ToolType tool, bool idle) {
    const ToolAnimation* entry = FindTool(tool);
    if (!entry)
        return;
    // A tool or type missing from the tables returns before the Kill below, so a blend already
    // under way continues to its earlier value.
    const AnimationSetValue* set =
        FindSet(idle ? entry->AnimationTypeIdle : entry->AnimationTypeRun);
    if (!set)
        return;
    // Idle and run keep separate tweens, so changing one does not stop the other. The old tween is
    // killed first, or two would write the same parameter.
    engine::Tween& running = idle ? idleTween : runTween;
    running.Kill();
    if (!Animator)
        return;
    // The callbacks capture these copies instead of this, so a running tween keeps to the animator
    // it began with even if the field is reassigned.
    engine::Animator* animator = Animator;
    const uint32_t parameter = idle ? idleVariant : runVariant;
    running =
        engine::Tweens::To([animator, parameter] { return animator->GetFloat(parameter); },
                           [animator, parameter](float v) { animator->SetFloat(parameter, v); },
                           set->KeyValue, 0.3f)
            .SetTarget(animator);
}

const ToolAnimation* AnimationController::FindTool(ToolType tool) const {
    // The first match wins. The result points into the vector, so it must not be kept across
    // changes to toolAnimations.
    for (const ToolAnimation& entry : toolAnimations) {
        if (entry.ToolType == tool)
            return &entry;
    }
    return nullptr;
}

const AnimationSetValue* AnimationController::FindSet(AnimationType type) const {
    for (const AnimationSetValue& entry : animationSetValues) {
        if (entry.SetAnimationType == type)
            return &entry;
    }
    return nullptr;
}

void AnimationController::OnCreate() {
    SetHeroIdle(ToolType::Hand);
    SetHeroRun(ToolType::Hand);
}

void AnimationController::LateUpdate() {
    if (!Animator)
        return;
    const float a = Animator->GetFloat(attackType);
    // The share is held within 0 to 1 so that a long frame cannot overshoot. At rate 20, a frame
    // of 0.02 s gives 0.4 and takes 1.0 to 0.6; from 0.05 s on, the value lands on 0.
    const float k = std::min(1.f, std::max(0.f, engine::Clock::deltaTime * attackChangeSmooth));
    Animator->SetFloat(attackType, a + (0.f - a) * k);
}

void AnimationController::OnDestroy() {
    // The tween callbacks hold a plain animator pointer, so they must not go on running after this
    // component is gone.
    idleTween.Kill();
    runTween.Kill();
}
