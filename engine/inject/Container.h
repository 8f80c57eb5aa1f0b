#pragma once

#include <typeindex>
#include <vector>

namespace engine {
class Component;
}

namespace engine::inject {

// Binds one instance per type and hands them to injection methods. A component with a
// `Construct(A*, B*, ...)` method overrides Component::InjectFrom with
// `container.Call(this, &MyComponent::Construct);`.
class Container {
public:
    // Binds T to one shared instance (created by the caller, so eagerly).
    template <typename T>
    void Bind(T* instance) {
        for (auto& b : bindings) {
            if (b.type == std::type_index(typeid(T))) {
                b.instance = instance;
                return;
            }
        }
        bindings.push_back({std::type_index(typeid(T)), instance});
    }

    // The instance bound to exactly T, or null.
    template <typename T>
    T* Resolve() const {
        for (const auto& b : bindings) {
            if (b.type == std::type_index(typeid(T)))
                return static_cast<T*>(b.instance);
        }
        return nullptr;
    }

    template <typename C, typename... Args>
    void Call(C* self, void (C::*method)(Args*...)) {
        (self->*method)(Resolve<Args>()...);
    }

    void QueueForInjection(Component* component);
    // Calls InjectFrom on every queued component, in queue order, and empties the queue.
    void InjectQueued();
    void Clear();

private:
    struct Binding {
        std::type_index type;
        void* instance;
    };
    std::vector<Binding> bindings;
    std::vector<Component*> queue;
};

}  // namespace engine::inject
