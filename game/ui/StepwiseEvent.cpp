/*
 * Holds listeners as shared records, so one copied out by Invoke or TakeListeners outlives its
 * removal from the list. Removal therefore sets a flag as well as erasing, and Call tests that
 * flag before running the handler.
 */
#include "game/ui/StepwiseEvent.h"

#include <algorithm>

#include "engine/core/Statics.h"

bool StepwiseEvent::Listener::Call() const {
    if (removed || !handler)
        return false;
    handler();
    return true;
}

StepwiseEvent::StepwiseEvent() : core(std::make_shared<Core>()) {
    // The hook captures this, so the event must still exist whenever the statics are reset.
    engine::Statics::Register([this] { Clear(); });
}

void StepwiseEvent::Core::Remove(uint64_t id) {
    for (auto& listener : listeners) {
        if (listener->id == id)
            listener->removed = true;
    }
    std::erase_if(listeners, [](const ListenerPtr& l) { return l->removed; });
}

engine::Subscription StepwiseEvent::Subscribe(std::function<void()> handler) {
    auto listener = std::make_shared<Listener>();
    // Ids start at 1 and Clear does not restart them, so an old subscription cannot remove a newer
    // listener.
    listener->id = ++core->nextId;
    listener->handler = std::move(handler);
    core->listeners.push_back(listener);
    return engine::Subscription(core, listener->id);
}

bool StepwiseEvent::HasListeners() const {
    return !core->listeners.empty();
}

int StepwiseEvent::ListenerCount() const {
    return static_cast<int>(core->listeners.size());
}

void StepwiseEvent::Invoke() const {
    // A copy, so handlers may subscribe and unsubscribe while it runs.
    const std::vector<ListenerPtr> now = core->listeners;
    for (const ListenerPtr& listener : now)
        listener->Call();
}

void StepwiseEvent::TakeListeners(std::vector<ListenerPtr>& out) const {
    out.assign(core->listeners.begin(), core->listeners.end());
}

void StepwiseEvent::Clear() {
    for (auto& listener : core->listeners)
        listener->removed = true;
    core->listeners.clear();
}
