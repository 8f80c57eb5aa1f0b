#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// Position, rotation and scale, relative to a parent. World values are computed through the
// parents on demand.
class Transform : public Component {
public:
    Vec3 localPosition{0.f};
    Quat localRotation = QuatIdentity();
    Vec3 localScale{1.f};

    Transform* parent() const { return parentTransform; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children; }
    Transform* Find(const char* childName) const;  // direct child by name

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    Vec3 lossyScale() const;
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation = QuatFromEuler(degrees); }

    Vec3 forward() const { return rotation() * kVecForward; }
    Vec3 right() const { return rotation() * kVecRight; }
    Vec3 up() const { return rotation() * kVecUp; }
    void SetForward(const Vec3& direction);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kVecUp);

    Mat4 localToWorldMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    // position(), TransformPoint(local), rotation() and lossyScale() from a single walk up the
    // parents (the same values, bit for bit), for colliders that need them every frame. Without
    // `withRotation` the rotation is left as identity (a sphere has no use for it).
    struct WorldValues {
        Vec3 position;
        Vec3 point;
        Quat rotation = QuatIdentity();
        Vec3 lossyScale;
    };
    WorldValues World(const Vec3& local, bool withRotation = true) const;

    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class Scene;
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
};

}  // namespace engine
