#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/Shape.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct RaycastHit;

// A solid or trigger volume on a game object. While enabled on an active object it belongs to
// its scene's PhysicsWorld (created on first use). The world shape follows the transform:
// position, rotation and lossy scale.
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter / Stay / Exit) and blocks nothing.
    bool isTrigger = false;
    // Offset of the shape from the transform, in local space.
    Vec3 center{0.f};
    // A trigger that ignores triggers reports solid colliders and character movers only: its
    // overlaps with other triggers reach neither side. For sensors that look for bodies.
    bool ignoreTriggers = false;
    // Off: its overlaps report enter and exit only, no stay in every frame (to either side).
    bool reportStay = true;

    // The nearest enabled Rigidbody on this object or one of its parents, or none.
    Rigidbody* attachedRigidbody() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view other) const;

    // The shape in world space, from the transform as it is now.
    virtual Shape WorldShape() const = 0;
    // What the shape is made of besides `center` and the transform's pose: a box's size, a
    // sphere's radius, a capsule's radius and height. The physics world compares them (and
    // the pose's version) with those of its last look to tell whether a shape has changed.
    virtual Vec3 Measures() const = 0;
    Aabb bounds() const { return WorldShape().Bounds(); }
    Vec3 ClosestPoint(const Vec3& point) const { return WorldShape().ClosestPoint(point); }
    // Ray against this collider alone; `direction` need not be normalised.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                 RaycastHit& hit) const;

    // True while the collider is registered with its world.
    bool InWorld() const { return worldSlot >= 0; }
    // Order in which colliders first joined a world (the order of trigger dispatch).
    uint32_t Serial() const { return serial; }

protected:
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class PhysicsWorld;
    int worldSlot = -1;
    uint32_t serial = 0;
};

}  // namespace engine
