/*
 * Builds a sequence's timeline by forwarding each call to TweenManager and returning the same
 * handle for chaining; no layout is kept here.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence& Sequence::Append(Tween tween) {
    TweenManager::SequenceAdd(*this, tween, -1.0, false);
    return *this;
}

// The true flag, not the 0.0, tells this from an Insert at 0.
Sequence& Sequence::Join(Tween tween) {
    TweenManager::SequenceAdd(*this, tween, 0.0, true);
    return *this;
}

// Negative and NaN times become 0, so they cannot pass for the -1.0 that Append sends.
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    TweenManager::SequenceAdd(*this, tween, atSeconds > 0.f ? atSeconds : 0.0, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager::SequenceAddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    TweenManager::SequenceAddCallback(*this, -1.0, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenManager::SequenceAddCallback(*this, atSeconds > 0.f ? atSeconds : 0.0,
                                      std::move(callback));
    return *this;
}

}  // namespace engine
