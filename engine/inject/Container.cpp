/*
 * Collects components without duplicates, then lets each fetch its bound instances.
 */
#include "engine/inject/Container.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine::inject {

void Container::QueueForInjection(Component* component) {
    if (std::find(queue.begin(), queue.end(), component) == queue.end())
        queue.push_back(component);
}

void Container::InjectQueued() {
    // Moved out first, so components queued during an InjectFrom wait for the next call.
    std::vector<Component*> pending = std::move(queue);
    queue.clear();
    for (Component* c : pending)
        c->InjectFrom(*this);
}

void Container::Clear() {
    bindings.clear();
    queue.clear();
}

}  // namespace engine::inject
