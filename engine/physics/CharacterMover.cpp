/*
 * Moves an upright capsule through the static solids of its scene. Move gathers those solids once,
 * cuts the motion into short pieces and lets Sweep push the capsule out after each piece, so
 * collision is a matter of undoing overlap and not of finding a time of impact. A piece stopped at
 * the side may be replaced by a climb: up, across and down again. The normals touched then bend
 * the rest of the motion along the surfaces, and the contact kinds of the accepted pieces become
 * the flags and the grounded state.
 */
#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

constexpr int kMaxNormals = 8;
constexpr int kResolveIterations = 4;
constexpr int kMaxPieces = 64;

// The capsule moving through the static solids gathered for one Move.
struct Sweep {
    const std::vector<Shape>& solids;
    const std::vector<Aabb>& boxes;
    Vec3 offsetA;  // capsule segment ends relative to the transform position
    Vec3 offsetB;
    float radius;
    float skin;
    float groundY;   // smallest normal.y of walkable ground
    float ledgeTop;  // edges up to this height (world y) are ground: the step offset
                     // above the capsule's bottom where the move began
    Vec3 normals[kMaxNormals];
    int normalCount = 0;

    CollisionFlags Classify(const Vec3& n) const {
        if (n.y >= groundY)
            return CollisionFlags::Below;
        if (n.y <= -groundY)
            return CollisionFlags::Above;
        return CollisionFlags::Sides;
    }

    // An edge or corner of a solid (not the face of a steep slope): round solids are all edge.
    static bool IsEdge(const Shape& solid, const Vec3& n) {
        if (solid.type != ShapeType::Box)
            return true;
        // In the box's own frame a face normal has one non-zero axis, an edge normal two and a
        // corner normal three, however the box is turned.
        Vec3 local = glm::abs(glm::inverse(solid.rotation) * n);
        int axes = (local.x > 1e-3f) + (local.y > 1e-3f) + (local.z > 1e-3f);
        return axes >= 2;
    }

    // Walls push only sideways: a capsule must not ride up a ledge on its rounded bottom,
    // it climbs only through the step offset (and walks up walkable slopes).
    static Vec3 Flattened(const Vec3& n) {
        Vec3 h(n.x, 0.f, n.z);
        float len = glm::length(h);
        return len > 1e-4f ? h / len : n;
    }

    // Normals less than about 2.6 degrees apart count as one, so repeated passes over the same
    // wall do not fill the array. Past kMaxNormals further ones are dropped: they still push, but
    // do not bend the slide.
    void AddNormal(const Vec3& n) {
        for (int i = 0; i < normalCount; ++i) {
            if (glm::dot(normals[i], n) > 0.999f)
                return;
        }
        if (normalCount < kMaxNormals)
            normals[normalCount++] = n;
    }

    Aabb CapsuleBox(const Vec3& p, float margin) const {
        Vec3 a = p + offsetA, b = p + offsetB;
        return Aabb{glm::min(a, b) - Vec3(radius + margin), glm::max(a, b) + Vec3(radius + margin)};
    }

    // Pushes p out of every solid; reports the contacts within the skin.
    CollisionFlags Resolve(Vec3& p) {
        CollisionFlags flags = CollisionFlags::None;
        // Leaving one solid can lead into another, as in a corner, so the passes repeat until one
        // pushes nothing or the limit is reached.
        for (int iteration = 0; iteration < kResolveIterations; ++iteration) {
            bool pushed = false;
            Aabb near = CapsuleBox(p, skin);
            for (size_t i = 0; i < solids.size(); ++i) {
                if (!boxes[i].Overlaps(near))
                    continue;
                float t;
                Vec3 n;
                float d = solids[i].SegmentDistance(p + offsetA, p + offsetB, t, n);
                if (d >= radius + skin)
                    continue;
                CollisionFlags kind = Classify(n);
                if (kind == CollisionFlags::Sides && n.y > 0.01f && IsEdge(solids[i], n)) {
                    // The touched point on the solid: the nearest point of the capsule's segment,
                    // moved back by d against the normal. A low enough edge counts as ground and
                    // keeps its tilted normal, so the push below also lifts the capsule.
                    Vec3 contact = p + offsetA + (offsetB - offsetA) * t - n * d;
                    if (contact.y <= ledgeTop + 1e-3f)
                        kind = CollisionFlags::Below;
                }
                flags = flags | kind;
                Vec3 push = n * (radius - d);
                if (kind == CollisionFlags::Sides) {
                    Vec3 side = Flattened(n);
                    float along = glm::dot(n, side);
                    // The sideways push is lengthened so that its part along n still covers the
                    // depth: with n = (0.8, 0.6, 0) and a depth of 0.04 it is 0.04 / 0.8 = 0.05.
                    // The lower bound of 0.5 limits it to twice the depth.
                    push = side * ((radius - d) / std::max(along, 0.5f));
                    n = side;
                }
                // Contacts inside the skin are recorded without a push; this keeps a standing
                // capsule grounded although it overlaps nothing.
                AddNormal(n);
                if (d < radius) {
                    p += push;
                    near = CapsuleBox(p, skin);
                    pushed = true;
                }
            }
            if (!pushed)
                break;
        }
        return flags;
    }

