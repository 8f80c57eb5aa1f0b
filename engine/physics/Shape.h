#pragma once

#include <cstdint>

#include "engine/math/Vec.h"

namespace engine {

// Axis-aligned box in world space.
struct Aabb {
    Vec3 min{0.f};
    Vec3 max{0.f};

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
    Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
    // Slab test of the ray origin + t * dir, 0 <= t <= maxDistance.
    bool IntersectsRay(const Vec3& origin, const Vec3& dir, float maxDistance) const;
};

enum class ShapeType : uint8_t { Sphere, Box, Capsule };

// A collider's solid in world space: a sphere, an oriented box or a capsule (a segment with a
// radius). Distances are signed: negative inside the solid.
struct Shape {
    ShapeType type = ShapeType::Sphere;
    Vec3 center{0.f};                // sphere and box centre, capsule midpoint
    Quat rotation = QuatIdentity();  // box orientation
    Vec3 halfExtents{0.f};           // box
    float radius = 0.f;              // sphere and capsule
    Vec3 a{0.f};                     // capsule segment ends
    Vec3 b{0.f};

    static Shape MakeSphere(const Vec3& center, float radius);
    static Shape MakeBox(const Vec3& center, const Quat& rotation, const Vec3& halfExtents);
    static Shape MakeCapsule(const Vec3& a, const Vec3& b, float radius);

    Aabb Bounds() const;
    // Signed distance from p to the surface and the outward surface normal nearest to p.
    float SignedDistance(const Vec3& p, Vec3& normal) const;
    // The point of the solid nearest to p (p itself when p is inside).
    Vec3 ClosestPoint(const Vec3& p) const;
    bool Contains(const Vec3& p) const;
    // Smallest signed distance between the segment p0-p1 and the solid: `t` is the parameter
    // (0..1) of the segment point where it is reached, `normal` points from the solid towards it.
    float SegmentDistance(const Vec3& p0, const Vec3& p1, float& t, Vec3& normal) const;
    // Whether the two solids share interior points (touching surfaces do not count).
    bool Overlaps(const Shape& other) const;
    // Ray from `origin` along the unit vector `dir`; hits the surface from outside within
    // maxDistance. A ray that starts inside the solid does not hit it.
    bool Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
                 Vec3& normal) const;
};

}  // namespace engine
