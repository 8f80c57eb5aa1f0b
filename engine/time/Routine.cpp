#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {
// Clock values are accumulated frame by frame; forgive the rounding of a float step.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

detail::WaitAwaiter Wait(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Scaled;
    w.until = Clock::time + seconds;
    return {w};
}

detail::WaitAwaiter WaitRealtime(float seconds) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Unscaled;
    w.until = Clock::unscaledTime + seconds;
    return {w};
}

detail::WaitAwaiter NextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    w.frame = Clock::frameCount;
    return {w};
}

detail::WaitAwaiter Delay(std::chrono::milliseconds duration, CancellationToken token) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Unscaled;
    w.until = Clock::unscaledTime + static_cast<double>(duration.count()) / 1000.0;
    w.cancel = std::move(token);
    return {w};
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries) {
        if (e.handle)
            e.handle.destroy();
    }
    entries.clear();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h)
        return {};
    h.resume();
    if (h.done()) {
        h.destroy();
        return {};
    }
    uint64_t id = ++nextId;
    entries.push_back(Entry{h, owner, owner ? owner->GetLifetime() : nullptr, id, false});
    return RoutineHandle{id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries) {
        if (e.id == handle.id)
            e.stopped = true;
    }
    if (depth == 0)
        Compact();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& e : entries) {
        if (e.owner == owner)
            e.stopped = true;
    }
    if (depth == 0)
        Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& e : entries) {
        if (e.id == handle.id && !e.stopped)
            return true;
    }
    return false;
}

int RoutineScheduler::Count() const {
    int n = 0;
    for (const auto& e : entries)
        n += e.stopped ? 0 : 1;
    return n;
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
    if (!e.owner)
        return false;
    if (!e.ownerLife || !e.ownerLife->alive)
        return true;
    return !e.owner->gameObject().activeInHierarchy();
}

bool RoutineScheduler::Ready(const Entry& e) const {
    const RoutineWait& w = e.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return Clock::frameCount > w.frame;
        case RoutineWait::Kind::Scaled:
            return Clock::time + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::Unscaled:
            return Clock::unscaledTime + kTimeEpsilon >= w.until;
        case RoutineWait::Kind::Until:
            return w.predicate(w.predicateState) == w.expectTrue;
    }
    return true;
}

void RoutineScheduler::Step() {
    depth++;
    // Routines started during this step wait for the next one.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (e.stopped)
            continue;
        if (OwnerGone(e) || e.handle.promise().wait.cancel.IsCancellationRequested()) {
            e.stopped = true;
            continue;
        }
        if (!Ready(e))
            continue;
        Routine::Handle h = e.handle;
        h.promise().wait = RoutineWait{};
        h.resume();  // may start or stop routines; `entries` may grow, so re-index below
        if (h.done())
            entries[i].stopped = true;
    }
    depth--;
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth != 0)
        return;
    for (auto& e : entries) {
        if (e.stopped && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

}  // namespace engine
