/*
 * Answers questions about the colliders between steps: the static solids near a box, the nearest
 * hit of a ray, and the colliders touching a sphere. Most shapes are used as the last step left
 * them, while movers and colliders that joined since are refreshed on the spot where a query needs
 * them. That refresh writes to the records, so these queries are not read-only.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Queries

const std::vector<Shape>& PhysicsWorld::CollectSolids(const Aabb& box) {
    // The few colliders met here are checked through their parents: one of them may have been
    // re-parented since the last step.
    auto staticSolid = [this](const Record& r) {
        if (!r.collider || r.collider->isTrigger)
            return false;
        return !HasBodyNow(r);
    };
    solidShapes.clear();
    solidBoxes.clear();
    grids[StaticSolids].Query(box, [&](int slot) {
        Record& r = records[static_cast<size_t>(slot)];
        // The grid may still list slots that were freed or reused since it was built. A reused one
        // is pending and is left to the loop below, so it isn't added twice.
        if (!r.pending && r.box.Overlaps(box) && staticSolid(r)) {
            solidShapes.push_back(ShapeOf(r));
            solidBoxes.push_back(r.box);
        }
    });
    for (int slot : pendingSlots) {
        Record& r = records[static_cast<size_t>(slot)];
        if (!staticSolid(r))
            continue;
        RefreshShape(r);
        if (r.box.Overlaps(box)) {
            solidShapes.push_back(ShapeOf(r));
            solidBoxes.push_back(r.box);
        }
    }
    // The result is a shared buffer that the next call overwrites; solidBoxes holds the matching
    // boxes at the same indices.
    return solidShapes;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, bool includeTriggers) {
    float len = glm::length(direction);
    // Written as a negation so that a maxDistance that is not a number is refused too.
    if (len < 1e-6f || !(maxDistance > 0.f))
        return false;
    Vec3 dir = direction / len;
    float best = maxDistance;
    Record* found = nullptr;
    Vec3 foundNormal(0.f);
    for (Record& r : records) {
        if (!r.collider)
            continue;
        // The bounds first: they sit in the record, the filters need the collider's object.
        const Shape& shape = CurrentShape(r);
        // CurrentShape has to come first, as it may renew r.box. Since best shrinks with each hit,
        // farther boxes drop out early.
        if (!r.box.IntersectsRay(origin, dir, best))
            continue;
        if (!includeTriggers && r.collider->isTrigger && !r.mover)
            continue;
        int layer = r.collider->gameObject().layer;
        // Layer 3 passes if bit 3 of the mask is set; layers outside 0 to 31 are not filtered.
        if (layer >= 0 && layer < 32 && !((layerMask >> layer) & 1u))
            continue;
        float d;
        Vec3 n;
        if (!shape.Raycast(origin, dir, best, d, n))
            continue;
        // On equal distances the lower serial wins, so the result doesn't depend on which slots
        // were reused.
        if (found && d == best && r.collider->serial > found->collider->serial)
            continue;
        best = d;
        found = &r;
        foundNormal = n;
    }
    if (!found)
        return false;
    hit.collider = found->collider;
    hit.distance = best;
    hit.point = origin + dir * best;
    hit.normal = foundNormal;
    return true;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                                uint32_t layerMask, bool includeTriggers) {
    results.clear();
    Shape probe = Shape::MakeSphere(center, radius);
    Aabb box = probe.Bounds();
    auto consider = [&](Record& r) {
        if (!r.collider)
            return;
        if (!includeTriggers && r.collider->isTrigger && !r.mover)
            return;
        int layer = r.collider->gameObject().layer;
        if (layer >= 0 && layer < 32 && !((layerMask >> layer) & 1u))
            return;
        const Shape& shape = CurrentShape(r);
        if (r.box.Overlaps(box) && probe.Overlaps(shape))
            results.push_back(r.collider);
    };
    // Every collider that was in the world at the last step is seen where it was then; movers
    // may have moved since, and colliders that joined since then are seen where they are now.
    for (Record& r : records) {
        if (r.mover || (r.collider && !r.pending && r.box.Overlaps(box)))
            consider(r);
    }
    for (int slot : pendingSlots) {
        // Pending movers were already considered in the first loop and would otherwise be listed
        // twice.
        if (!records[static_cast<size_t>(slot)].mover)
            consider(records[static_cast<size_t>(slot)]);
    }
    std::sort(results.begin(), results.end(),
              [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
    return static_cast<int>(results.size());
}

}  // namespace engine
