/*
 * Switches a character's rigid bodies between kinematic and simulated, keeping their local poses
 * while they are limp.
 */
#include "game/combat/MobRagdoll.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

void MobRagdoll::ChangeKinematic(bool isKinematic) {
    // Poses are saved only while none are held, so a repeated call to go limp does not replace
    // them with those of the fallen body.
    if (!isKinematic && poses.empty()) {
        for (engine::Rigidbody* body : rigidbodies) {
            if (!body)
                continue;
            const engine::Transform& t = body->transform();
            poses.push_back({body, t.localPosition(), t.localRotation()});
        }
    }
    for (engine::Rigidbody* body : rigidbodies) {
        if (body)
            body->isKinematic = isKinematic;
    }
    if (!isKinematic)
        return;
    for (const Pose& pose : poses) {
        pose.body->transform().SetLocalPosition(pose.localPosition);
        pose.body->transform().SetLocalRotation(pose.localRotation);
        pose.body->velocity = engine::Vec3(0.f);
        pose.body->angularVelocity = engine::Vec3(0.f);
    }
    // Emptied so that the next fall records fresh poses.
    poses.clear();
}

void MobRagdoll::AddBodyForce(engine::Vec3 direction, float force) {
    if (mainRigidbody)
        mainRigidbody->AddForce(direction * force, engine::ForceMode::Impulse);
}
