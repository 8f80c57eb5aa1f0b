#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Statics.h"

namespace engine {

// The part of an event that a subscription token talks to.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Remove(uint64_t id) = 0;
};

// A token for one handler of one event. Unsubscribing through it is safe after the event has
// gone away (then it does nothing).
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<EventCore> core, uint64_t id) : core(std::move(core)), id(id) {}
    void Unsubscribe();
    bool Active() const { return !core.expired() && id != 0; }

private:
    std::weak_ptr<EventCore> core;
    uint64_t id = 0;
};

// Multicast event. Handlers run in subscription order; subscribing or unsubscribing while the
// event is being invoked is safe (a handler added during an invocation runs from the next one,
// a handler removed during it does not run any more).
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : impl(std::make_shared<Impl>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Subscription Subscribe(Handler handler) {
        uint64_t id = ++impl->nextId;
        impl->slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler), false}));
        return Subscription(impl, id);
    }

    void Invoke(Args... args) const {
        // Keep the state alive even if a handler destroys the owner of this event.
        std::shared_ptr<Impl> keep = impl;
        keep->depth++;
        size_t count = keep->slots.size();
        for (size_t i = 0; i < count && i < keep->slots.size(); ++i) {
            Slot* slot = keep->slots[i].get();
            if (!slot->removed)
                slot->handler(args...);
        }
        keep->depth--;
        if (keep->depth == 0)
            keep->Compact();
    }

    bool HasListeners() const {
        for (const auto& s : impl->slots) {
            if (!s->removed)
                return true;
        }
        return false;
    }

    int ListenerCount() const {
        int n = 0;
        for (const auto& s : impl->slots)
            n += s->removed ? 0 : 1;
        return n;
    }

    void Clear() {
        for (auto& s : impl->slots)
            s->removed = true;
        if (impl->depth == 0)
            impl->Compact();
    }

private:
    struct Slot {
        uint64_t id;
        Handler handler;
        bool removed;
    };
    struct Impl : EventCore {
        std::vector<std::unique_ptr<Slot>> slots;
        uint64_t nextId = 0;
        int depth = 0;
        void Remove(uint64_t id) override {
            for (auto& s : slots) {
                if (s->id == id)
                    s->removed = true;
            }
            if (depth == 0)
                Compact();
        }
        void Compact() {
            std::erase_if(slots, [](const std::unique_ptr<Slot>& s) { return s->removed; });
        }
    };
    std::shared_ptr<Impl> impl;
};

// A static event: cleared by Statics::ResetAll(), so each run and each test starts without
// subscribers. Declare as `inline static engine::StaticEvent<> GameStartAction;`.
template <typename... Args>
class StaticEvent : public Event<Args...> {
public:
    StaticEvent() {
        Statics::Register([this] { this->Clear(); });
    }
};

// The subscriptions a component holds while it is enabled: filled in OnEnable, cleared in
// OnDisable (and on destruction).
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    template <typename... Args, typename F>
    void Add(Event<Args...>& event, F&& handler) {
        list.push_back(event.Subscribe(std::forward<F>(handler)));
    }
    void Add(Subscription s) { list.push_back(std::move(s)); }
    void Clear();
    bool Empty() const { return list.empty(); }

private:
    std::vector<Subscription> list;
};

}  // namespace engine
