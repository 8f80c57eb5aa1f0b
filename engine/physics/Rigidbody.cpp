/*
 * Turns pushes on a body into stored force and torque or into immediate velocity changes, and
 * joins or leaves the scene's physics world as the component is enabled or disabled. The
 * continuous modes add to accumulators that the world applies at its next step, while the other
 * modes change velocity at once. A kinematic body ignores both, and a push that is accepted also
 * wakes the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (worldIndex < 0)
        return;
    if (PhysicsWorld* world = PhysicsWorld::For(scene()))
        world->RemoveBody(*this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic)
        return;
    float invMass = mass > 0.f ? 1.f / mass : 0.f;
    switch (mode) {
        case ForceMode::Force:
            accumulatedForce += force;
            break;
        case ForceMode::Acceleration:
            // Scaled by mass so that both continuous modes share one accumulator: with mass 2, an
            // acceleration of 6 is stored as 12, while an impulse of 6 adds 3 to the velocity.
            accumulatedForce += force * mass;
            break;
        case ForceMode::Impulse:
            velocity += force * invMass;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
    WakeUp();
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic)
        return;
    switch (mode) {
        case ForceMode::Force:
            accumulatedTorque += torque;
            break;
        case ForceMode::Acceleration:
            accumulatedTorque += invInertia > 0.f ? torque / invInertia : Vec3(0.f);
            break;
        case ForceMode::Impulse:
            angularVelocity += torque * invInertia;
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
    WakeUp();
}

void Rigidbody::Sleep() {
    sleeping = true;
    velocity = angularVelocity = Vec3(0.f);
    accumulatedForce = accumulatedTorque = Vec3(0.f);
}

void Rigidbody::WakeUp() {
    sleeping = false;
    restTime = 0.f;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Attach(scene())->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::For(scene()))
        world->RemoveBody(*this);
}

}  // namespace engine