    // Tests for real overlap only: the skin is left out and a small tolerance allowed, so a
    // capsule merely touching a wall is not blocked.
    bool Blocked(const Vec3& p) const {
        Aabb near = CapsuleBox(p, 0.f);
        for (size_t i = 0; i < solids.size(); ++i) {
            if (!boxes[i].Overlaps(near))
                continue;
            float t;
            Vec3 n;
            if (solids[i].SegmentDistance(p + offsetA, p + offsetB, t, n) < radius - 1e-4f) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace

// The transform's rotation turns only the centre offset; the axis stays world up. A height below
// twice the radius is raised to it, which makes half zero and the capsule a sphere.
Shape CharacterMover::ShapeAt(const Vec3& position) const {
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    Vec3 s = glm::abs(scale);
    float r = radius * std::max(s.x, s.z);
    float h = std::max(height * s.y, 2.f * r);
    Vec3 c = position + t.rotation() * (center * scale);
    float half = h * 0.5f - r;
    return Shape::MakeCapsule(c - kVecUp * half, c + kVecUp * half, r);
}

Shape CharacterMover::WorldShape() const {
    return ShapeAt(transform().position());
}

CollisionFlags CharacterMover::Move(const Vec3& motion) {
    // Returns before any state is reset, so the flags, the grounded state and the velocity of the
    // previous Move remain.
    if (!isActiveAndEnabled())
        return CollisionFlags::None;
    Transform& tr = transform();
    const Vec3 start = tr.position();
    Vec3 pos = start;
    flags = CollisionFlags::None;
    PhysicsWorld* world = InWorld() ? PhysicsWorld::For(scene()) : nullptr;
    if (!world) {
        pos += motion;
    } else {
        Shape shape = ShapeAt(start);
        Aabb sweepBox = shape.Bounds()
                            .Union(ShapeAt(start + motion).Bounds())
                            .Expanded(std::max(stepOffset, 0.f) + skinWidth + 0.05f);
        const std::vector<Shape>& solids = world->CollectSolids(sweepBox);
        // The solids and boxes are references to lists the world reuses, valid until its next
        // CollectSolids. The segment offsets hold for the whole Move because only the position
        // changes.
        Sweep sweep{solids,
                    world->solidBoxes,
                    shape.a - start,
                    shape.b - start,
                    shape.radius,
                    std::max(skinWidth, 0.f),
                    std::cos(glm::radians(std::clamp(slopeLimit, 0.f, 90.f))) - 1e-4f,
                    std::min(shape.a.y, shape.b.y) - shape.radius + std::max(stepOffset, 0.f),
                    {},
                    0};
        float length = glm::length(motion);
        float pieceLength = std::max(shape.radius * 0.5f, 1e-3f);
        // With a radius of 0.5 a piece is at most 0.25 long, so a motion of 1.1 gives 5 pieces of
        // 0.22. A zero motion still gets one piece, which refreshes the ground contact; beyond
        // kMaxPieces the pieces grow longer.
        int count = std::clamp(static_cast<int>(std::ceil(length / pieceLength)), 1, kMaxPieces);
        Vec3 piece = motion / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            sweep.normalCount = 0;
            Vec3 trial = pos + piece;
            CollisionFlags pieceFlags = sweep.Resolve(trial);
            Vec3 horizontal(piece.x, 0.f, piece.z);
            float horizontalLength = glm::length(horizontal);
            if (HasFlag(pieceFlags, CollisionFlags::Sides) && stepOffset > 0.f &&
                horizontalLength > 1e-6f) {
                // Blocked at the side: try to climb a ledge up to stepOffset high.
                Vec3 direction = horizontal / horizontalLength;
                float progress = glm::dot(trial - pos, direction);
                Vec3 raised = pos + kVecUp * stepOffset;
                // A climb is tried only when less than 90% of the horizontal way was made and
                // there is headroom at the raised position.
                if (progress < horizontalLength * 0.9f && !sweep.Blocked(raised)) {
                    int savedNormals = sweep.normalCount;
                    Vec3 across = raised + horizontal;
                    sweep.Resolve(across);
                    // Come down in small steps, so that the ledge is met at its top.
                    Vec3 lowered = across;
                    CollisionFlags landing = CollisionFlags::None;
                    // Down by the height raised plus the piece's own fall: 0.3 and a piece.y of
                    // -0.05 give 0.35.
                    float drop = stepOffset - std::min(piece.y, 0.f);
                    float stepDown = std::max(shape.radius * 0.1f, 0.01f);
                    while (drop > 0.f) {
                        float d = std::min(stepDown, drop);
                        drop -= d;
                        lowered.y -= d;
                        landing = sweep.Resolve(lowered);
                        if (HasFlag(landing, CollisionFlags::Below))
                            break;
                    }
                    // The climb must end on ground, farther ahead than the plain slide and no
                    // higher than the step; otherwise the slide's result stands and the normals
                    // added by the attempt are cut off.
                    bool better = glm::dot(lowered - pos, direction) > progress + 1e-4f;
                    if (HasFlag(landing, CollisionFlags::Below) && better &&
                        lowered.y <= pos.y + stepOffset + 1e-3f) {
                        trial = lowered;
                        pieceFlags = landing;
                    } else {
                        sweep.normalCount = savedNormals;
                    }
                }
            }
            pos = trial;
            flags = flags | pieceFlags;
            // Slide: what is left of the motion loses its part into the surfaces touched.
            for (int k = 0; k < sweep.normalCount; ++k) {
                // A piece (0.1, -0.02, 0) on a floor with normal (0, 1, 0) becomes (0.1, 0, 0).
                // Motion away from a surface is left alone.
                float into = glm::dot(piece, sweep.normals[k]);
                if (into < 0.f)
                    piece -= sweep.normals[k] * into;
            }
        }
    }
    tr.SetPosition(pos);
    float dt = Clock::deltaTime;
    // Taken from the distance really covered, pushes and climbs included, and zero while time
    // stands still.
    lastVelocity = dt > 0.f ? (pos - start) / dt : Vec3(0.f);
    grounded = HasFlag(flags, CollisionFlags::Below);
    return flags;
}

}  // namespace engine
