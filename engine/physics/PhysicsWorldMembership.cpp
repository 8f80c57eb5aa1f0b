/*
 * Keeps track of the colliders and bodies in the world and works out which body owns each collider
 * and whether the collider is static. A collider gets a slot shared by several parallel arrays,
 * and slots of colliders that left are reused. Owners are found by walking up the transforms with
 * a hash table of bodies by object, and each body chains its colliders through nextOfBody. Changes
 * to static colliders or movers raise staticsChanged or ownershipDirty, which Step acts on before
 * it integrates. Removal also settles the trigger events a leaving collider is part of, even in
 * the middle of a dispatch.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldShared.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

using physics_world::kBodyPrefetch;
using physics_world::PrefetchObject;

namespace {

// A slot of the table of bodies by object.
size_t LookupHash(const GameObject* object, size_t mask) {
    // The multiplication carries the differences between addresses into the high bits, so the slot
    // is taken from the upper half. The mask has to be a power of two minus one.
    uint64_t key = reinterpret_cast<uintptr_t>(object);
    key = (key ^ (key >> 29)) * 0x9e3779b97f4a7c15ull;
    return static_cast<size_t>(key >> 32) & mask;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.worldSlot >= 0)
        return;
    // A serial is given once and survives leaving and rejoining, unlike the slot. Pair keys and
    // the order of query results are built on it.
    if (collider.serial == 0)
        collider.serial = nextSerial++;
    int slot;
    if (freeSlots.empty()) {
        // The five arrays are indexed by the same slot and have to grow together. They grow before
        // the reference below is taken, since growth may move the records.
        slot = static_cast<int>(records.size());
        records.emplace_back();
        shapes.emplace_back();
        sources.emplace_back();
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
    // A mover counts as solid even when its isTrigger flag is set.
    r.trigger = collider.isTrigger && !r.mover;
    // Until the next step the static grids don't hold this collider; queries reach it through
    // pendingSlots instead.
    r.pending = true;
    staticsChanged = true;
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
        // The index dates from the last step, so a slot handed out since then may lie past its end
        // or still list pairs of an earlier holder.
        const int end = pairIndexStart[static_cast<size_t>(slot) + 1];
        for (int k = pairIndexStart[static_cast<size_t>(slot)]; k < end; ++k) {
            const int j = pairIndex[static_cast<size_t>(k)];
            Pair& p = pairs[static_cast<size_t>(j)];
            if (p.a != x && p.b != x)
                continue;  // dropped already, or a former holder of the slot
            Collider* survivor = p.a == x ? p.b : p.a;
            uint8_t survivorBit = p.a == x ? 2 : 1;
            bool told = true;
            // pairEvent runs parallel to pairs, but its numbers point into events, which is
            // emptied after a dispatch. Outside of one they mean nothing.
            const int event = dispatching ? pairEvent[static_cast<size_t>(j)] : -1;
            if (event >= 0) {  // none for a stay that is not reported
                Event& e = events[static_cast<size_t>(event)];
                // Bit 1 stands for a, bit 2 for b, and each is set just before that side is
                // called. If a leaves during its own enter callback, sent is 1 and b's bit 2 is
                // missing: b never heard of the overlap and gets no exit.
                if (e.phase == Phase::Enter && !(e.sent & survivorBit))
                    told = false;
                // The event at the cursor is included: Send asks before each component whether its
                // event is still alive, so the one being sent stops too.
                if (static_cast<size_t>(event) >= cursor)
                    e.dead = true;
            }
            if (told)
                departures.push_back({survivor, x, false, false});
            // The emptied pair is skipped by BuildEvents. Should the collider rejoin with its old
            // serial and overlap again, the same key then yields an enter, not a stay.
            p.a = p.b = nullptr;
        }
    }
    if (dispatching) {
        // Overlaps that ended in this step are no longer in pairs, so their exits are looked up
        // here. A survivor not yet told gets a departure in place of the event that dies.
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
    // Flagged, not erased: DeliverDepartures may be walking this list by index further up the call
    // stack, and it erases when its outermost call ends.
    for (Departure& d : departures) {
        if (d.receiver == x)
            d.gone = true;
    }
    Record& r = records[static_cast<size_t>(slot)];
    UnlinkFromBody(slot);
    if (r.mover) {
        // An object with several movers is listed once for each, so erasing a single entry keeps
        // it listed for the others.
        auto at = std::lower_bound(moverLookup.begin(), moverLookup.end(), r.object);
        if (at != moverLookup.end() && *at == r.object)
            moverLookup.erase(at);
        ownershipDirty = true;
    }
    // A slot left in this list could be reused and then stand in it twice.
    if (r.pending)
        std::erase(pendingSlots, slot);
    if (!r.hasBody)
        staticsChanged = true;
    r = Record{};
    freeSlots.push_back(slot);
    collider.worldSlot = -1;
    --colliderCount;
}

// Goes further than RemoveCollider, which leaves departures that name the collider as the other
// side. Here these are cancelled as well, so no callback still to come is handed this collider.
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
    // With 10 entries, 6 holes trigger the compaction and 5 do not. It has to run before
    // orderIndex is taken from the size below.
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
    // AddBody either inserts an entry for the object or raises its count, so a joined body finds
    // one here.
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
    // Leaving a hole keeps the orderIndex of the other bodies valid until CompactBodyOrder
    // renumbers them.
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
    // Compacts in place: kept never overtakes the read position. From 3, -1, 7 it leaves 3, 7, and
    // body 7 gets orderIndex 1.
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
    // Kept from before the reset, so that a collider turning static or ceasing to be so is noticed
    // at the end.
    const bool hadBody = r.hasBody;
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
        // A mover above makes the collider non-static but doesn't end the walk, since a body
        // further up still becomes its owner.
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
    // The way holds the parents stepped through: a body two levels up gives length 2, one on the
    // collider's own object 0. A way longer than kLinks is marked -1 and can't be verified later.
    way.length = links <= OwnerWay::kLinks ? static_cast<int8_t>(links) : int8_t{-1};
    r.wayLength = way.length;
    if (r.hasBody != hadBody)
        staticsChanged = true;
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
    // A length of -1 means that the way was too long to store, so the owner is resolved anew each
    // time.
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
        // Components that have not joined are passed over; they get their owner in AddCollider.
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
    // Inserts in ascending slot order, so the chain doesn't depend on the order in which colliders
    // were linked.
    while (*link >= 0 && *link < slot)
        link = &nextOfBody[static_cast<size_t>(*link)];
    nextOfBody[static_cast<size_t>(slot)] = *link;
    *link = slot;
}

// Leaves r.body as it is; the callers reset it or the whole record afterwards.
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

// The pointer holds only until the next insertion or erasure, as both may move entries.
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
    // Keeps at least half of the table empty, which lets every probe loop end at a free entry.
    // With 16 entries the eighth object still fits; the ninth doubles the table to 32. Growth
    // changes the mask, so the old entries are hashed again.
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
        // An entry may fill the hole only if its home doesn't lie after it. With the hole at 5, an
        // entry at 6 with home 4 moves (2 >= 1), while one at home in 6 stays (0 >= 1 fails).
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
    PrefetchObject(r.transform, sizeof(Transform));
}

void PhysicsWorld::RefreshShape(Record& r) {
    const size_t slot = SlotOf(r);
    Shape& shape = shapes[slot];
    shape = r.collider->WorldShape();
    r.box = shape.Bounds();
    // Remembers what the shape was made from, for RefreshIfChanged to compare.
    sources[slot] = {r.transform->worldVersion(), r.collider->center, r.collider->Measures()};
}

bool PhysicsWorld::RefreshIfChanged(Record& r) {
    const ShapeSource& source = sources[SlotOf(r)];
    if (source.version == r.transform->worldVersion() && source.center == r.collider->center &&
        source.measures == r.collider->Measures())
        return false;
    RefreshShape(r);
    return true;
}

void PhysicsWorld::RebuildStatics() {
    for (int kind : {StaticSolids, StaticTriggers}) {
        grids[kind].Reset(cellSize);
        members[kind].clear();
    }
    for (size_t slot = 0; slot < records.size(); ++slot) {
        const Record& r = records[slot];
        if (r.collider && !r.hasBody)
            AddMember(r.trigger ? StaticTriggers : StaticSolids, static_cast<int>(slot), r.box);
    }
    for (const Member& m : members[StaticSolids])
        grids[StaticSolids].Insert(m.slot, m.box);
    // ForEachNear scans the list up to this same limit and asks the grid beyond it, so both have
    // to use kScanLimit. The solids' grid is filled regardless, because CollectSolids queries it
    // directly.
    if (members[StaticTriggers].size() > kScanLimit) {
        for (const Member& m : members[StaticTriggers])
            grids[StaticTriggers].Insert(m.slot, m.box);
    }
    staticsCellSize = cellSize;
    staticsChanged = false;
}

const Shape& PhysicsWorld::CurrentShape(Record& r) {
    // Other colliders keep the shape of their last refresh.
    if (r.pending || r.mover)
        RefreshShape(r);
    return ShapeOf(r);
}

bool PhysicsWorld::HasBodyNow(const Record& r) const {
    if (r.mover)
        return true;
    // Walks the live parents instead of trusting hasBody, which may be outdated after a re-parent.
    // Bodies and movers that have not joined a world don't count.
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

}  // namespace engine
