#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

// Where the last Move touched something.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline bool HasFlag(CollisionFlags flags, CollisionFlags f) {
    return (static_cast<uint8_t>(flags) & static_cast<uint8_t>(f)) != 0;
}

// The capsule character controller: an upright capsule that moves only when told to (Move)
// and then slides along static colliders (non-trigger colliders without a Rigidbody), stands
// on floors and boxes and climbs ledges up to stepOffset. It is itself a collider, so triggers
// see it like a body. Setting the transform's position teleports it.
class CharacterMover : public Collider {
public:
    float radius = 0.5f;
    float height = 2.f;
    // Contacts closer than this count (grounded while standing), without pushing.
    float skinWidth = 0.02f;
    float stepOffset = 0.3f;
    // Steepest walkable surface, in degrees from horizontal.
    float slopeLimit = 45.f;

    // Moves by `motion` (world units), colliding with static geometry. A disabled mover, or one
    // on an inactive object, does not move.
    CollisionFlags Move(const Vec3& motion);

    // Touched walkable ground during the last Move.
    bool isGrounded() const { return grounded; }
    // Displacement of the last Move divided by that frame's scaled time.
    Vec3 velocity() const { return lastVelocity; }
    CollisionFlags collisionFlags() const { return flags; }

    Shape WorldShape() const override;
    Vec3 Measures() const override { return Vec3(radius, height, 0.f); }

private:
    Shape ShapeAt(const Vec3& position) const;
    Vec3 lastVelocity{0.f};
    CollisionFlags flags = CollisionFlags::None;
    bool grounded = false;
};

}  // namespace engine
