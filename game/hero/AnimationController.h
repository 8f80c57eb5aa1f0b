#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/frame/ToolType.h"
#include "game/frame/WorkType.h"

namespace engine {
class Animator;
}

// Idle and run blend variants of the animator.
enum class AnimationType : int32_t {
    Default = 0,
    RunWithNet = 1,
    IdleNet = 2,
    IdleRod = 3,
};

// The blend value written to a variant parameter for an animation type.
struct AnimationSetValue {
    AnimationType SetAnimationType = AnimationType::Default;
    float KeyValue = 0.f;
};

// Idle type, run type and punch trigger of a held tool.
struct ToolAnimation {
    ::ToolType ToolType = ::ToolType::Hand;
    AnimationType AnimationTypeIdle = AnimationType::Default;
    AnimationType AnimationTypeRun = AnimationType::Default;
    std::string PuchKey = "punch";
};

// The layer between game logic and a character's animator: logic calls these operations and
// never names animator parameters itself.
class AnimationController : public engine::Component {
public:
    AnimationController();

    engine::Animator* Animator = nullptr;
    // Rate at which "Attack_Type" follows its target.
    float attackChangeSmooth = 20.f;
    std::vector<AnimationSetValue> animationSetValues;
    std::vector<ToolAnimation> toolAnimations;

    // Move state: 0 standing to 1 running.
    void SetState(float speed);
    float CurrencyMoveState() const;
    float CurrencyAttackState() const;
    void Attack(bool active);
    // Fires the punch trigger of the first entry for that tool.
    void Punch(ToolType tool);
    // Fires a trigger by name.
    void Punch(std::string_view triggerName);
    void SetRecruiting(bool flag);
    void Reload(bool flag);
    // Library starts the library work, None ends it; the other kinds change nothing.
    void SetWork(WorkType type);
    void SetActiveAnimator(bool active);
    void SetHeroIdle(ToolType tool);
    void SetHeroRun(ToolType tool);

    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Tweens "parameter" to the blend value of the tool's idle or run type.
    void SetVariant(ToolType tool, bool idle);
    const ToolAnimation* FindTool(ToolType tool) const;
    const AnimationSetValue* FindSet(AnimationType type) const;

    const uint32_t moveBlendVertical;
    const uint32_t moveBlendHorizontal;
    const uint32_t idleVariant;
    const uint32_t runVariant;
    const uint32_t attackType;
    const uint32_t heroAttack;
    const uint32_t recruiting;
    const uint32_t reload;
    const uint32_t libraryWork;
    engine::Tween idleTween;
    engine::Tween runTween;
};
