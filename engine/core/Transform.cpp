/*
 * Stores a pose as local values and derives the world pose from the chain of parents on demand.
 * Setters for world values convert into the parent's space and end in the local setters, which
 * mark the subtree stale; the next read of a world value runs Recompute. Point and matrix
 * conversions bypass the kept values and recurse through the parents.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::InvalidateTree() {
    stale = true;
    // Invalidate skips a child that is already stale, since everything below it is stale too.
    for (Transform* c : children)
        c->Invalidate();
}

void Transform::Recompute() const {
    // The same steps as a walk up the parents for each value: the position through every
    // parent's local values in turn, the rotation and the scale from the parent's.
    if (parentTransform) {
        worldPosition = parentTransform->TransformPoint(ownPosition);
        // Reading the parent's rotation also refreshes the parent, so no fresh transform is left
        // under a stale one. Otherwise a later change above would stop at the stale parent and
        // never reach this transform.
        worldRotation = parentTransform->rotation() * ownRotation;
        worldScale = parentTransform->lossyScale() * ownScale;
    } else {
        worldPosition = ownPosition;
        worldRotation = ownRotation;
        worldScale = ownScale;
    }
    // Counts recomputations, so setting an equal value also changes the number at the next read.
    ++version;
    stale = false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this)
        return;
    // The world pose has to be read while the old parent is still linked.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parentTransform)
        std::erase(parentTransform->children, this);
    parentTransform = newParent;
    if (newParent)
        newParent->children.push_back(this);
    // The new parent may be stale, and then this subtree must be stale as well.
    InvalidateTree();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 6 under a parent scale of 2 gives a local 3. A parent component of 0
        // cannot be divided by, so the world value is taken as the local one.
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1.f);
        SetLocalScale(Vec3(ps.x != 0.f ? worldScale.x / ps.x : worldScale.x,
                           ps.y != 0.f ? worldScale.y / ps.y : worldScale.y,
                           ps.z != 0.f ? worldScale.z / ps.z : worldScale.z));
    }
    // Comes last, so the object is told once the links and the pose are settled.
    gameObject().OnParentChanged();
}

Transform* Transform::Find(const char* childName) const {
    for (Transform* c : children) {
        if (c->gameObject().name == childName)
            return c;
    }
    return nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 local = glm::translate(Mat4(1.f), ownPosition) * glm::mat4_cast(ownRotation) *
                 glm::scale(Mat4(1.f), ownScale);
    return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
}

void Transform::SetPosition(const Vec3& world) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quat& world) {
    // Cancels the parent's rotation, so that parent times local gives `world` again.
    SetLocalRotation(parentTransform ? glm::inverse(parentTransform->rotation()) * world : world);
}

void Transform::SetForward(const Vec3& direction) {
    SetRotation(QuatLookRotation(direction));
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    SetRotation(QuatLookRotation(worldPoint - position(), worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 p = ownRotation * (ownScale * local) + ownPosition;
    return parentTransform ? parentTransform->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // Undoes the steps of TransformPoint in reverse, outermost parent first. With position 10 and
    // scale 2 on an axis and no rotation, world 14 becomes local 2; an axis scaled to 0 yields 0.
    Vec3 p = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    p = glm::inverse(ownRotation) * (p - ownPosition);
    return Vec3(ownScale.x != 0.f ? p.x / ownScale.x : 0.f,
                ownScale.y != 0.f ? p.y / ownScale.y : 0.f,
                ownScale.z != 0.f ? p.z / ownScale.z : 0.f);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child; a null `other` gives false.
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == other)
            return true;
    }
    return false;
}

}  // namespace engine
