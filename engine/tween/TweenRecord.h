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

// The callbacks a record has (bits of TweenRecord::callbacks), so that a step knows without
// reading its extras whether there is one to run.
enum TweenCallback : uint8_t {
    kOnUpdate = 1,
    kOnComplete = 2,
    kOnKill = 4,
    kOnStepComplete = 8,
};

struct TweenExtras;

// The part of a pooled tween that every step reads, two cache lines. What only some tweens or
// only some moments need (callbacks, accessors, paths, timelines, the target) is in its
// TweenExtras.
struct alignas(64) TweenRecord {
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
    bool followMovement = false;  // LookAt: the end direction is taken again at every step
    uint8_t axisMask = 0xF;       // components written (x, y, z, w bits)
    uint8_t callbacks = 0;        // TweenCallback bits: which of the extras' callbacks are set
    int loops = 1;                // -1: endless
    int completedLoops = 0;
    float duration = 0.f;
    float delay = 0.f;
    double elapsed = 0.0;  // since the first step, delay included

    Object* object = nullptr;      // the component written by a built-in property
    Lifetime* lifetime = nullptr;  // of the target (held by extras->life); the tween dies with it
    uint32_t parentIndex = 0;      // 1-based; 0 when not in a sequence
    uint32_t parentGeneration = 0;

    Vec4 start{0.f};
    Vec4 end{0.f};
    Vec3 lookPoint{0.f};  // LookAt

    bool killFired = false;       // OnKill already ran (or is not to run)
    bool releasePending = false;  // released while one of its callbacks was running
    int16_t busy = 0;             // depth of running callbacks
    uint64_t serial = 0;          // creation order (a restart counts as a creation)

    TweenExtras* extras = nullptr;  // its own, for the record's whole life in the pool

    bool InSequence() const { return parentIndex != 0; }
    bool Live() const { return state == TweenState::Active; }
    bool TargetGone() const { return lifetime && !lifetime->alive; }
    bool Has(TweenCallback callback) const { return (callbacks & callback) != 0; }
};

static_assert(sizeof(TweenRecord) == 128, "a record is two cache lines");

// The rest of a pooled tween. Its first cache line holds what releasing the record reads.
struct alignas(64) TweenExtras {
    std::shared_ptr<Lifetime> life;  // keeps TweenRecord::lifetime valid
    const void* target = nullptr;
    // The neighbours in the target's list of records (index + 1, 0 for none).
    uint32_t nextOfTarget = 0;
    uint32_t prevOfTarget = 0;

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
    // Sequence
    std::vector<SequenceItem> items;
    double lastInsert = 0.0;
};

// Gives a record the lifetime that ends it (none for nullptr).
inline void SetLifetime(TweenRecord& r, std::shared_ptr<Lifetime> life) {
    r.lifetime = life.get();
    r.extras->life = std::move(life);
}

// Sets or clears one of a record's callbacks.
inline void SetCallback(TweenRecord& r, std::function<void()> TweenExtras::*member,
                        TweenCallback bit, std::function<void()> callback) {
    r.extras->*member = std::move(callback);
    if (r.extras->*member) {
        r.callbacks |= bit;
    } else {
        r.callbacks &= static_cast<uint8_t>(~bit);
    }
}

}  // namespace engine
