#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass x distance / s^2, applied over the next step
    Acceleration,    // distance / s^2, applied over the next step, ignores mass
    Impulse,         // mass x distance / s, at once
    VelocityChange,  // distance / s, at once, ignores mass
};

// A body moved by the physics world: gravity, forces, drag, rotation, and contacts with static
// colliders (floors, boxes, walls). Its shape is the non-trigger colliders on its object and on
// children that have no Rigidbody of their own. A kinematic body is moved only by its transform.
// The centre of mass is the transform's position.
//
// Most bodies are kinematic, and a step only reads the kinematic flag and clears the motion of
// each: those fields come first, and the object starts on a cache line, so that they share one
// line (the one after the component's own fields).
class alignas(64) Rigidbody : public Component {
public:
    static constexpr float kGravity = -9.81f;

    ~Rigidbody() override;

    bool isKinematic = false;

private:
    friend class PhysicsWorld;
    bool sleeping = false;
    bool wasKinematic = false;

public:
    Vec3 velocity{0.f};         // world units per second
    Vec3 angularVelocity{0.f};  // radians per second, world axes

private:
    Vec3 accumulatedForce{0.f};   // as acceleration x mass, cleared every step
    Vec3 accumulatedTorque{0.f};  // as angular acceleration / inverse inertia

public:
    float mass = 1.f;
    bool useGravity = true;
    float drag = 0.f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.f;
    float bounciness = 0.3f;  // restitution of hits faster than 1 unit/s
    float friction = 0.6f;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // A body at rest on something sleeps until it is pushed, its velocity is set, it is
    // moved off its support, or its kinematic flag changes.
    bool IsSleeping() const { return sleeping; }
    void Sleep();
    void WakeUp();

    // Inverse of the (spherical) moment of inertia the world last computed from the shape.
    float inverseInertia() const { return invInertia; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float invInertia = 10.f;  // a 0.5-radius unit sphere until the world knows better
    float restTime = 0.f;
    int worldIndex = -1;
};

}  // namespace engine
