#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefetch.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

// Worlds by scene. It mirrors live objects (a world adds itself when bound and leaves when
// destroyed), so it holds no state of its own to reset.
std::vector<std::pair<const Scene*, PhysicsWorld*>>& Worlds() {
    static std::vector<std::pair<const Scene*, PhysicsWorld*>> worlds;
    return worlds;
}

// Asks for every cache line of an object (the fields used sit past the first line).
// A slot of the table of bodies by object.
size_t LookupHash(const GameObject* object, size_t mask) {
    uint64_t key = reinterpret_cast<uintptr_t>(object);
    key = (key ^ (key >> 29)) * 0x9e3779b97f4a7c15ull;
    return static_cast<size_t>(key >> 32) & mask;
}

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

constexpr float kSubstep = 1.f / 60.f;
constexpr float kRestitutionThreshold = 1.f;
constexpr float kSleepSpeed = 0.12f;
constexpr float kSleepAngularSpeed = 0.25f;
constexpr float kSleepDelay = 0.3f;
constexpr float kSupportMargin = 0.03f;
constexpr float kPenetrationSlop = 0.002f;
constexpr int kSolverIterations = 8;
// How many bodies (or colliders) ahead a loop over all of them asks for their fields.
constexpr size_t kBodyPrefetch = 16;

// Asks for the cache lines of an object (or of its first `bytes`).
void PrefetchObject(const void* object, size_t bytes) {
    const char* p = static_cast<const char*>(object);
    for (size_t offset = 0; offset < bytes; offset += 64)
        Prefetch(p + offset);
    Prefetch(p + bytes - 1);
}

}  // namespace

