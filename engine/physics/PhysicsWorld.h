#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/BroadphaseGrid.h"
#include "engine/physics/SensorPass.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterMover;
class GameObject;
class Transform;
struct RaycastHit;

// The physics of one scene. Created on first use by the scene's first enabled collider or
// rigid body (or explicitly with Attach), on a persistent object of its own; it runs as the
// scene's physics step, first in every frame, with the frame's scaled time. While scaled time
// stands still (time scale 0) nothing moves and no overlaps are reported.
//
// A step:
//   1. exits owed to colliders that were disabled or destroyed since the last step;
//   2. rigid bodies integrate (gravity, forces, drag, rotation) and resolve their contacts
//      with static colliders;
//   3. trigger overlaps are found through a uniform grid and compared with the last step's:
//      OnTriggerEnter, OnTriggerStay and OnTriggerExit go to every enabled component of both
//      game objects (each side receives the other collider), pair by pair in the order of the
//      colliders' serials (the order in which they first joined the world);
//   4. the sensors learn which watched colliders began to touch them (SensorPass).
//
// Trigger rule: a pair is reported when at least one collider is a trigger, the two are on
// different game objects, their shapes overlap, and at least one of them belongs to a body:
// a Rigidbody (kinematic or not) or a CharacterMover on its own object or on a parent. Two
// colliders without a body (say two static triggers, or a static trigger and a wall) never
// interact. Two triggers are not paired when either of them ignores triggers
// (Collider::ignoreTriggers); a pair reports no stays when either collider says so
// (Collider::reportStay).
//
// The broadphase sorts the colliders of a step into four kinds (static solids, static triggers,
// solids of bodies, triggers of bodies), each kept as a contiguous list of bounds, and every
// body looks only into the kinds that can hold a partner: a solid body never visits other
// solids, and a trigger that ignores triggers visits the static solids only. A short list of
// static colliders is scanned; a long one is looked up through a uniform grid. The triggers of
// bodies go into a flat grid of columns over x and z, rebuilt at every step by a counting sort,
// where they meet each other and the solids of bodies look them up. So the cost grows with the
// pairs there are, not with the colliders around.
//
// Which body a collider belongs to is kept up to date as bodies, movers and colliders come and
// go; a step only checks that the parents it was found through are unchanged (a re-parent
// anywhere on that way makes the collider check again).
//
// The colliders of bodies have their world shape refreshed at every step. A static collider's
// is refreshed only when its transform's world version or its own measures differ from those of
// its last refresh, and the static lists and grids are rebuilt only at a step where a static
// collider joined, left, changed kind or changed shape.
//
// Static colliders are non-trigger colliders without a body; rigid bodies and character
// movers collide with them only (not with each other).
//
// The code lies in one file per part: PhysicsWorld.cpp (the world of a scene),
// PhysicsWorldMembership.cpp (colliders and bodies coming and going, their owners),
// PhysicsWorldStep.cpp (the step, its pairs and their events), PhysicsWorldBodies.cpp (rigid
// bodies) and PhysicsWorldQueries.cpp (the mover's solids, rays and overlaps).
class PhysicsWorld : public Component {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    // The world of a scene, or none.
    static PhysicsWorld* For(const Scene& scene);
    // The world of a scene, created when it has none.
    static PhysicsWorld* Attach(Scene& scene);

    ~PhysicsWorld() override;

    // Edge of a broadphase cell, in world units; read at every step.
    float cellSize = 4.f;
    // Bodies integrate in pieces of at most 1/60 s, up to this many per frame.
    int maxSubsteps = 8;

    void Step(float deltaTime);

    // Nearest collider hit by the ray within maxDistance, among colliders whose object's layer
    // is in layerMask. A ray that starts inside a collider does not hit that collider.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kAllLayers, bool includeTriggers = false);
    // Colliders overlapping the sphere, ordered by serial; returns their number.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results,
                      uint32_t layerMask = kAllLayers, bool includeTriggers = true);

    int ColliderCount() const { return colliderCount; }
    int BodyCount() const { return static_cast<int>(bodyOrder.size() - bodyOrderHoles); }
    // The trigger pairs overlapping at the last step, ordered; lower serial first.
    void TriggerPairs(std::vector<std::pair<Collider*, Collider*>>& out) const;
    // The sensor spheres of this world, run at the end of every step.
    SensorPass& Sensors() { return sensors; }

