/*
 * Wraps one engine event: adding hands back the event's own subscription, and removing goes
 * through that subscription instead of searching for the callback.
 */
#include "game/hub/ActionListner.h"

engine::Subscription ActionListner::AddListner(Callback callback) {
    return onAction.Subscribe(std::move(callback));
}

void ActionListner::Remove(engine::Subscription& subscription) {
    if (!onAction.HasListeners())
        return;
    subscription.Unsubscribe();
}

void ActionListner::Invoke() const {
    if (onAction.HasListeners())
        onAction.Invoke();
}

void ActionListner::RemoveAll() {
    onAction.Clear();
}
