#pragma once

// The state of one pooled tween. Only the tween library's own sources include this.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

// What a tween writes.
enum class TweenProperty : uint8_t {
    None,           // intervals and sequences
    Custom,         // through a getter and a setter
    Position,       // Transform, world
    LocalPosition,  // Transform
    Rotation,       // Transform, world
    LocalRotation,  // Transform
    LocalScale,     // Transform
    AnchorPos,      // RectTransform::anchoredPosition
    SizeDelta,      // RectTransform::sizeDelta
    CanvasAlpha,    // CanvasGroup alpha
    GraphicColor,   // Graphic::color
    GraphicAlpha,   // Graphic::color.a
    FillAmount,     // Image fill amount
    SliderValue,    // Slider value
};

// How the value follows the eased progress.
enum class TweenMode : uint8_t {
    Lerp,      // from the start value to the end value
    Jump,      // Lerp plus hops on the Y axis
    Shake,     // start value plus a path of random offsets, back to the start
    Punch,     // start value plus a damped swing towards an offset, back to the start
    LookAt,    // rotation turning to face a point
    Interval,  // nothing: a timer
    Sequence,  // a timeline of other tweens
};

enum class TweenState : uint8_t {
    Free,            // in the pool
    Active,          // waiting for its delay or running
    Ending,          // running its final callbacks
    DoneInSequence,  // finished, still owned by its sequence
};

struct SequenceItem {
    uint32_t index = 0;
    uint32_t generation = 0;
    double start = 0.0;
    std::function<void()> callback;  // set for a callback item
    bool fired = false;
};

struct TweenRecord {
    uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenMode mode = TweenMode::Lerp;
    TweenProperty property = TweenProperty::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool started = false;
    bool unscaled = false;
    bool isQuat = false;
    bool snapping = false;
    bool killFired = false;       // OnKill already ran (or is not to run)
    bool releasePending = false;  // released while one of its callbacks was running
    uint8_t axisMask = 0xF;       // components written (x, y, z, w bits)
    int busy = 0;                 // depth of running callbacks
    int loops = 1;                // -1: endless
    int completedLoops = 0;
    float duration = 0.f;
    float delay = 0.f;
    double elapsed = 0.0;  // since the first step, delay included

    Vec4 start{0.f};
    Vec4 end{0.f};

    Object* object = nullptr;        // the component written by a built-in property
    std::shared_ptr<Lifetime> life;  // of the target; the tween dies with it
    const void* target = nullptr;

    std::function<Vec4()> getter;
    std::function<void(const Vec4&)> setter;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void()> onStepComplete;

    // Jump
    float jumpPower = 0.f;
    int jumps = 1;
    // Shake: offsets at the end of each equal segment (the last one is zero). Punch: path[0].
    std::vector<Vec3> path;
    int vibrato = 10;
    float elasticity = 1.f;
    // LookAt
    Vec3 lookPoint{0.f};
    bool followMovement = false;
    // Sequence
    std::vector<SequenceItem> items;
    double lastInsert = 0.0;
    uint32_t parentIndex = 0;  // 1-based; 0 when not in a sequence
    uint32_t parentGeneration = 0;

    bool InSequence() const { return parentIndex != 0; }
    bool Live() const { return state == TweenState::Active; }
};

}  // namespace engine
