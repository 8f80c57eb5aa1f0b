#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldShared.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using physics_world::kBodyPrefetch;
using physics_world::PrefetchObject;

namespace {

uint64_t PairKey(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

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
        members[BodySolids].clear();
        members[BodyTriggers].clear();
        // One pass over the records: each checks the way its owner was found through (a
        // collider whose body sits on its own object needs no check: no re-parent changes
        // that); the static colliders that changed are refreshed now, for the bodies' contacts;
        // the slots of the bodies' colliders are noted for after the integration. A record's
        // check changes that record alone (and its body's list of colliders, read after the
        // pass).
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
            // A change of kind moves the collider to the other list.
            const bool trigger = r.collider->isTrigger;
            if (trigger != r.trigger)
                staticsChanged = true;
            r.trigger = trigger;
            r.ignoreTriggers = trigger && r.collider->ignoreTriggers;
            if (RefreshIfChanged(r))
                staticsChanged = true;
        }
        if (staticsChanged || staticsCellSize != cellSize)
            RebuildStatics();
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

}  // namespace engine
