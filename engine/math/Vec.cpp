/*
 * Converts between quaternions, Euler angles in degrees and look directions, and measures or
 * limits the angle between two rotations.
 */
#include "engine/math/Vec.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, kVecRight);
    Quat qy = glm::angleAxis(r.y, kVecUp);
    Quat qz = glm::angleAxis(r.z, kVecForward);
    return qy * qx * qz;
}

Vec3 EulerFromQuat(const Quat& q) {
    // Inverse of QuatFromEuler (Y * X * Z order).
    glm::mat3 m = glm::mat3_cast(q);
    // For Y * X * Z the third column is (sin y cos x, -sin x, cos y cos x), so its middle entry
    // gives x.
    float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With cos x near 0, y and z turn about one axis, so y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0.f)
            deg[i] += 360.f;
    }
    return deg;
}

Quat QuatLookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f)
        return QuatIdentity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f)
        r = glm::cross(kVecForward, f);
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float QuatAngle(const Quat& a, const Quat& b) {
    // q and -q are one rotation, hence abs; min keeps rounding from leaving acos's domain.
    float d = std::min(std::abs(glm::dot(a, b)), 1.f);
    return glm::degrees(2.f * std::acos(d));
}

Quat QuatRotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = QuatAngle(from, to);
    if (angle <= maxDegrees || angle < 1e-4f)
        return to;
    // For example, 90 degrees apart with a limit of 30 gives t = 1/3.
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace engine
