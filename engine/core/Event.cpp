/*
 * Ends subscriptions through a weak reference, so a token may outlive its event.
 */
#include "engine/core/Event.h"

namespace engine {

void Subscription::Unsubscribe() {
    if (auto c = core.lock())
        c->Remove(id);
    core.reset();
    id = 0;
}

void Subscriptions::Clear() {
    for (auto& s : list)
        s.Unsubscribe();
    list.clear();
}

}  // namespace engine
