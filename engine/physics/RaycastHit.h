#pragma once

#include "engine/math/Vec.h"

namespace engine {

class Collider;

// Result of a ray cast: the collider hit, the point and surface normal, and the distance along
// the ray.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
};

}  // namespace engine
