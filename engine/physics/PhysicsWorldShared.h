#pragma once

#include <cstddef>

#include "engine/core/Prefetch.h"

// What the parts of PhysicsWorld (one class over several files) share.

namespace engine::physics_world {

// How many bodies (or colliders) ahead a loop over all of them asks for their fields.
constexpr size_t kBodyPrefetch = 16;

// Asks for the cache lines of an object (or of its first `bytes`).
inline void PrefetchObject(const void* object, size_t bytes) {
    const char* p = static_cast<const char*>(object);
    for (size_t offset = 0; offset < bytes; offset += 64)
        Prefetch(p + offset);
    Prefetch(p + bytes - 1);
}

}  // namespace engine::physics_world
