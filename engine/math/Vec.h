#pragma once

// The build defines this for every target, so that all files see glm's types alike.
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kVecUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kVecForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kVecRight{1.f, 0.f, 0.f};

inline Quat QuatIdentity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}
// Rotation from Euler angles in degrees (applied Z, then X, then Y, as a Y-up engine does).
Quat QuatFromEuler(const Vec3& degrees);
Vec3 EulerFromQuat(const Quat& q);
// Rotation that looks along `forward` with `up` as the up direction.
Quat QuatLookRotation(const Vec3& forward, const Vec3& up = kVecUp);
// Moves from a to b by at most maxDegrees.
Quat QuatRotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float QuatAngle(const Quat& a, const Quat& b);

}  // namespace engine
