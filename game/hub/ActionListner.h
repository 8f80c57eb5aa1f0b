#pragma once

#include <functional>

#include "engine/core/Event.h"

// A small callback holder through which a zone's trigger reports (enter, every frame, exit).
// A callback is removed through the subscription that AddListner returned, so a component
// can keep it in its engine::Subscriptions:
//   subscriptions.Add(trigger->OnUpdate.AddListner([this] { OnUpdate(); }));
class ActionListner {
public:
    using Callback = std::function<void()>;

    ActionListner() = default;
    ActionListner(const ActionListner&) = delete;
    ActionListner& operator=(const ActionListner&) = delete;

    // Appends a callback; the returned subscription removes it.
    engine::Subscription AddListner(Callback callback);
    // Removes a callback added by AddListner (does nothing when the list is empty or it is gone).
    void Remove(engine::Subscription& subscription);
    // Runs the callbacks in the order they were added, when there are any.
    void Invoke() const;
    // Removes every callback.
    void RemoveAll();

    bool HasListeners() const { return onAction.HasListeners(); }
    int ListenerCount() const { return onAction.ListenerCount(); }

private:
    engine::Event<> onAction;
};
