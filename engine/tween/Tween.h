#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

// How a tween with several loops runs them: from the start again, back and forth, or each loop
// continuing from where the previous one ended.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// A handle to a running tween (or sequence). Cheap to copy and safe to keep after the tween has
// ended: it then reads as inactive and every call on it does nothing.
//
// Setters return the handle, so a tween is configured in one expression:
//   Tweens::Fade(group, 0.f, 0.3f).SetEase(Ease::Flash).OnComplete([this] { Hide(); });
class Tween {
public:
    Tween() = default;

    // Waiting for its delay or running; false once it completed or was killed.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    // Its delay has passed and it has read its start values.
    bool IsStarted() const;
    // Length of one loop in seconds (0 when inactive).
    float Duration() const;
    // Seconds run since its delay ended, over all loops.
    float Elapsed() const;
    int CompletedLoops() const;
    const void* Target() const;

    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; the start values are read when it starts.
    Tween& SetDelay(float seconds);
    // loops: number of runs, -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: runs on unscaled (real) time, unaffected by Clock::timeScale.
    Tween& SetUpdate(bool unscaled);
    // The object it belongs to, for Tweens::Kill / IsTweening. A scene object (component or game
    // object) also ends the tween, silently, once it is destroyed.
    Tween& SetTarget(const Object* target);
    Tween& SetTarget(const void* target);
    Tween& SetTarget(std::nullptr_t);
    // Rounds the written values to whole numbers.
    Tween& SetSnapping(bool snapping);

    // Completion (also through Kill(true)); not run when it is killed without completing.
    Tween& OnComplete(std::function<void()> callback);
    // After every step that changed its value.
    Tween& OnUpdate(std::function<void()> callback);
    // When it ends for any reason (after OnComplete when it completes).
    Tween& OnKill(std::function<void()> callback);
    // At the end of every loop.
    Tween& OnStepComplete(std::function<void()> callback);

    // Stops it. With complete, it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(uint32_t index, uint32_t generation) : index(index), generation(generation) {}

    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no tween
};

}  // namespace engine
