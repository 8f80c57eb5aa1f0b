#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class Animator;
class Transform;

// A walk cycle for bodies without a skeleton: lifts its limbs one after another while the
// animator's speed parameter says the body moves, each limb once a cycle, and lets them down
// when it stands. Limbs may also swing forward and back about their own pivot (legs from the
// hip, arms from the shoulder), each a cycle, spread like the lifts: two limbs swing in
// opposition. The limbs' local positions and rotations when first posed are their rest pose.
class StrideCycle : public Component {
public:
    Animator* animator = nullptr;
    // The float parameter that reads 0 standing and 1 at full speed.
    std::string speedParameter;
    // Lifted in list order, evenly spread over a cycle.
    std::vector<Transform*> limbs;
    // Height of a step at full speed, in the limbs' parent space.
    float liftHeight = 0.1f;
    // Steps (lifts of any limb) a second at full speed.
    float stepsPerSecond = 3.f;
    // Swing at full speed, in degrees each way about the limb's local X axis; 0 keeps the
    // rest rotation. A limb hanging down (-Y) with +Z ahead swings ahead while it is lifted
    // when this is negative, behind when it is positive.
    float swingDegrees = 0.f;
    // Below this speed the limbs rest.
    float minSpeed = 0.1f;

    // Where the cycle stands, in [0, 1).
    float Phase() const { return phase; }

    void LateUpdate() override;

private:
    std::vector<Vec3> rest;
    std::vector<Quat> restRotation;
    uint32_t speedId = 0;
    float phase = 0.f;
};

}  // namespace engine
