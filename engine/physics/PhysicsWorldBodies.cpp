/*
 * Advances the dynamic rigid bodies and pushes them out of static solids with an iterative impulse
 * solver. Integrate splits the frame into substeps and takes one body at a time through all of
 * them; SubstepBody moves the body, then has its shapes gathered, its contacts found and those
 * contacts resolved. These stages hand data on through the shared scratch lists bodyShapes and
 * contacts, so they must run in that order and one body must be finished before the next begins. A
 * sleeping body skips the substeps while nothing pushes it and a static solid still supports it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldShared.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_world::kBodyPrefetch;
using physics_world::PrefetchObject;

namespace {

constexpr float kSubstep = 1.f / 60.f;
constexpr float kRestitutionThreshold = 1.f;
// Both speeds must stay under their limits, in contact, for kSleepDelay seconds without a break
// before the body sleeps.
constexpr float kSleepSpeed = 0.12f;
constexpr float kSleepAngularSpeed = 0.25f;
constexpr float kSleepDelay = 0.3f;
constexpr float kSupportMargin = 0.03f;
constexpr float kPenetrationSlop = 0.002f;
constexpr int kSolverIterations = 8;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rigid bodies

void PhysicsWorld::Integrate(float dt) {
    // The 1e-3 keeps rounding from adding a substep: a dt of 1/60 gives 1, 0.05 gives 3. At the
    // cap the pieces grow instead: 0.2 s would need 12, so with maxSubsteps 8 each lasts 0.025 s.
    // The inner max keeps the clamp's bounds in order for a maxSubsteps below 1.
    int steps =
        std::clamp(static_cast<int>(std::ceil(dt / kSubstep - 1e-3f)), 1, std::max(1, maxSubsteps));
    float h = dt / static_cast<float>(steps);
    // Holes hold -1, which the loop below would use as an index into bodies.
    if (bodyOrderHoles > 0)
        CompactBodyOrder();
    const size_t count = bodyOrder.size();
    for (size_t i = 0; i < count; ++i) {
        // Most bodies are kinematic and cost one read of their fields (one cache line, see
        // Rigidbody): that of the bodies a few places ahead is asked for now, so that the read
        // finds it in the cache.
        if (i + kBodyPrefetch < count) {
            const Rigidbody* ahead =
                bodies[static_cast<size_t>(bodyOrder[i + kBodyPrefetch])].rigidbody;
            PrefetchForWrite(&ahead->isKinematic);
        }
        BodyEntry& entry = bodies[static_cast<size_t>(bodyOrder[i])];
        Rigidbody& rb = *entry.rigidbody;
        if (rb.isKinematic) {
            // Cleared at every step, so forces gathered while kinematic do not launch the body
            // once it turns dynamic.
            rb.velocity = rb.angularVelocity = Vec3(0.f);
            rb.accumulatedForce = rb.accumulatedTorque = Vec3(0.f);
            rb.wasKinematic = true;
            rb.sleeping = false;
            continue;
        }
        if (rb.wasKinematic) {
            rb.wasKinematic = false;
            rb.WakeUp();
        }
        UpdateInertia(entry);
        if (rb.sleeping) {
            bool pushed = rb.velocity != Vec3(0.f) || rb.angularVelocity != Vec3(0.f) ||
                          rb.accumulatedForce != Vec3(0.f) || rb.accumulatedTorque != Vec3(0.f);
            if (!pushed) {
                // The margin lets a sleeper hovering slightly above its support still count as
                // supported; when the support is gone, contacts is empty and the body wakes and
                // falls.
                GatherBodyShapes(entry);
                GatherContacts(kSupportMargin);
                if (!contacts.empty())
                    continue;
            }
            rb.WakeUp();
        }
        for (int s = 0; s < steps; ++s)
            SubstepBody(entry, h);
        // Cleared only after the last substep, because the forces act through the whole frame.
        rb.accumulatedForce = rb.accumulatedTorque = Vec3(0.f);
    }
}

// Treats the body as a solid sphere (0.4 m r²) reaching from its origin to the farthest point of
// its colliders, triggers included, so one number serves every axis. Mass 1 with a centred sphere
// of radius 0.5 gives 0.4 * 0.25 = 0.1, an inverse of 10. A body without colliders keeps its
// previous value.
void PhysicsWorld::UpdateInertia(BodyEntry& entry) {
    Rigidbody& rb = *entry.rigidbody;
    if (entry.firstCollider < 0)
        return;
    Vec3 origin = rb.transform().position();
    float extent = 0.f;
    for (int c = entry.firstCollider; c >= 0; c = nextOfBody[static_cast<size_t>(c)]) {
        const Shape& s = shapes[static_cast<size_t>(c)];
        float reach = glm::length(s.center - origin);
        switch (s.type) {
            case ShapeType::Sphere:
                reach += s.radius;
                break;
            case ShapeType::Capsule:
                reach += glm::length(s.b - s.a) * 0.5f + s.radius;
                break;
            case ShapeType::Box:
                reach += glm::length(s.halfExtents);
                break;
        }
        extent = std::max(extent, reach);
    }
    extent = std::max(extent, 0.05f);
    float mass = std::max(rb.mass, 1e-4f);
    rb.invInertia = 1.f / (0.4f * mass * extent * extent);
}

void PhysicsWorld::GatherBodyShapes(const BodyEntry& entry) {
    bodyShapes.clear();
    for (int c = entry.firstCollider; c >= 0; c = nextOfBody[static_cast<size_t>(c)]) {
        const Record& r = records[static_cast<size_t>(c)];
        if (r.collider->isTrigger)
            continue;
        // Asked of the collider rather than read from shapes, which holds the pose of the last
        // refresh; SubstepBody has moved the transform since.
        bodyShapes.push_back(r.collider->WorldShape());
    }
}

void PhysicsWorld::GatherContacts(float margin) {
    contacts.clear();
    if (bodyShapes.empty())
        return;
    Aabb box = bodyShapes[0].Bounds();
    for (size_t i = 1; i < bodyShapes.size(); ++i)
        box = box.Union(bodyShapes[i].Bounds());
    box = box.Expanded(margin + 0.01f);
    slotScratch.clear();
    grids[StaticSolids].Query(box, [&](int slot) {
        const Record& r = records[static_cast<size_t>(slot)];
        if (IsStaticSolid(r) && !r.pending && r.box.Overlaps(box))
            slotScratch.push_back(slot);
    });
    // Tests a sphere of the body against a solid. With radius 0.5 and a distance of 0.48 the depth
    // is 0.02; with a margin the depth may be negative, down to -margin.
    auto touch = [&](const Shape& solid, const Vec3& p, float radius) {
        Vec3 n;
        float d = solid.SignedDistance(p, n);
        if (d < radius + margin) {
            contacts.push_back({p - n * radius, n, radius - d, 0.f, 0.f, 0.f});
        }
    };
    for (int slot : slotScratch) {
        const Shape& solid = shapes[static_cast<size_t>(slot)];
        for (const Shape& s : bodyShapes) {
            switch (s.type) {
                case ShapeType::Sphere:
                    touch(solid, s.center, s.radius);
                    break;
                case ShapeType::Capsule:
                    touch(solid, s.a, s.radius);
                    touch(solid, s.b, s.radius);
                    break;
                case ShapeType::Box: {
                    glm::mat3 m = glm::mat3_cast(s.rotation);
                    for (int c = 0; c < 8; ++c) {
                        Vec3 corner = s.center;
                        for (int axis = 0; axis < 3; ++axis) {
                            // The bits of c choose the corner: 5 (binary 101) is +x, -y, +z.
                            float sign = (c >> axis) & 1 ? 1.f : -1.f;
                            corner += m[axis] * (s.halfExtents[axis] * sign);
                        }
                        touch(solid, corner, 0.f);
                    }
                    break;
                }
            }
        }
    }
}

void PhysicsWorld::SubstepBody(BodyEntry& entry, float h) {
    Rigidbody& rb = *entry.rigidbody;
    Transform& tr = rb.transform();
    float invMass = 1.f / std::max(rb.mass, 1e-4f);
    Vec3 acceleration = rb.accumulatedForce * invMass;
    if (rb.useGravity)
        acceleration.y += Rigidbody::kGravity;
    // Velocity is updated before position, so the move below already uses the new velocity.
    rb.velocity += acceleration * h;
    rb.angularVelocity += rb.accumulatedTorque * (rb.invInertia * h);
    // Dividing by 1 + drag * h can slow the body but not reverse it, however large the drag.
    rb.velocity *= 1.f / (1.f + std::max(rb.drag, 0.f) * h);
    rb.angularVelocity *= 1.f / (1.f + std::max(rb.angularDrag, 0.f) * h);
    float spin = glm::length(rb.angularVelocity);
    if (spin > rb.maxAngularVelocity && spin > 0.f) {
        rb.angularVelocity *= rb.maxAngularVelocity / spin;
    }
    Vec3 position = tr.position() + rb.velocity * h;
    Quat rotation = tr.rotation();
    const Vec3& w = rb.angularVelocity;
    if (w != Vec3(0.f)) {
        // Angular velocity as a pure quaternion: half its product with the rotation is the rate of
        // change. The sum drifts from unit length, hence the normalize.
        Quat spinQuat(0.f, w.x, w.y, w.z);
        rotation = glm::normalize(rotation + spinQuat * rotation * (0.5f * h));
    }
    // The new pose must be in the transform before the shapes are gathered, or contacts would be
    // found at the old one.
    tr.SetPosition(position);
    tr.SetRotation(rotation);

    GatherBodyShapes(entry);
    GatherContacts(0.f);
    if (!contacts.empty()) {
        ResolveContacts(rb, position, invMass);
        tr.SetPosition(position);
        rb.angularVelocity *= 1.f / (1.f + 2.f * h);  // rolling resistance
        bool slow = glm::length(rb.velocity) < kSleepSpeed &&
                    glm::length(rb.angularVelocity) < kSleepAngularSpeed;
        rb.restTime = slow ? rb.restTime + h : 0.f;
        if (rb.restTime >= kSleepDelay)
            rb.Sleep();
    } else {
        rb.restTime = 0.f;
    }
}

void PhysicsWorld::ResolveContacts(Rigidbody& rb, Vec3& position, float invMass) {
    float invI = rb.invInertia;
    Vec3& v = rb.velocity;
    Vec3& w = rb.angularVelocity;
    for (Contact& c : contacts) {
        // Bounce targets are taken from the approach speeds before any impulse changes them. With
        // bounciness 0.5, a vn of -4 asks for 2 outwards; -0.8 is under the threshold and asks for
        // none, which lets bodies settle.
        Vec3 r = c.point - position;
        float vn = glm::dot(v + glm::cross(w, r), c.normal);
        c.bias = vn < -kRestitutionThreshold ? -rb.bounciness * vn : 0.f;
    }
    for (int iteration = 0; iteration < kSolverIterations; ++iteration) {
        for (Contact& c : contacts) {
            Vec3 r = c.point - position;
            Vec3 vp = v + glm::cross(w, r);
            float vn = glm::dot(vp, c.normal);
            Vec3 rn = glm::cross(r, c.normal);
            float kn = invMass + invI * glm::dot(rn, rn);
            float impulse = (c.bias - vn) / kn;
            // The running total is clamped, not the single impulse, so a later iteration may take
            // back an earlier push but a contact never pulls. With 3 applied and -5 wanted, the
            // total becomes 0 and -3 is applied.
            float total = std::max(c.normalImpulse + impulse, 0.f);
            impulse = total - c.normalImpulse;
            c.normalImpulse = total;
            Vec3 p = c.normal * impulse;
            v += p * invMass;
            w += glm::cross(r, p) * invI;

            // The normal impulse has just changed the velocity, so sliding is measured afresh.
            vp = v + glm::cross(w, r);
            Vec3 vt = vp - c.normal * glm::dot(vp, c.normal);
            float speed = glm::length(vt);
            if (speed > 1e-6f) {
                Vec3 t = vt / speed;
                Vec3 rt = glm::cross(r, t);
                float kt = invMass + invI * glm::dot(rt, rt);
                // Friction is limited by what the normal impulse allows, less the amount already
                // spent in earlier iterations; speed / kt is what would stop the sliding entirely.
                float limit = std::max(rb.friction * c.normalImpulse - c.tangentImpulse, 0.f);
                float j = std::min(speed / kt, limit);
                c.tangentImpulse += j;
                Vec3 pt = -t * j;
                v += pt * invMass;
                w += glm::cross(r, pt) * invI;
            }
        }
    }
    Vec3 correction(0.f);
    for (const Contact& c : contacts) {
        // Depth already undone by earlier contacts is subtracted. Four corners 0.05 deep in a flat
        // floor lift the body by 0.048 once, not four times; the slop left over keeps a resting
        // body in contact, so its rest time goes on counting.
        float d = c.depth - glm::dot(correction, c.normal) - kPenetrationSlop;
        if (d > 0.f)
            correction += c.normal * d;
    }
    position += correction;
}

}  // namespace engine
