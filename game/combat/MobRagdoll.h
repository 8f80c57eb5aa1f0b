#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Rigidbody;
}

// The physics body of a character, limp on death.
class MobRagdoll : public engine::Component {
public:
    // Receives the death impulse.
    engine::Rigidbody* mainRigidbody = nullptr;
    // Every body of the ragdoll.
    std::vector<engine::Rigidbody*> rigidbodies;

    // Going limp remembers where the bodies sit; turning kinematic again puts them back there,
    // at rest, so the body is whole again.
    void ChangeKinematic(bool isKinematic);
    // direction x force on the main body, at once.
    void AddBodyForce(engine::Vec3 direction, float force);

private:
    struct Pose {
        engine::Rigidbody* body;
        engine::Vec3 localPosition;
        engine::Quat localRotation;
    };
    std::vector<Pose> poses;
};
