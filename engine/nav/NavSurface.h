#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

// How the navigation mesh treats the static colliders of this object and of its children.
enum class NavArea : uint8_t {
    Walkable,  // the upward faces are floor
    Obstacle,  // takes room away (what every other static collider does)
    Ignore,    // not part of the mesh at all (a door that will move away, a decoration)
};

// Marks the colliders of an object (and of its children) for the navigation mesh. Without it,
// a static collider is walkable when its object carries one of NavWorld::walkableTags and an
// obstacle otherwise. Read when the mesh is built.
class NavSurface : public Component {
public:
    NavArea area = NavArea::Walkable;

    NavSurface() = default;
    explicit NavSurface(NavArea a) : area(a) {}
};

}  // namespace engine
