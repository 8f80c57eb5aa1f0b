#pragma once

#include <cstdint>
#include <memory>
#include <string>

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
        ++destroyedCount;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifetime>& GetLifetime() const { return lifetime; }

    // Destroys a game object (with its children) or a component at the end of the frame.
    static void Destroy(Object* object);

    // How many objects have ended so far. While it stays the same, every lifetime that was alive
    // still is, so a holder of many lifetimes can skip reading them. It only grows and is not
    // reset with the other statics: a count from before a reset must never look current again.
    static uint64_t DestroyedCount() { return destroyedCount; }

protected:
    friend class Scene;
    bool destroyRequested = false;

private:
    std::shared_ptr<Lifetime> lifetime;
    static inline uint64_t destroyedCount = 0;
};

}  // namespace engine
