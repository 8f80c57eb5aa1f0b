#include "engine/time/Routine.h"

#include <algorithm>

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
    liveByOwner.Clear();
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
    if (owner)
        liveByOwner.Set(owner, liveByOwner.Get(owner) + 1);
    return RoutineHandle{id};
}

void RoutineScheduler::MarkStopped(Entry& e) {
    if (e.stopped)
        return;
    e.stopped = true;
    ++stoppedCount;
    if (e.owner) {
        const uint32_t live = liveByOwner.Get(e.owner);
        if (live <= 1)
            liveByOwner.Erase(e.owner);
        else
            liveByOwner.Set(e.owner, live - 1);
    }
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
    if (!owner || liveByOwner.Get(owner) == 0)
        return;
    for (auto& e : entries) {
        if (e.owner == owner)
            MarkStopped(e);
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

void RoutineScheduler::Step() {
    depth++;
    // Routines started during this step wait for the next one.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (e.stopped)
            continue;
        // The next routine's frame and owner are most likely out of the caches (big scenes
        // run a routine per fighter): ask for them while this one runs.
        if (i + 1 < count)
            PrefetchNext(entries[i + 1]);
        if (e.cancellable && e.handle.promise().wait.cancel.IsCancellationRequested()) {
            MarkStopped(e);
            continue;
        }
        // No owner check here: deactivating the owner's object stops its routines at once
        // (Scene::SyncSubtree), so does destroying it (Scene::DestroyNow, and again as it is
        // freed), and StartRoutine refuses an inactive owner.
        if (!Ready(e))
            continue;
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

void RoutineScheduler::PrefetchNext(const Entry& next) {
    if (next.stopped)
        return;
    if (next.handle)
        __builtin_prefetch(next.handle.address());
    if (next.owner) {
        const char* owner = reinterpret_cast<const char*>(next.owner);
        __builtin_prefetch(owner);
        __builtin_prefetch(owner + 64);
        __builtin_prefetch(owner + 128);
    }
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