PhysicsWorld* PhysicsWorld::For(const Scene& scene) {
    for (const auto& [s, w] : Worlds()) {
        if (s == &scene)
            return w;
    }
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Attach(Scene& scene) {
    if (PhysicsWorld* world = For(scene))
        return world;
    GameObject* go = scene.CreateGameObject("PhysicsWorld");
    go->DontDestroyOnLoad();
    auto* world = go->AddComponent<PhysicsWorld>();
    world->Bind(scene);
    return world;
}

void PhysicsWorld::Bind(Scene& scene) {
    boundScene = &scene;
    Worlds().emplace_back(&scene, this);
    scene.SetPhysicsStep([this] { Step(Clock::deltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
}

void PhysicsWorld::OnDestroy() {
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
    if (boundScene)
        boundScene->SetPhysicsStep(nullptr);
    for (Record& r : records) {
        if (r.collider) {
            r.collider->worldSlot = -1;
            r.collider->serial = 0;
        }
    }
    for (int b : bodyOrder) {
        if (b >= 0)
            bodies[static_cast<size_t>(b)].rigidbody->worldIndex = -1;
    }
    records.clear();
    shapes.clear();
    nextOfBody.clear();
    ownerWays.clear();
    freeSlots.clear();
    pendingSlots.clear();
    bodies.clear();
    freeBodies.clear();
    bodyOrder.clear();
    bodyOrderHoles = 0;
    bodyLookup.clear();
    bodyLookupUsed = 0;
    moverLookup.clear();
    pairs.clear();
    events.clear();
    exitEvents.clear();
    pairEvent.clear();
    pairIndexStart.clear();
    departures.clear();
    colliderCount = 0;
    boundScene = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.worldSlot >= 0)
        return;
    if (collider.serial == 0)
        collider.serial = nextSerial++;
    int slot;
    if (freeSlots.empty()) {
        slot = static_cast<int>(records.size());
        records.emplace_back();
        shapes.emplace_back();
        nextOfBody.push_back(-1);
        ownerWays.emplace_back();
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    Record& r = records[static_cast<size_t>(slot)];
    r = Record{};
    nextOfBody[static_cast<size_t>(slot)] = -1;
    r.collider = &collider;
    r.object = &collider.gameObject();
    r.transform = &collider.transform();
    r.serial = collider.serial;
    r.mover = dynamic_cast<CharacterMover*>(&collider) != nullptr;
    r.trigger = collider.isTrigger && !r.mover;
    r.pending = true;
    collider.worldSlot = slot;
    ++colliderCount;
    if (r.mover) {
        // Colliders below a mover belong to a body: all of them are looked at again.
        moverLookup.insert(std::upper_bound(moverLookup.begin(), moverLookup.end(), r.object),
                           r.object);
        ownershipDirty = true;
    }
    ResolveOwner(slot);
    RefreshShape(r);
    pendingSlots.push_back(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    int slot = collider.worldSlot;
    if (slot < 0)
        return;
    Collider* x = &collider;
    // Overlaps it was part of (found through the pair index of the last step): the survivors
    // are owed an exit, unless this step's enter has not reached them yet. Their pairs are
    // dropped, and their events still to come in this dispatch die.
    if (static_cast<size_t>(slot) + 1 < pairIndexStart.size()) {
        const int end = pairIndexStart[static_cast<size_t>(slot) + 1];
        for (int k = pairIndexStart[static_cast<size_t>(slot)]; k < end; ++k) {
            const int j = pairIndex[static_cast<size_t>(k)];
            Pair& p = pairs[static_cast<size_t>(j)];
            if (p.a != x && p.b != x)
                continue;  // dropped already, or a former holder of the slot
            Collider* survivor = p.a == x ? p.b : p.a;
            uint8_t survivorBit = p.a == x ? 2 : 1;
            bool told = true;
            const int event = dispatching ? pairEvent[static_cast<size_t>(j)] : -1;
            if (event >= 0) {  // none for a stay that is not reported
                Event& e = events[static_cast<size_t>(event)];
                if (e.phase == Phase::Enter && !(e.sent & survivorBit))
                    told = false;
                if (static_cast<size_t>(event) >= cursor)
                    e.dead = true;
            }
            if (told)
                departures.push_back({survivor, x, false, false});
            p.a = p.b = nullptr;
        }
    }
    if (dispatching) {
        for (int index : exitEvents) {
            if (static_cast<size_t>(index) < cursor)
                continue;
            Event& e = events[static_cast<size_t>(index)];
            if (e.dead || (e.a != x && e.b != x))
                continue;
            uint8_t survivorBit = e.a == x ? 2 : 1;
            if (!(e.sent & survivorBit))
                departures.push_back({e.a == x ? e.b : e.a, x, false, false});
            e.dead = true;
        }
    }
    for (Departure& d : departures) {
        if (d.receiver == x)
            d.gone = true;
    }
    Record& r = records[static_cast<size_t>(slot)];
    UnlinkFromBody(slot);
    if (r.mover) {
        auto at = std::lower_bound(moverLookup.begin(), moverLookup.end(), r.object);
        if (at != moverLookup.end() && *at == r.object)
            moverLookup.erase(at);
        ownershipDirty = true;
    }
    if (r.pending)
        std::erase(pendingSlots, slot);
    r = Record{};
    freeSlots.push_back(slot);
    collider.worldSlot = -1;
    --colliderCount;
}

void PhysicsWorld::Forget(Collider& collider) {
    Collider* x = &collider;
    if (collider.worldSlot >= 0)
        RemoveCollider(collider);
    for (Departure& d : departures) {
        if (d.receiver == x || d.other == x)
            d.gone = true;
    }
    for (Event& e : events) {
        if (e.a == x || e.b == x)
            e.dead = true;
    }
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.worldIndex >= 0)
        return;
    int slot;
    if (freeBodies.empty()) {
        slot = static_cast<int>(bodies.size());
        bodies.emplace_back();
    } else {
        slot = freeBodies.back();
        freeBodies.pop_back();
    }
    const GameObject* object = &body.gameObject();
    if (bodyOrderHoles > bodyOrder.size() / 2)
        CompactBodyOrder();  // many left without a step in between (time standing still)
    bodies[static_cast<size_t>(slot)] = {&body, object, -1, static_cast<int>(bodyOrder.size())};
    body.worldIndex = slot;
    bodyOrder.push_back(slot);
    body.WakeUp();
    if (BodyOf* entry = FindBodyEntry(object)) {
        ++entry->count;  // the object's earlier body stays the owner of its colliders
        return;
    }
    InsertBodyOf(object, slot);
    ResolveOwnersBelow(body.transform());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    const int slot = body.worldIndex;
    if (slot < 0)
        return;
    BodyEntry& entry = bodies[static_cast<size_t>(slot)];
    BodyOf* owner = FindBodyEntry(entry.object);
    if (owner->body == slot && owner->count == 1) {
        EraseBodyOf(owner);
    } else {
        if (owner->body == slot) {
            // The object's next body in the order of joining takes over.
            for (int b : bodyOrder) {
                if (b >= 0 && b != slot && bodies[static_cast<size_t>(b)].object == entry.object) {
                    owner->body = b;
                    break;
                }
            }
        }
        --owner->count;
    }
    bodyOrder[static_cast<size_t>(entry.orderIndex)] = -1;
    ++bodyOrderHoles;
    // Its colliders find their owner again: the object's next body, one further up, or none.
    for (int c = std::exchange(entry.firstCollider, -1); c >= 0;) {
        Record& r = records[static_cast<size_t>(c)];
        const int next = nextOfBody[static_cast<size_t>(c)];
        r.body = -1;
        nextOfBody[static_cast<size_t>(c)] = -1;
        ResolveOwner(c);
        c = next;
    }
    bodies[static_cast<size_t>(slot)] = BodyEntry{};
    freeBodies.push_back(slot);
    body.worldIndex = -1;
}

void PhysicsWorld::CompactBodyOrder() {
    size_t kept = 0;
    for (int b : bodyOrder) {
        if (b < 0)
            continue;
        bodies[static_cast<size_t>(b)].orderIndex = static_cast<int>(kept);
        bodyOrder[kept++] = b;
    }
    bodyOrder.resize(kept);
    bodyOrderHoles = 0;
}

void PhysicsWorld::ResolveOwner(int slot) {
    UnlinkFromBody(slot);
    Record& r = records[static_cast<size_t>(slot)];
    OwnerWay& way = ownerWays[static_cast<size_t>(slot)];
    r.body = -1;
    r.hasBody = r.mover;
    way.length = 0;
    r.wayLength = 0;
    if (r.mover)
        return;  // a body of its own
    // Up to the nearest body: past it nothing changes the owner any more.
    int links = 0;
    for (const Transform* t = r.transform;;) {
        const GameObject* go = &t->gameObject();
        r.body = FindBodyOf(go);
        if (r.body >= 0)
            r.hasBody = true;
        if (!r.hasBody && std::binary_search(moverLookup.begin(), moverLookup.end(), go)) {
            r.hasBody = true;
        }
        if (r.body >= 0)
            break;
        t = t->parent();
        if (!t)
            break;
        if (links < OwnerWay::kLinks)
            way.links[links] = t;
        ++links;
    }
    way.length = links <= OwnerWay::kLinks ? static_cast<int8_t>(links) : int8_t{-1};
    r.wayLength = way.length;
    LinkToBody(slot);
}

void PhysicsWorld::ResolveAllOwners() {
    for (size_t slot = 0; slot < records.size(); ++slot) {
        if (records[slot].collider)
            ResolveOwner(static_cast<int>(slot));
    }
    ownershipDirty = false;
}

void PhysicsWorld::CheckOwnerWay(size_t slot) {
    const Record& r = records[slot];
    const OwnerWay& way = ownerWays[slot];
    bool same = way.length >= 0;
    const Transform* t = r.transform;
    for (int i = 0; same && i < way.length; ++i) {
        t = t->parent();
        same = t == way.links[i];
    }
    // Without a body the way goes up to the root.
    if (same && r.body < 0)
        same = t->parent() == nullptr;
    if (!same)
        ResolveOwner(static_cast<int>(slot));
}

void PhysicsWorld::ResolveOwnersBelow(const Transform& top) {
    for (const auto& c : top.gameObject().Components()) {
        auto* collider = dynamic_cast<Collider*>(c.get());
        if (collider && collider->worldSlot >= 0 &&
            records[static_cast<size_t>(collider->worldSlot)].collider == collider) {
            ResolveOwner(collider->worldSlot);
        }
    }
    for (const Transform* child : top.Children())
        ResolveOwnersBelow(*child);
}

void PhysicsWorld::LinkToBody(int slot) {
    Record& r = records[static_cast<size_t>(slot)];
    if (r.body < 0)
        return;
    int* link = &bodies[static_cast<size_t>(r.body)].firstCollider;
    while (*link >= 0 && *link < slot)
        link = &nextOfBody[static_cast<size_t>(*link)];
    nextOfBody[static_cast<size_t>(slot)] = *link;
    *link = slot;
}

void PhysicsWorld::UnlinkFromBody(int slot) {
    Record& r = records[static_cast<size_t>(slot)];
    if (r.body < 0)
        return;
    int* link = &bodies[static_cast<size_t>(r.body)].firstCollider;
    while (*link >= 0 && *link != slot)
        link = &nextOfBody[static_cast<size_t>(*link)];
    if (*link == slot)
        *link = nextOfBody[static_cast<size_t>(slot)];
    nextOfBody[static_cast<size_t>(slot)] = -1;
}

PhysicsWorld::BodyOf* PhysicsWorld::FindBodyEntry(const GameObject* object) {
    if (bodyLookup.empty())
        return nullptr;
    const size_t mask = bodyLookup.size() - 1;
    for (size_t i = LookupHash(object, mask);; i = (i + 1) & mask) {
        BodyOf& entry = bodyLookup[i];
        if (entry.object == object)
            return &entry;
        if (!entry.object)
            return nullptr;
    }
}

int PhysicsWorld::FindBodyOf(const GameObject* object) const {
    if (bodyLookup.empty())
        return -1;
    const size_t mask = bodyLookup.size() - 1;
    for (size_t i = LookupHash(object, mask);; i = (i + 1) & mask) {
        const BodyOf& entry = bodyLookup[i];
        if (entry.object == object)
            return entry.body;
        if (!entry.object)
            return -1;
    }
}

void PhysicsWorld::InsertBodyOf(const GameObject* object, int body) {
    if ((bodyLookupUsed + 1) * 2 > bodyLookup.size()) {
        std::vector<BodyOf> old = std::move(bodyLookup);
        bodyLookup.assign(std::max<size_t>(16, old.size() * 2), BodyOf{nullptr, -1, 0});
        const size_t mask = bodyLookup.size() - 1;
        for (const BodyOf& entry : old) {
            if (!entry.object)
                continue;
            size_t i = LookupHash(entry.object, mask);
            while (bodyLookup[i].object)
                i = (i + 1) & mask;
            bodyLookup[i] = entry;
        }
    }
    const size_t mask = bodyLookup.size() - 1;
    size_t i = LookupHash(object, mask);
    while (bodyLookup[i].object)
        i = (i + 1) & mask;
    bodyLookup[i] = {object, body, 1};
    ++bodyLookupUsed;
}

void PhysicsWorld::EraseBodyOf(BodyOf* entry) {
    // Backward shift: the entries after the hole that may move into it do, so that every
    // entry stays reachable from its home slot without markers for erased ones.
    const size_t mask = bodyLookup.size() - 1;
    size_t hole = static_cast<size_t>(entry - bodyLookup.data());
    bodyLookup[hole] = {nullptr, -1, 0};
    for (size_t j = (hole + 1) & mask; bodyLookup[j].object; j = (j + 1) & mask) {
        const size_t home = LookupHash(bodyLookup[j].object, mask);
        if (((j - home) & mask) >= ((j - hole) & mask)) {
            bodyLookup[hole] = bodyLookup[j];
            bodyLookup[j] = {nullptr, -1, 0};
            hole = j;
        }
    }
    --bodyLookupUsed;
}

void PhysicsWorld::PrefetchShapeSources(size_t slot, bool ofBodies) const {
    // A refresh reads the collider (its kind, flags and size) and its transform's local pose:
    // scattered objects, asked for a few records ahead of the one being refreshed.
    if (slot >= records.size())
        return;
    const Record& r = records[slot];
    if (!r.collider || r.hasBody != ofBodies)
        return;
    PrefetchObject(r.collider, sizeof(SphereCollider));
    // Of the transform, only its local pose and its parent link are read: the 48 bytes from
    // localPosition on.
    PrefetchObject(&r.transform->localPosition, 48);
}

void PhysicsWorld::RefreshShape(Record& r) {
    // This is where an unchanged collider could be skipped: once transforms carry a stamp that
    // changes with their world pose, a record keeping the stamp of its last refresh (and the
    // collider's own size fields, which the game may also change) would need no new shape.
    Shape& shape = shapes[SlotOf(r)];
    shape = r.collider->WorldShape();
    r.box = shape.Bounds();
}

const Shape& PhysicsWorld::CurrentShape(Record& r) {
    if (r.pending || r.mover)
        RefreshShape(r);
    return ShapeOf(r);
}

bool PhysicsWorld::HasBodyNow(const Record& r) const {
    if (r.mover)
        return true;
    for (const Transform* t = &r.collider->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().Components()) {
            if (auto* body = dynamic_cast<const Rigidbody*>(c.get())) {
                if (body->worldIndex >= 0)
                    return true;
            } else if (auto* mover = dynamic_cast<const CharacterMover*>(c.get())) {
                if (mover->worldSlot >= 0)
                    return true;
            }
        }
    }
    return false;
}

bool PhysicsWorld::IsStaticSolid(const Record& r) const {
    return r.collider && !r.hasBody && !r.collider->isTrigger;
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Step(float deltaTime) {
    if (stepping || !boundScene)
        return;
    stepping = true;
    DeliverDepartures(nullptr);
    if (deltaTime > 0.f) {
        const bool checkWays = !ownershipDirty;
        if (ownershipDirty)
            ResolveAllOwners();
        for (int slot : pendingSlots)
            records[static_cast<size_t>(slot)].pending = false;
        pendingSlots.clear();
        for (BroadphaseGrid& g : grids)
            g.Reset(cellSize);
        for (std::vector<Member>& list : members)
            list.clear();
        // One pass over the records: each checks the way its owner was found through (a
        // collider whose body sits on its own object needs no check: no re-parent changes
        // that); the static colliders are refreshed now, for the bodies' contacts; the slots of
        // the bodies' colliders are noted for after the integration. A record's check changes
        // that record alone (and its body's list of colliders, read after the pass).
        bodySlots.clear();
        for (size_t slot = 0; slot < records.size(); ++slot) {
            PrefetchShapeSources(slot + kBodyPrefetch, false);
            if (checkWays && slot + kBodyPrefetch < records.size() &&
                NeedsWayCheck(records[slot + kBodyPrefetch]))
                PrefetchObject(records[slot + kBodyPrefetch].transform, sizeof(Transform));
            Record& r = records[slot];
            if (!r.collider)
                continue;
            if (checkWays && NeedsWayCheck(r))
                CheckOwnerWay(slot);
            if (r.hasBody) {
                bodySlots.push_back(static_cast<int>(slot));
                continue;
            }
            r.trigger = r.collider->isTrigger;
            r.ignoreTriggers = r.trigger && r.collider->ignoreTriggers;
            RefreshShape(r);
            AddMember(r.trigger ? StaticTriggers : StaticSolids, static_cast<int>(slot), r.box);
        }
        for (const Member& m : members[StaticSolids])
            grids[StaticSolids].Insert(m.slot, m.box);
        Integrate(deltaTime);
        for (size_t i = 0; i < bodySlots.size(); ++i) {
            if (i + kBodyPrefetch < bodySlots.size())
                PrefetchShapeSources(static_cast<size_t>(bodySlots[i + kBodyPrefetch]), true);
            const int slot = bodySlots[i];
            Record& r = records[static_cast<size_t>(slot)];
            r.trigger = r.collider->isTrigger && !r.mover;
            r.ignoreTriggers = r.trigger && r.collider->ignoreTriggers;
            RefreshShape(r);
            AddMember(r.trigger ? BodyTriggers : BodySolids, slot, r.box);
        }
        if (members[StaticTriggers].size() > kScanLimit) {
            for (const Member& m : members[StaticTriggers])
                grids[StaticTriggers].Insert(m.slot, m.box);
        }
        FindPairs();
        BuildEvents();
        DispatchEvents();
        sensors.Run();
    }
    stepping = false;
}

void PhysicsWorld::AddPairIfOverlapping(const Record& ra, const Record& rb) {
    if (!rb.collider || !ra.box.Overlaps(rb.box) || ra.object == rb.object)
        return;
    if (!ShapeOf(ra).Overlaps(ShapeOf(rb)))
        return;
    const bool aFirst = ra.serial < rb.serial;
    Collider* a = aFirst ? ra.collider : rb.collider;
    Collider* b = aFirst ? rb.collider : ra.collider;
    newPairs.push_back(
        {aFirst ? PairKey(ra.serial, rb.serial) : PairKey(rb.serial, ra.serial), a, b});
}

void PhysicsWorld::AddMember(int kind, int slot, const Aabb& box) {
    std::vector<Member>& list = members[kind];
    memberSpan[kind] = list.empty() ? box : memberSpan[kind].Union(box);
    list.push_back({box, slot});
}

template <typename Visit>
void PhysicsWorld::ForEachNear(int kind, const Aabb& box, Visit&& visit) {
    const std::vector<Member>& list = members[kind];
    if (list.empty() || !memberSpan[kind].Overlaps(box))
        return;
    if (list.size() > kScanLimit) {
        grids[kind].Query(box, visit);
        return;
    }
    for (const Member& m : list) {
        if (m.box.Overlaps(box))
            visit(m.slot);
    }
}

void PhysicsWorld::FindPairs() {
    // Every reportable pair is found from exactly one side: a body's solid finds the static
    // triggers; a body's trigger finds the static solids and, unless one of the two ignores
    // triggers, the static triggers; the pairs of two bodies'
    // colliders come from FindBodyPairs.
    // The order of discovery does not matter: the pairs are sorted by key.
    newPairs.clear();
    for (const Member& m : members[BodySolids]) {
        const Record& ra = records[static_cast<size_t>(m.slot)];
        ForEachNear(StaticTriggers, ra.box, [&](int other) {
            AddPairIfOverlapping(ra, records[static_cast<size_t>(other)]);
        });
    }
    for (const Member& m : members[BodyTriggers]) {
        const Record& ra = records[static_cast<size_t>(m.slot)];
        ForEachNear(StaticSolids, ra.box, [&](int other) {
            AddPairIfOverlapping(ra, records[static_cast<size_t>(other)]);
        });
        if (ra.ignoreTriggers)
            continue;
        ForEachNear(StaticTriggers, ra.box, [&](int other) {
            const Record& rb = records[static_cast<size_t>(other)];
            if (!rb.ignoreTriggers)
                AddPairIfOverlapping(ra, rb);
        });
    }
    FindBodyPairs();
    SortByKey(newPairs);
}

bool PhysicsWorld::MakeCellEntry(const Aabb& b, int slot, bool trigger, CellEntry& e) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::isnan(b.min[axis]) || std::isnan(b.max[axis]))
            return false;
    }
    e.box = b;
    e.slot = slot;
    e.trigger = trigger;
    // An inverted box (negative size) still overlaps what covers its ends.
    e.lo[0] = std::min(b.min.x, b.max.x), e.hi[0] = std::max(b.min.x, b.max.x);
    e.lo[1] = std::min(b.min.z, b.max.z), e.hi[1] = std::max(b.min.z, b.max.z);
    return true;
}

void PhysicsWorld::FindBodyPairs() {
    // Two solids never pair, so only the triggers of bodies go into a flat grid of columns over
    // x and z (counting sort, no hashing), laid over the triggers' extent. Each solid then
    // looks into the columns it covers, and two triggers meet in the columns they share; a pair
    // is tested in the one column where both their low corners have arrived (the columns of a
    // box reaching past the grid are clamped to its edge, which keeps that column among both
    // ranges), so it is tested once. A collider too wide for the columns meets the others
    // directly. A box with no number in it overlaps nothing and stays out.
    bodyCells.clear();
    wideCells.clear();
    float lo[2] = {0.f, 0.f}, hi[2] = {0.f, 0.f};
    for (const Member& m : members[BodyTriggers]) {
        CellEntry e;
        if (!MakeCellEntry(m.box, m.slot, true, e))
            continue;
        if (!std::isfinite(e.lo[0]) || !std::isfinite(e.hi[0]) || !std::isfinite(e.lo[1]) ||
            !std::isfinite(e.hi[1])) {
            wideCells.push_back(e);
            continue;
        }
        if (bodyCells.empty()) {
            lo[0] = e.lo[0], hi[0] = e.hi[0], lo[1] = e.lo[1], hi[1] = e.hi[1];
        } else {
            lo[0] = std::min(lo[0], e.lo[0]), hi[0] = std::max(hi[0], e.hi[0]);
            lo[1] = std::min(lo[1], e.lo[1]), hi[1] = std::max(hi[1], e.hi[1]);
        }
        bodyCells.push_back(e);
    }
    // Columns of the broadphase's cell size, wider while there would be too many of them.
    float inverse = cellSize > 0.f ? 1.f / cellSize : 0.25f;
    int columns[2] = {1, 1};
    for (int tries = 0;; ++tries) {
        const double nx = std::floor(static_cast<double>(hi[0]) * inverse) -
                          std::floor(static_cast<double>(lo[0]) * inverse) + 1.0;
        const double nz = std::floor(static_cast<double>(hi[1]) * inverse) -
                          std::floor(static_cast<double>(lo[1]) * inverse) + 1.0;
        if (nx * nz <= static_cast<double>(kMaxBodyColumns)) {
            columns[0] = static_cast<int>(nx);
            columns[1] = static_cast<int>(nz);
            break;
        }
        inverse *= 0.5f;
        if (tries == 60) {
            inverse = 0.f;  // one column for all
            break;
        }
    }
    const double origin[2] = {std::floor(static_cast<double>(lo[0]) * inverse),
                              std::floor(static_cast<double>(lo[1]) * inverse)};
    // The column of a coordinate: any mapping that never decreases along the axis keeps every
    // overlap within shared columns; clamping before the conversion keeps far boxes at the
    // edges (and the conversion defined), truncation after it stands in for floor.
    auto column = [&](float v, int axis) {
        const double x = std::clamp(static_cast<double>(v) * inverse - origin[axis], 0.0,
                                    static_cast<double>(columns[axis] - 1));
        return static_cast<int>(x);
    };
    // The columns an entry covers; false when they are too many (or its extent has no end).
    auto place = [&](CellEntry& e) {
        for (int axis = 0; axis < 2; ++axis) {
            if (!std::isfinite(e.lo[axis]) || !std::isfinite(e.hi[axis]))
                return false;
            e.cell0[axis] = column(e.lo[axis], axis);
            e.cell1[axis] = column(e.hi[axis], axis);
        }
        const int covered = (e.cell1[0] - e.cell0[0] + 1) * (e.cell1[1] - e.cell0[1] + 1);
        return covered <= kMaxColumnsPerCollider;
    };
    const size_t columnCount = static_cast<size_t>(columns[0]) * static_cast<size_t>(columns[1]);
    columnStart.assign(columnCount + 1, 0);
    size_t kept = 0;
    for (CellEntry& e : bodyCells) {
        if (!place(e)) {
            wideCells.push_back(e);
            continue;
        }
        for (int cz = e.cell0[1]; cz <= e.cell1[1]; ++cz) {
            for (int cx = e.cell0[0]; cx <= e.cell1[0]; ++cx)
                ++columnStart[static_cast<size_t>(cz) * columns[0] + cx + 1];
        }
        bodyCells[kept++] = e;
    }
    bodyCells.resize(kept);
    for (size_t c = 1; c <= columnCount; ++c)
        columnStart[c] += columnStart[c - 1];
    columnFill.assign(columnStart.begin(), columnStart.end() - 1);
    columnItems.resize(static_cast<size_t>(columnStart[columnCount]));
    for (size_t i = 0; i < bodyCells.size(); ++i) {
        const CellEntry& e = bodyCells[i];
        for (int cz = e.cell0[1]; cz <= e.cell1[1]; ++cz) {
            for (int cx = e.cell0[0]; cx <= e.cell1[0]; ++cx) {
                const size_t c = static_cast<size_t>(cz) * columns[0] + cx;
                columnItems[static_cast<size_t>(columnFill[c]++)] = static_cast<int>(i);
            }
        }
    }
    // Where both low corners have arrived.
    auto firstShared = [](const CellEntry& ea, const CellEntry& eb, int cx, int cz) {
        return std::max(ea.cell0[0], eb.cell0[0]) == cx && std::max(ea.cell0[1], eb.cell0[1]) == cz;
    };
    // Trigger with trigger.
    for (int cz = 0; cz < columns[1]; ++cz) {
        for (int cx = 0; cx < columns[0]; ++cx) {
            const size_t c = static_cast<size_t>(cz) * columns[0] + cx;
            const int end = columnStart[c + 1];
            for (int i = columnStart[c]; i < end; ++i) {
                const CellEntry& ea =
                    bodyCells[static_cast<size_t>(columnItems[static_cast<size_t>(i)])];
                for (int j = i + 1; j < end; ++j) {
                    const CellEntry& eb =
                        bodyCells[static_cast<size_t>(columnItems[static_cast<size_t>(j)])];
                    if (firstShared(ea, eb, cx, cz))
                        TestBodyPair(ea, eb);
                }
            }
        }
    }
    // Solid with trigger. A solid whose extent misses that of the gridded triggers meets none
    // of them (the wide ones it meets below).
    const size_t wideTriggers = wideCells.size();
    for (const Member& m : members[BodySolids]) {
        CellEntry e;
        if (!MakeCellEntry(m.box, m.slot, false, e))
            continue;
        if (!place(e)) {
            wideCells.push_back(e);
            continue;
        }
        if (bodyCells.empty() || e.hi[0] < lo[0] || e.lo[0] > hi[0] || e.hi[1] < lo[1] ||
            e.lo[1] > hi[1])
            continue;
        for (int cz = e.cell0[1]; cz <= e.cell1[1]; ++cz) {
            for (int cx = e.cell0[0]; cx <= e.cell1[0]; ++cx) {
                const size_t c = static_cast<size_t>(cz) * columns[0] + cx;
                const int end = columnStart[c + 1];
                for (int i = columnStart[c]; i < end; ++i) {
                    const CellEntry& trigger =
                        bodyCells[static_cast<size_t>(columnItems[static_cast<size_t>(i)])];
                    if (firstShared(e, trigger, cx, cz))
                        TestBodyPair(e, trigger);
                }
            }
        }
    }
    // The wide ones: the triggers first, then the solids; each meets every gridded trigger,
    // and a wide trigger also every solid and every wide collider after it.
    for (size_t w = 0; w < wideCells.size(); ++w) {
        for (const CellEntry& e : bodyCells)
            TestBodyPair(wideCells[w], e);
        if (w >= wideTriggers)
            continue;
        for (size_t v = w + 1; v < wideCells.size(); ++v)
            TestBodyPair(wideCells[w], wideCells[v]);
        for (const Member& m : members[BodySolids]) {
            CellEntry e;
            if (MakeCellEntry(m.box, m.slot, false, e) && place(e))
                TestBodyPair(wideCells[w], e);
        }
    }
}

void PhysicsWorld::TestBodyPair(const CellEntry& ea, const CellEntry& eb) {
    if (!(ea.trigger || eb.trigger) || !ea.box.Overlaps(eb.box))
        return;
    const Record& ra = records[static_cast<size_t>(ea.slot)];
    const Record& rb = records[static_cast<size_t>(eb.slot)];
    if (ea.trigger != eb.trigger) {
        // The solid's side asks, as a body's solid meets a trigger.
        if (ea.trigger)
            AddPairIfOverlapping(rb, ra);
        else
            AddPairIfOverlapping(ra, rb);
    } else if (!ra.ignoreTriggers && !rb.ignoreTriggers) {
        // Two triggers: the one that joined first asks.
        if (ra.serial < rb.serial)
            AddPairIfOverlapping(ra, rb);
        else
            AddPairIfOverlapping(rb, ra);
    }
}

void PhysicsWorld::SortByKey(std::vector<Pair>& list) {
    if (list.size() < 256) {
        std::sort(list.begin(), list.end(),
                  [](const Pair& x, const Pair& y) { return x.key < y.key; });
        return;
    }
    // Least significant byte first; a byte that is the same in every key is skipped (serials
    // are small, so most high bytes are).
    size_t counts[8][256] = {};
    for (const Pair& p : list) {
        for (int d = 0; d < 8; ++d)
            ++counts[d][(p.key >> (8 * d)) & 0xff];
    }
    sortScratch.resize(list.size());
    for (int d = 0; d < 8; ++d) {
        size_t* count = counts[d];
        if (count[(list[0].key >> (8 * d)) & 0xff] == list.size())
            continue;
        size_t offset = 0;
        for (int b = 0; b < 256; ++b) {
            const size_t n = count[b];
            count[b] = offset;
            offset += n;
        }
        for (const Pair& p : list)
            sortScratch[count[(p.key >> (8 * d)) & 0xff]++] = p;
        list.swap(sortScratch);
    }
}

void PhysicsWorld::BuildEvents() {
    events.clear();
    exitEvents.clear();
    pairEvent.clear();
    size_t i = 0, j = 0;
    auto skipDropped = [&] {
        while (i < pairs.size() && !pairs[i].a)
            ++i;
    };
    skipDropped();
    while (i < pairs.size() || j < newPairs.size()) {
        if (j == newPairs.size() || (i < pairs.size() && pairs[i].key < newPairs[j].key)) {
            exitEvents.push_back(static_cast<int>(events.size()));
            events.push_back({pairs[i].key, pairs[i].a, pairs[i].b, Phase::Exit, 0, false});
            ++i;
        } else if (i == pairs.size() || newPairs[j].key < pairs[i].key) {
            pairEvent.push_back(static_cast<int>(events.size()));
            events.push_back(
                {newPairs[j].key, newPairs[j].a, newPairs[j].b, Phase::Enter, 0, false});
            ++j;
        } else {
            const Pair& p = newPairs[j];
            if (p.a->reportStay && p.b->reportStay) {
                pairEvent.push_back(static_cast<int>(events.size()));
                events.push_back({p.key, p.a, p.b, Phase::Stay, 0, false});
            } else {
                pairEvent.push_back(-1);
            }
            ++i;
            ++j;
        }
        skipDropped();
    }
    pairs.swap(newPairs);
    IndexPairs();
}

void PhysicsWorld::IndexPairs() {
    // Counting sort of the pairs by the slots of their two colliders.
    pairIndexStart.assign(records.size() + 1, 0);
    for (const Pair& p : pairs) {
        ++pairIndexStart[static_cast<size_t>(p.a->worldSlot) + 1];
        ++pairIndexStart[static_cast<size_t>(p.b->worldSlot) + 1];
    }
    for (size_t s = 1; s < pairIndexStart.size(); ++s)
        pairIndexStart[s] += pairIndexStart[s - 1];
    pairIndexFill.assign(pairIndexStart.begin(), pairIndexStart.end() - 1);
    pairIndex.resize(pairs.size() * 2);
    for (size_t k = 0; k < pairs.size(); ++k) {
        pairIndex[static_cast<size_t>(
            pairIndexFill[static_cast<size_t>(pairs[k].a->worldSlot)]++)] = static_cast<int>(k);
        pairIndex[static_cast<size_t>(
            pairIndexFill[static_cast<size_t>(pairs[k].b->worldSlot)]++)] = static_cast<int>(k);
    }
}

template <typename IsAlive>
void PhysicsWorld::Send(GameObject& receiver, Phase phase, Collider& other, IsAlive&& alive) {
    // The object's activity changes only through a callback, so it is read again only after one.
    if (!receiver.activeInHierarchy())
        return;
    for (size_t i = 0;; ++i) {
        if (!alive())
            return;
        const auto& components = receiver.Components();
        if (i >= components.size())
            return;
        Component* c = components[i].get();
        if (!c->enabled())
            continue;
        switch (phase) {
            case Phase::Enter:
                c->OnTriggerEnter(other);
                break;
            case Phase::Stay:
                c->OnTriggerStay(other);
                break;
            case Phase::Exit:
                c->OnTriggerExit(other);
                break;
        }
        if (!receiver.activeInHierarchy())
            return;
    }
}

void PhysicsWorld::DispatchEvents() {
    dispatching = true;
    for (cursor = 0; cursor < events.size(); ++cursor) {
        const size_t index = cursor;
        auto alive = [this, index] { return !events[index].dead; };
        if (events[index].dead)
            continue;
        events[index].sent |= 1;
        Send(events[index].a->gameObject(), events[index].phase, *events[index].b, alive);
        if (events[index].dead)
            continue;
        events[index].sent |= 2;
        Send(events[index].b->gameObject(), events[index].phase, *events[index].a, alive);
    }
    dispatching = false;
    events.clear();
}

void PhysicsWorld::DeliverDepartures(const Collider* onlyOther) {
    ++departureDepth;
    for (size_t i = 0; i < departures.size(); ++i) {
        Departure& d = departures[i];
        if (d.delivered || d.gone)
            continue;
        if (onlyOther && d.other != onlyOther)
            continue;
        d.delivered = true;
        Collider* receiver = d.receiver;
        Collider* other = d.other;
        Send(receiver->gameObject(), Phase::Exit, *other,
             [this, i] { return !departures[i].gone; });
    }
    if (--departureDepth == 0) {
        std::erase_if(departures, [](const Departure& d) { return d.delivered || d.gone; });
    }
}

void PhysicsWorld::TriggerPairs(std::vector<std::pair<Collider*, Collider*>>& out) const {
    out.clear();
    for (const Pair& p : pairs) {
        if (p.a)
            out.emplace_back(p.a, p.b);
    }
}

// ---------------------------------------------------------------------------------------------
// Rigid bodies

void PhysicsWorld::Integrate(float dt) {
    int steps =
        std::clamp(static_cast<int>(std::ceil(dt / kSubstep - 1e-3f)), 1, std::max(1, maxSubsteps));
    float h = dt / static_cast<float>(steps);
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
                GatherBodyShapes(entry);
                GatherContacts(kSupportMargin);
                if (!contacts.empty())
                    continue;
            }
            rb.WakeUp();
        }
        for (int s = 0; s < steps; ++s)
            SubstepBody(entry, h);
        rb.accumulatedForce = rb.accumulatedTorque = Vec3(0.f);
    }
}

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
    rb.velocity += acceleration * h;
    rb.angularVelocity += rb.accumulatedTorque * (rb.invInertia * h);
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
        Quat spinQuat(0.f, w.x, w.y, w.z);
        rotation = glm::normalize(rotation + spinQuat * rotation * (0.5f * h));
    }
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
            float total = std::max(c.normalImpulse + impulse, 0.f);
            impulse = total - c.normalImpulse;
            c.normalImpulse = total;
            Vec3 p = c.normal * impulse;
            v += p * invMass;
            w += glm::cross(r, p) * invI;

            vp = v + glm::cross(w, r);
            Vec3 vt = vp - c.normal * glm::dot(vp, c.normal);
            float speed = glm::length(vt);
            if (speed > 1e-6f) {
                Vec3 t = vt / speed;
                Vec3 rt = glm::cross(r, t);
                float kt = invMass + invI * glm::dot(rt, rt);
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
        float d = c.depth - glm::dot(correction, c.normal) - kPenetrationSlop;
        if (d > 0.f)
            correction += c.normal * d;
    }
    position += correction;
}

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
    return solidShapes;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, bool includeTriggers) {
    float len = glm::length(direction);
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
        if (!r.box.IntersectsRay(origin, dir, best))
            continue;
        if (!includeTriggers && r.collider->isTrigger && !r.mover)
            continue;
        int layer = r.collider->gameObject().layer;
        if (layer >= 0 && layer < 32 && !((layerMask >> layer) & 1u))
            continue;
        float d;
        Vec3 n;
        if (!shape.Raycast(origin, dir, best, d, n))
            continue;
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
        if (!records[static_cast<size_t>(slot)].mover)
            consider(records[static_cast<size_t>(slot)]);
    }
    std::sort(results.begin(), results.end(),
              [](const Collider* x, const Collider* y) { return x->Serial() < y->Serial(); });
    return static_cast<int>(results.size());
}

}  // namespace engine
