#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

// A static event without arguments whose listeners can be called one at a time, spread over
// frames: TakeListeners copies the current list, and each copied listener is then called on
// its own. A listener unsubscribed after the copy is skipped (its owner may be gone).
// Cleared by Statics::ResetAll(), like engine::StaticEvent.
class StepwiseEvent {
public:
    class Listener {
    public:
        // Calls the handler unless it was unsubscribed; returns whether it ran.
        bool Call() const;

    private:
        friend class StepwiseEvent;
        uint64_t id = 0;
        std::function<void()> handler;
        bool removed = false;
    };
    using ListenerPtr = std::shared_ptr<Listener>;

    StepwiseEvent();
    StepwiseEvent(const StepwiseEvent&) = delete;
    StepwiseEvent& operator=(const StepwiseEvent&) = delete;

    engine::Subscription Subscribe(std::function<void()> handler);
    bool HasListeners() const;
    int ListenerCount() const;
    // Calls every listener now, in subscription order.
    void Invoke() const;
    // Replaces `out` with the current listeners (keeps its capacity).
    void TakeListeners(std::vector<ListenerPtr>& out) const;
    void Clear();

private:
    struct Core : engine::EventCore {
        std::vector<ListenerPtr> listeners;
        uint64_t nextId = 0;
        void Remove(uint64_t id) override;
    };
    std::shared_ptr<Core> core;
};
