/*
 * Converts positions, rotations and scales between local and world space by walking up the parent
 * links. Only local values are stored, so a change to one transform shows at once in everything
 * below it, and each world read costs a walk to the root. The world setters turn their argument
 * into the parent's space and write the local fields.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this)
        return;
    // Read before the links change, because these values are computed through the old parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parentTransform)
        std::erase(parentTransform->children, this);
    parentTransform = newParent;
    if (newParent)
        newParent->children.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 becomes
        // a local 3. An axis where the parent is 0 takes the world scale unchanged.
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1.f);
        localScale = Vec3(ps.x != 0.f ? worldScale.x / ps.x : worldScale.x,
                          ps.y != 0.f ? worldScale.y / ps.y : worldScale.y,
                          ps.z != 0.f ? worldScale.z / ps.z : worldScale.z);
    }
    // Comes last, when the links and local values are final.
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
    Mat4 local = glm::translate(Mat4(1.f), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1.f), localScale);
    return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
    if (!parentTransform)
        return localPosition;
    // An object's own rotation and scale do not move its origin, so only the parents' steps apply.
    return parentTransform->TransformPoint(localPosition);
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quat& world) {
    // The parent's rotation cancels its inverse when rotation() multiplies them back together.
    localRotation = parentTransform ? glm::inverse(parentTransform->rotation()) * world : world;
}

Vec3 Transform::lossyScale() const {
    return parentTransform ? parentTransform->lossyScale() * localScale : localScale;
}

void Transform::SetForward(const Vec3& direction) {
    SetRotation(QuatLookRotation(direction));
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    SetRotation(QuatLookRotation(worldPoint - position(), worldUp));
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position x = 1, a local x of 3
    // becomes 7.
    Vec3 p = localRotation * (localScale * local) + localPosition;
    return parentTransform ? parentTransform->TransformPoint(p) : p;
}

Transform::WorldValues Transform::World(const Vec3& local, bool withRotation) const {
    // Both points take each parent's step as TransformPoint does; the rotation and the scale
    // multiply from the top down as rotation() and lossyScale() do, so the parents are
    // remembered on the way up.
    constexpr int kMaxDepth = 16;
    const Transform* chain[kMaxDepth];
    int depth = 0;
    WorldValues w;
    w.position = localPosition;
    w.point = localRotation * (localScale * local) + localPosition;
    for (const Transform* t = parentTransform; t; t = t->parentTransform) {
        w.position = t->localRotation * (t->localScale * w.position) + t->localPosition;
        w.point = t->localRotation * (t->localScale * w.point) + t->localPosition;
        if (depth < kMaxDepth)
            chain[depth] = t;
        // Counts on past the array's end, so the check below can tell that some parents were not
        // stored.
        ++depth;
    }
    // The position and point are already complete here; only the rotation and scale need the full
    // chain, so they fall back on the recursive functions.
    if (depth > kMaxDepth) {
        if (withRotation)
            w.rotation = rotation();
        w.lossyScale = lossyScale();
        return w;
    }
    if (depth == 0) {
        if (withRotation)
            w.rotation = localRotation;
        w.lossyScale = localScale;
        return w;
    }
    // Starts at the root, the last entry stored. Float products depend on grouping, so this order
    // is what keeps the result identical to lossyScale().
    Vec3 scale = chain[depth - 1]->localScale;
    for (int i = depth - 2; i >= 0; --i)
        scale = scale * chain[i]->localScale;
    w.lossyScale = scale * localScale;
    if (withRotation) {
        Quat turn = chain[depth - 1]->localRotation;
        for (int i = depth - 2; i >= 0; --i)
            turn = turn * chain[i]->localRotation;
        w.rotation = turn * localRotation;
    }
    return w;
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    // Undoes TransformPoint from the root down, each level in reverse: move, rotation, scale. A
    // world x of 7 with position 1 and scale 2 gives 3; an axis scaled to 0 cannot be undone and
    // gives 0.
    Vec3 p = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
    p = glm::inverse(localRotation) * (p - localPosition);
    return Vec3(localScale.x != 0.f ? p.x / localScale.x : 0.f,
                localScale.y != 0.f ? p.y / localScale.y : 0.f,
                localScale.z != 0.f ? p.z / localScale.z : 0.f);
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == other)
            return true;
    }
    return false;
}

}  // namespace engine
