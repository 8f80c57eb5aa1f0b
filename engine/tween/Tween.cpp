/*
 * Implements the Tween handle, which looks up its record through TweenManager::Find on each call
 * and keeps no pointer to it. When no record is found, getters return a neutral value and setters
 * do nothing but still return the handle, so chains go on working. Settings that shape the
 * timeline are fixed once the tween has started or joined a sequence; the others can change later.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

bool Tween::IsActive() const {
    TweenRecord* r = TweenManager::Find(*this);
    return r && r->state == TweenState::Active;
}

bool Tween::IsStarted() const {
    TweenRecord* r = TweenManager::Find(*this);
    return r && r->started;
}

float Tween::Duration() const {
    TweenRecord* r = TweenManager::Find(*this);
    return r ? r->duration : 0.f;
}

float Tween::Elapsed() const {
    TweenRecord* r = TweenManager::Find(*this);
    if (!r)
        return 0.f;
    // The record's elapsed time includes the delay. With a delay of 0.5, an elapsed 0.3 reads as 0
    // and 2.0 reads as 1.5.
    return static_cast<float>(std::max(0.0, r->elapsed - static_cast<double>(r->delay)));
}

int Tween::CompletedLoops() const {
    TweenRecord* r = TweenManager::Find(*this);
    return r ? r->completedLoops : 0;
}

const void* Tween::Target() const {
    TweenRecord* r = TweenManager::Find(*this);
    return r ? r->extras->target : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenRecord* r = TweenManager::Find(*this)) {
        // Count is not an easing, so it and anything above leave the current ease in place.
        if (ease < Ease::Count)
            r->ease = ease;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenRecord* r = TweenManager::Find(*this)) {
        // Negative, infinite and NaN delays become 0.
        if (!r->started && !r->InSequence())
            r->delay = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.f;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenRecord* r = TweenManager::Find(*this)) {
        if (r->InSequence() || r->started)
            return *this;  // its length is laid out already
        // Every negative count is stored as -1 and 0 becomes 1, so -5 gives -1 and 3 stays 3.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = r->mode == TweenMode::Sequence ? LoopType::Restart : type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenRecord* r = TweenManager::Find(*this))
        r->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    if (TweenRecord* r = TweenManager::Find(*this)) {
        // The record pointer is used again after this call, so Retarget must leave the record
        // where it is.
        TweenManager::Retarget(*this, target);
        // A tween that writes a component keeps that component's lifetime; otherwise the
        // target's lifetime ends the tween.
        if (!r->object)
            SetLifetime(*r, target ? target->GetLifetime() : nullptr);
    }
    return *this;
}

// An untyped pointer has no lifetime to follow, so one left by an earlier Object target is cleared
// unless the tween writes a component.
Tween& Tween::SetTarget(const void* target) {
    if (TweenRecord* r = TweenManager::Find(*this)) {
        TweenManager::Retarget(*this, target);
        if (!r->object)
            SetLifetime(*r, nullptr);
    }
    return *this;
}

// A bare nullptr would be ambiguous between the two pointer overloads; this one picks the untyped
// form.
Tween& Tween::SetTarget(std::nullptr_t) {
    return SetTarget(static_cast<const void*>(nullptr));
}

Tween& Tween::SetSnapping(bool snapping) {
    if (TweenRecord* r = TweenManager::Find(*this))
        r->snapping = snapping;
    return *this;
}

// Like the other callback setters, it passes the TweenExtras member together with its matching
// flag; the two must stay paired. Without a record the callback is dropped uncalled.
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenRecord* r = TweenManager::Find(*this))
        SetCallback(*r, &TweenExtras::onComplete, kOnComplete, std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenRecord* r = TweenManager::Find(*this))
        SetCallback(*r, &TweenExtras::onUpdate, kOnUpdate, std::move(callback));
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenRecord* r = TweenManager::Find(*this))
        SetCallback(*r, &TweenExtras::onKill, kOnKill, std::move(callback));
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
    if (TweenRecord* r = TweenManager::Find(*this))
        SetCallback(*r, &TweenExtras::onStepComplete, kOnStepComplete, std::move(callback));
    return *this;
}

// Unlike the setters it does no lookup, so the manager also receives handles whose record is gone.
void Tween::Kill(bool complete) {
    TweenManager::Kill(*this, complete);
}

}  // namespace engine
