#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens laid out on one timeline. Build it before its first step (in the frame it is made);
// the tweens put in it are run by the sequence from then on, not on their own.
//   Tweens::Sequence().Append(a).Join(b).AppendInterval(0.4f).Append(c).OnComplete(done);
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(Tween tween);
    // At the same time as the last tween appended, joined or inserted.
    Sequence& Join(Tween tween);
    // At `atSeconds` from the start of the sequence.
    Sequence& Insert(float atSeconds, Tween tween);
    // Lengthens the timeline by `seconds`.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    // Loops of a sequence always restart.
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetUpdate(bool unscaled) {
        Tween::SetUpdate(unscaled);
        return *this;
    }
    Sequence& SetTarget(const Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetTarget(const void* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }
    Sequence& OnKill(std::function<void()> callback) {
        Tween::OnKill(std::move(callback));
        return *this;
    }
    Sequence& OnStepComplete(std::function<void()> callback) {
        Tween::OnStepComplete(std::move(callback));
        return *this;
    }

private:
    friend class TweenManager;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace engine
