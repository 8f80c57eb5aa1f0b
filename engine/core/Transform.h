#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

// Position, rotation and scale, relative to a parent. The world position, rotation and lossy
// scale are kept once worked out, until a local value of this transform or of one of its
// parents changes, or it moves to another parent: every change goes through a setter, which
// marks the whole subtree stale.
class Transform : public Component {
public:
    Vec3 localPosition() const { return ownPosition; }
    void SetLocalPosition(const Vec3& v) {
        ownPosition = v;
        Invalidate();
    }
    Quat localRotation() const { return ownRotation; }
    void SetLocalRotation(const Quat& q) {
        ownRotation = q;
        Invalidate();
    }
    Vec3 localScale() const { return ownScale; }
    void SetLocalScale(const Vec3& v) {
        ownScale = v;
        Invalidate();
    }

    Transform* parent() const { return parentTransform; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children; }
    Transform* Find(const char* childName) const;  // direct child by name

    Vec3 position() const { return Fresh().worldPosition; }
    void SetPosition(const Vec3& world);
    Quat rotation() const { return Fresh().worldRotation; }
    void SetRotation(const Quat& world);
    Vec3 lossyScale() const { return Fresh().worldScale; }
    // Changes whenever the world pose may have changed since it was last read: equal numbers
    // from two calls mean the same position, rotation and scale.
    uint32_t worldVersion() const { return Fresh().version; }
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    Vec3 localEulerAngles() const { return EulerFromQuat(ownRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    Vec3 forward() const { return rotation() * kVecForward; }
    Vec3 right() const { return rotation() * kVecRight; }
    Vec3 up() const { return rotation() * kVecUp; }
    void SetForward(const Vec3& direction);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kVecUp);

    // These go through the local values of every parent in turn (the kept values are for this
    // transform's own pose only).
    Mat4 localToWorldMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

    bool IsChildOf(const Transform* other) const;

private:
    friend class GameObject;
    friend class Scene;
    // Marks the world values of this transform and of everything below it stale.
    void Invalidate() {
        if (!stale)
            InvalidateTree();
    }
    void InvalidateTree();
    const Transform& Fresh() const {
        if (stale)
            Recompute();
        return *this;
    }
    void Recompute() const;

    Vec3 ownPosition{0.f};
    Quat ownRotation = QuatIdentity();
    Vec3 ownScale{1.f};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    // The world values, worked out from the parents when stale. A stale transform has only
    // stale transforms below it, so a change stops at the first stale one it meets.
    mutable Vec3 worldPosition{0.f};
    mutable Quat worldRotation = QuatIdentity();
    mutable Vec3 worldScale{1.f};
    mutable uint32_t version = 0;
    mutable bool stale = false;
};

}  // namespace engine
