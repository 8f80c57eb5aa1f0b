#include "engine/time/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Prefetch.h"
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
        if (e.owner && !e.stopped)
            --e.owner->liveRoutines;
        if (e.handle)
            e.handle.destroy();
    }
    entries.clear();
    stoppedCount = 0;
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
    Entry& e = entries.emplace_back();
    e.handle = h;
    e.owner = owner;
    e.id = id;
    e.stopped = false;
    NoteWait(e);
    if (owner && owner->liveRoutines++ == 0)
        owner->firstRoutineId = id;
    return RoutineHandle{id};
}

void RoutineScheduler::MarkStopped(Entry& e) {
    if (e.stopped)
        return;
    e.stopped = true;
    ++stoppedCount;
    // Owners outlive their routines: destroying a component stops them first.
    if (e.owner)
        --e.owner->liveRoutines;
    // Outside a step no routine is running, so the frame can go now (its locals end with the
    // stop, as they would with an immediate removal).
    if (depth == 0 && e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) {
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != entries.end() && it->id == id ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(uint64_t id) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != entries.end() && it->id == id ? &*it : nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle)
        return;
    if (Entry* e = FindEntry(handle.id))
        MarkStopped(*e);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    if (!owner || owner->liveRoutines == 0)
        return;
    // Its routines all have ids from firstRoutineId on, and the entries are in id order.
    auto it = std::lower_bound(entries.begin(), entries.end(), owner->firstRoutineId,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    for (; it != entries.end() && owner->liveRoutines > 0; ++it) {
        if (it->owner == owner)
            MarkStopped(*it);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = handle ? FindEntry(handle.id) : nullptr;
    return e && !e->stopped;
}

int RoutineScheduler::Count() const {
    return static_cast<int>(entries.size() - stoppedCount);
}

void RoutineScheduler::NoteWait(Entry& e) {
    const RoutineWait& w = e.handle.promise().wait;
    e.waitKind = w.kind;
    e.cancellable = w.cancel.CanBeCancelled();
    e.until = w.until;
    e.frame = w.frame;
}

bool RoutineScheduler::Ready(const Entry& e) const {
    switch (e.waitKind) {
        case RoutineWait::Kind::None:
            return true;
        case RoutineWait::Kind::NextFrame:
            return Clock::frameCount > e.frame;
        case RoutineWait::Kind::Scaled:
            return Clock::time + kTimeEpsilon >= e.until;
        case RoutineWait::Kind::Unscaled:
            return Clock::unscaledTime + kTimeEpsilon >= e.until;
        case RoutineWait::Kind::Until: {
            const RoutineWait& w = e.handle.promise().wait;
            return w.predicate(w.predicateState) == w.expectTrue;
        }
    }
    return true;
}

bool RoutineScheduler::MayBeReady(const Entry& e) const {
    if (e.stopped)
        return false;
    // A predicate is not run for a hint, and a cancellable real-time wait may end at any time.
    if (e.waitKind == RoutineWait::Kind::Until ||
        (e.waitKind == RoutineWait::Kind::Unscaled && e.cancellable))
        return true;
    return Ready(e);
}

void RoutineScheduler::Step() {
    depth++;
    // Routines started during this step wait for the next one.
    size_t count = entries.size();
    // A cursor runs a few routines ahead of the one resumed, over those whose wait looks over,
    // and asks for their frames and owners: in a big scene they are out of the caches (a
    // routine per fighter). Only a hint: the loop below decides on its own.
    size_t cursor = 0;
    for (int k = 0; k < kLookAhead; ++k)
        cursor = PrefetchFrom(cursor, count);
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (e.stopped)
            continue;
        if (e.cancellable && e.handle.promise().wait.cancel.IsCancellationRequested()) {
            MarkStopped(e);
            continue;
        }
        // No owner check here: deactivating the owner's object stops its routines at once
        // (Scene::SyncSubtree), so does destroying it (Scene::DestroyNow, and again as it is
        // freed), and StartRoutine refuses an inactive owner.
        if (!Ready(e))
            continue;
        cursor = PrefetchFrom(std::max(cursor, i + 1), count);
        Routine::Handle h = e.handle;
        h.promise().wait = RoutineWait{};
        h.resume();  // may start or stop routines; `entries` may grow, so re-index below
        if (h.done())
            MarkStopped(entries[i]);
        else
            NoteWait(entries[i]);
    }
    depth--;
    Compact();
}

size_t RoutineScheduler::NextMayBeReady(size_t from, size_t count) const {
    while (from < count && !MayBeReady(entries[from]))
        ++from;
    return from;
}

size_t RoutineScheduler::PrefetchFrom(size_t from, size_t count) const {
    from = NextMayBeReady(from, count);
    if (from >= count)
        return count;
    const Entry& next = entries[from];
    if (next.handle) {
        // The wait written back on resuming spans the frame's first two lines.
        const char* frame = static_cast<const char*>(next.handle.address());
        Prefetch(frame);
        Prefetch(frame + 64);
    }
    if (next.owner) {
        // The owner's first lines: its object and flags.
        const char* owner = reinterpret_cast<const char*>(next.owner);
        for (size_t offset = 0; offset < 192; offset += 64)
            Prefetch(owner + offset);
    }
    return from + 1;
}

void RoutineScheduler::Compact() {
    if (depth != 0 || stoppedCount == 0)
        return;
    for (auto& e : entries) {
        if (e.stopped && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
    stoppedCount = 0;
}

// --- routine frames -----------------------------------------------------------------------------

namespace {

// Free blocks by size class (multiples of 64 bytes up to 4 KiB; larger frames use the heap).
class FramePool {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kClasses = 64;

    static std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule; }
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses)
            return ::operator new(size);
        std::vector<void*>& list = free[c];
        if (list.empty())
            return ::operator new(c* kGranule);
        void* block = list.back();
        list.pop_back();
        return block;
    }
    void Give(void* block, std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(block);
            return;
        }
        free[c].push_back(block);
    }

private:
    std::vector<void*> free[kClasses];
};

// The game runs its scenes on one thread. The pool is never destroyed, so a routine frame freed
// by a static scene at exit still finds it.
FramePool& Frames() {
    static FramePool* pool = new FramePool;
    return *pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Frames().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().Give(frame, size);
}

}  // namespace engine
