#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/ChangeCounter.h"

namespace engine {

// Shared by an object and every Ref to it; `alive` turns false when the object is destroyed.
struct Lifetime {
    bool alive = true;
};

// Base of everything a scene owns (game objects and components). Gives the weak-handle
// lifetime that Ref<T> reads.
class Object {
public:
    Object() : lifetime(std::make_shared<Lifetime>()) {}
    virtual ~Object() {
        lifetime->alive = false;
        destroyed.Changed();
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifetime>& GetLifetime() const { return lifetime; }

    // Destroys a game object (with its children) or a component at the end of the frame.
    static void Destroy(Object* object);

    // Counts the objects that ended. While it stays the same, every lifetime that was alive
    // still is, so a holder of many lifetimes can skip reading them.
    static const ChangeCounter& Destroyed() { return destroyed; }

protected:
    friend class Scene;
    bool destroyRequested = false;

private:
    std::shared_ptr<Lifetime> lifetime;
    static inline ChangeCounter destroyed;
};

}  // namespace engine
