#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;

// Cancels async delays. The source owns the flag; tokens read it.
class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return flag && *flag; }
    // Made by a source (a default token is never cancelled).
    bool CanBeCancelled() const { return static_cast<bool>(flag); }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<bool> f) : flag(std::move(f)) {}
    std::shared_ptr<bool> flag;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : flag(std::make_shared<bool>(false)) {}
    CancellationToken Token() const { return CancellationToken(flag); }
    void Cancel() { *flag = true; }
    bool IsCancellationRequested() const { return *flag; }

private:
    std::shared_ptr<bool> flag;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Scaled, Unscaled, Until };
    Kind kind = Kind::None;
    double until = 0.0;                  // Scaled / Unscaled: the clock value to reach
    long long frame = 0;                 // NextFrame: the frame in which it suspended
    bool (*predicate)(void*) = nullptr;  // Until: tested once per frame
    void* predicateState = nullptr;
    bool expectTrue = true;    // WaitUntil (true) or WaitWhile (false)
    CancellationToken cancel;  // a Delay's token: cancelling ends the routine
};

// A timed routine: a C++20 coroutine that `co_await`s waits. Start it with
// Component::StartRoutine (owned by a component) or Scene::RunAsync (owned by nobody).
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from a pool of recycled blocks: starting routines in steady play does
        // not reach the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle)
                handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle)
            handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

template <typename F>
struct PredicateAwaiter {
    F predicate;
    bool expectTrue;
    bool await_ready() { return static_cast<bool>(predicate()) == expectTrue; }
    void await_suspend(Routine::Handle h) {
        RoutineWait& w = h.promise().wait;
        w = RoutineWait{};
        w.kind = RoutineWait::Kind::Until;
        w.predicate = [](void* self) { return static_cast<bool>((*static_cast<F*>(self))()); };
        w.predicateState = &predicate;
        w.expectTrue = expectTrue;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time.
detail::WaitAwaiter Wait(float seconds);
// Waits `seconds` of real (unscaled) time.
detail::WaitAwaiter WaitRealtime(float seconds);
// Resumes in the next frame.
detail::WaitAwaiter NextFrame();
// Async delay on real time; if the token is cancelled before it elapses, the routine ends there.
detail::WaitAwaiter Delay(std::chrono::milliseconds duration, CancellationToken token = {});

// Resumes in the first frame (checked once per frame) in which the predicate holds.
template <typename F>
detail::PredicateAwaiter<F> WaitUntil(F predicate) {
    return {std::move(predicate), true};
}
template <typename F>
detail::PredicateAwaiter<F> WaitWhile(F predicate) {
    return {std::move(predicate), false};
}

// Runs the routines of one scene. Resumes, once per frame, those whose wait has elapsed.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine: it runs at once up to its first wait. A null owner makes it an async
    // routine that only ends by finishing or through a cancelled Delay.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    void Step();
    bool IsRunning(RoutineHandle handle) const;
    int Count() const;
    void Clear();

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        uint64_t id;
        // What the routine waits for, copied from its frame each time it suspends, so that
        // telling whether it is ready does not visit the frame (only a WaitUntil / WaitWhile
        // predicate and a Delay's token are read from there).
        RoutineWait::Kind waitKind;
        bool cancellable;  // waits with a Delay's token
        bool stopped;
        double until;     // Scaled / Unscaled
        long long frame;  // NextFrame
    };
    // How many routines ahead of the one resumed a step asks for memory.
    static constexpr int kLookAhead = 3;
    // Whether the entry's wait may be over in this step, from the entry alone (a WaitUntil,
    // WaitWhile or cancellable wait counts as maybe).
    bool MayBeReady(const Entry& e) const;
    // The place of the first entry at `from` or after it that may be ready (`count`: none).
    size_t NextMayBeReady(size_t from, size_t count) const;
    // Starts loading what running the first entry at `from` or after it that may be ready will
    // touch first (a hint); returns the place after it (`count` when there is none).
    size_t PrefetchFrom(size_t from, size_t count) const;
    // Copies the routine's wait into its entry (after it ran).
    static void NoteWait(Entry& e);
    bool Ready(const Entry& e) const;
    // Marks the entry stopped; outside a step its frame is destroyed at once.
    void MarkStopped(Entry& e);
    Entry* FindEntry(uint64_t id);
    const Entry* FindEntry(uint64_t id) const;
    void Compact();
    // In the order they were started (ids ascending); stopped entries leave at the next
    // Compact.
    std::vector<Entry> entries;
    size_t stoppedCount = 0;
    uint64_t nextId = 0;
    int depth = 0;
};

}  // namespace engine