protected:
    void OnDestroy() override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterMover;

    // What the passes of a step over all colliders read, in one cache line per collider; the
    // world shape (read only where bounds meet) and the links of a body's colliders are kept
    // beside it, by slot, in `shapes` and `nextOfBody`.
    struct alignas(64) Record {
        Collider* collider = nullptr;
        // The collider's object, transform and serial (fixed while it is in the world), kept
        // here so that the broadphase and the ownership walk need not reach the collider.
        const GameObject* object = nullptr;
        const Transform* transform = nullptr;
        Aabb box;
        uint32_t serial = 0;
        int body = -1;         // slot in `bodies` of the owning Rigidbody (none for a mover)
        bool hasBody = false;  // attached Rigidbody, or under a CharacterMover
        bool trigger = false;
        bool mover = false;
        bool ignoreTriggers = false;
        bool pending = false;  // joined since the last step: not in the grid yet
        int8_t wayLength = 0;  // its OwnerWay's length, for the step's check of the ways
    };
    // The parents a record's owner was found through: from the collider's parent up to the
    // object of its body, or up to the root when no body owns it. Re-parenting anything on
    // that way may change the owner, so every step compares the way with the hierarchy.
    struct OwnerWay {
        static constexpr int kLinks = 6;
        const Transform* links[kLinks];
        int8_t length = 0;  // -1: longer than kLinks, resolved again at every step
    };
    struct BodyEntry {
        Rigidbody* rigidbody = nullptr;      // none: a free slot
        const GameObject* object = nullptr;  // the body's (kept for the ownership lookup)
        int firstCollider = -1;              // its colliders' slots, ascending (nextOfBody)
        int orderIndex = -1;                 // its place in bodyOrder
    };
    struct Pair {
        uint64_t key;
        Collider* a;  // lower serial
        Collider* b;
    };
    enum class Phase : uint8_t { Enter, Stay, Exit };
    struct Event {
        uint64_t key;
        Collider* a;
        Collider* b;
        Phase phase;
        uint8_t sent;  // bit 0: a's object reached, bit 1: b's object reached
        bool dead;     // a collider left the world: nothing more is delivered
    };
    // An exit owed to `receiver` because `other` left the world.
    struct Departure {
        Collider* receiver;
        Collider* other;
        bool delivered;
        bool gone;  // receiver or other no longer usable
    };
    struct Contact {
        Vec3 point;
        Vec3 normal;
        float depth;
        float bias;
        float normalImpulse;
        float tangentImpulse;
    };

    void Bind(Scene& scene);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // Called from ~Collider: forget every reference to it.
    void Forget(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void DeliverDeparturesOf(Collider& other) { DeliverDepartures(&other); }
    void DeliverDepartures(const Collider* onlyOther);

    // Ownership is kept up to date as bodies, movers and colliders come and go; a step checks
    // only that the parents it was found through are still the same.
    void ResolveOwner(int slot);
    void ResolveAllOwners();
    // Whether the record's owner may change with a re-parent: its body is not on its own object.
    static bool NeedsWayCheck(const Record& record) {
        return record.collider && !record.mover && (record.wayLength != 0 || record.body < 0);
    }
    // A record whose way needs a check finds its owner again if the way is not the same.
    void CheckOwnerWay(size_t slot);
    // The colliders in the world on the object and below it find their owner again.
    void ResolveOwnersBelow(const Transform& top);
    void LinkToBody(int slot);
    void UnlinkFromBody(int slot);
    // Whether a collider belongs to a body right now, found through its parents (for the
    // queries between two steps, which may come after a re-parent the step has not seen).
    bool HasBodyNow(const Record& record) const;
    void PrefetchShapeSources(size_t slot, bool ofBodies) const;
    size_t SlotOf(const Record& record) const {
        return static_cast<size_t>(&record - records.data());
    }
    const Shape& ShapeOf(const Record& record) const { return shapes[SlotOf(record)]; }
    void RefreshShape(Record& record);
    // Refreshes a static collider's shape if its pose or measures changed; true if it did.
    bool RefreshIfChanged(Record& record);
    // The static colliders' lists and grids, from the records.
    void RebuildStatics();
    const Shape& CurrentShape(Record& record);

    void Integrate(float dt);
    void SubstepBody(BodyEntry& entry, float h);
    void UpdateInertia(BodyEntry& entry);
    void GatherBodyShapes(const BodyEntry& entry);
    void GatherContacts(float margin);
    void ResolveContacts(Rigidbody& body, Vec3& position, float invMass);

    // The colliders of one kind at this step.
    struct Member {
        Aabb box;
        int slot;
    };
    // Calls visit(slot) for every collider of the kind whose bounds may meet the box (a
    // superset, in no particular order).
    template <typename Visit>
    void ForEachNear(int kind, const Aabb& box, Visit&& visit);
    void AddMember(int kind, int slot, const Aabb& box);

    void FindPairs();
    // The pairs among the colliders of bodies (solid with trigger, trigger with trigger).
    void FindBodyPairs();
    struct CellEntry;
    // The entry of a body's collider with its extent in x and z (its columns not yet known);
    // false for a box with no number in it.
    static bool MakeCellEntry(const Aabb& box, int slot, bool trigger, CellEntry& entry);
    void TestBodyPair(const CellEntry& a, const CellEntry& b);
    void SortByKey(std::vector<Pair>& list);
    // A reportable overlap of ra (a body's collider) with rb joins newPairs.
    void AddPairIfOverlapping(const Record& ra, const Record& rb);
    void BuildEvents();
    // The pairs of each collider slot, for a collider that leaves between two steps.
    void IndexPairs();
    void DispatchEvents();
    template <typename IsAlive>
    void Send(GameObject& receiver, Phase phase, Collider& other, IsAlive&& alive);

    // Static solids near a box, for the character mover; shapes in world space.
    const std::vector<Shape>& CollectSolids(const Aabb& box);
    bool IsStaticSolid(const Record& record) const;

    Scene* boundScene = nullptr;
    SensorPass sensors;
    std::vector<Record> records;
    std::vector<Shape> shapes;    // per collider slot: its world shape at the last refresh
    std::vector<int> nextOfBody;  // per collider slot: the next slot of the same body, ascending
    // Per collider slot: what its shape was worked out from at the last refresh.
    struct ShapeSource {
        uint32_t version = 0;  // of the transform's world pose
        Vec3 center{0.f};
        Vec3 measures{0.f};
    };
    std::vector<ShapeSource> sources;
    // A static collider joined, left or changed since the static lists were built.
    bool staticsChanged = true;
    float staticsCellSize = 0.f;  // the cell size the static grids were built with
    std::vector<int> freeSlots;
    std::vector<int> pendingSlots;
    int colliderCount = 0;
    uint32_t nextSerial = 1;

    std::vector<BodyEntry> bodies;  // by slot (Rigidbody::worldIndex); freed slots are reused
    std::vector<int> freeBodies;
    // The body slots in the order they joined: the order of steps. A body that leaves leaves a
    // hole (-1), closed up by CompactBodyOrder before the next integration.
    std::vector<int> bodyOrder;
    size_t bodyOrderHoles = 0;
    void CompactBodyOrder();
    std::vector<OwnerWay> ownerWays;  // per collider slot
    // The objects that hold a body, each with its first body (the earliest to join) and the
    // number of bodies it holds: an open addressed table at least twice as large as there are
    // objects in it.
    struct BodyOf {
        const GameObject* object;
        int body;
        int count;
    };
    std::vector<BodyOf> bodyLookup;
    size_t bodyLookupUsed = 0;
    BodyOf* FindBodyEntry(const GameObject* object);
    int FindBodyOf(const GameObject* object) const;
    void InsertBodyOf(const GameObject* object, int body);
    void EraseBodyOf(BodyOf* entry);
    std::vector<const GameObject*> moverLookup;  // sorted
    // Movers came or went: every collider finds its owner again at the next step.
    bool ownershipDirty = false;

    enum GridKind : uint8_t { StaticSolids, StaticTriggers, BodySolids, BodyTriggers, kGridKinds };
    // Up to this many colliders a kind is scanned rather than looked up in its grid.
    static constexpr size_t kScanLimit = 32;
    std::vector<Member> members[kGridKinds];
    Aabb memberSpan[kGridKinds];  // the union of each kind's bounds
    // The static solids are always in their grid (the character mover and the contacts of
    // rigid bodies take them in the grid's order); the static triggers only while their list is
    // longer than kScanLimit. The colliders of bodies meet each other in FindBodyPairs instead.
    BroadphaseGrid grids[kGridKinds];
    // The colliders of bodies in FindBodyPairs: bounds, their extent in x and z, and the
    // range of columns they cover (the triggers' columns; a solid looks into them).
    struct CellEntry {
        Aabb box;
        int slot;
        bool trigger;
        float lo[2], hi[2];
        int cell0[2], cell1[2];
    };
    static constexpr size_t kMaxBodyColumns = 1 << 14;
    static constexpr int kMaxColumnsPerCollider = 64;
    std::vector<CellEntry> bodyCells;
    std::vector<CellEntry> wideCells;
    std::vector<int> columnStart;  // per column: its range in columnItems (one past: the end)
    std::vector<int> columnFill;
    std::vector<int> columnItems;  // indices into bodyCells (triggers), by column
    std::vector<Pair> pairs;       // a dropped pair keeps its key with a = b = null
    std::vector<Pair> newPairs;
    std::vector<Pair> sortScratch;
    std::vector<Event> events;
    std::vector<int> pairEvent;       // per pair: its event in this step's dispatch, or -1
    std::vector<int> exitEvents;      // the exit events of this step's dispatch
    std::vector<int> pairIndexStart;  // per slot: its range in pairIndex (one past: the end)
    std::vector<int> pairIndexFill;
    std::vector<int> pairIndex;  // indices into pairs, grouped by slot
    std::vector<Departure> departures;
    size_t cursor = 0;
    int departureDepth = 0;
    bool dispatching = false;
    bool stepping = false;

    std::vector<int> slotScratch;
    std::vector<int> bodySlots;  // the slots of the bodies' colliders at this step, ascending
    std::vector<Shape> solidShapes;
    std::vector<Aabb> solidBoxes;
    std::vector<Shape> bodyShapes;
    std::vector<Contact> contacts;
};

}  // namespace engine
