/*
 * Ties a collider's lifetime to its scene's PhysicsWorld and answers queries about its object.
 * Enabling registers it, creating the world if needed; the other hooks only look the world up,
 * since it may already be gone.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Forget also voids queued events and exits naming this collider, so the world does not follow
    // a dangling pointer.
    if (PhysicsWorld* world = PhysicsWorld::For(scene()))
        world->Forget(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Attach(scene())->AddCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::For(scene()))
        world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    // Exits owed to the colliders this one overlapped go out now, while it still exists.
    if (PhysicsWorld* world = PhysicsWorld::For(scene()))
        world->DeliverDeparturesOf(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object; disabled bodies are passed over and the search goes on
    // upward.
    for (Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().Components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            if (body && body->enabled())
                return body;
        }
    }
    return nullptr;
}

const std::string& Collider::tag() const {
    return gameObject().tag;
}

bool Collider::CompareTag(std::string_view other) const {
    return gameObject().tag == other;
}

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                       RaycastHit& hit) const {
    float len = glm::length(direction);
    // The negated comparison also rejects a NaN distance. On every false return hit is left
    // untouched.
    if (len < 1e-6f || !(maxDistance > 0.f))
        return false;
    // Normalising keeps maxDistance and hit.distance in world units whatever the length of
    // direction.
    Vec3 dir = direction / len;
    float distance;
    Vec3 normal;
    if (!WorldShape().Raycast(origin, dir, maxDistance, distance, normal))
        return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = distance;
    hit.point = origin + dir * distance;
    hit.normal = normal;
    return true;
}

}  // namespace engine
