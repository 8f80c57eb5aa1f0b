#include "game/combat/Persons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/time/Clock.h"
#include "game/combat/HeroStats.h"
#include "game/combat/IPerson.h"

namespace {
// Edge of a cell of the body grid (x and z), in metres.
constexpr float kCell = 6.f;
// The grid covers at most this many cells a side; bodies beyond are clamped to the border.
constexpr int kMaxCells = 256;
}  // namespace

uint32_t Persons::TakeSlot() {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        slotEntries.emplace_back();
    }
    Slot& s = slots[slot];
    const uint32_t generation = s.generation + 1;
    s = Slot{};
    s.generation = generation;
    s.addedEpoch = ++epoch;
    s.used = true;
    return slot;
}

void Persons::Add(IPerson* person, const engine::Collider* collider) {
    if (!person || !collider)
        return;
    auto* component = dynamic_cast<engine::Component*>(person);
    Entry entry{person, engine::Ref<engine::Component>(component), component != nullptr,
                engine::Ref<engine::Component>(const_cast<engine::Collider*>(collider))};
    auto [it, added] = persons.try_emplace(collider, std::move(entry));
    if (added) {
        it->second.slot = TakeSlot();
    } else if (!Living(it->second)) {
        // try_emplace left `entry` alone; the slot goes to the new owner under a new generation.
        const uint32_t old = it->second.slot;
        it->second = std::move(entry);
        slots[old].used = false;
        slotEntries[old] = {};
        freeSlots.push_back(old);
        it->second.slot = TakeSlot();
    } else {
        return;
    }
    slotEntries[it->second.slot] = {collider, it->second, true,
                                    component ? component->GetLifetime().get() : nullptr,
                                    collider->GetLifetime().get()};
    changed = true;
}

bool Persons::Living(const Entry& entry) {
    if (entry.colliderLife.Get() == nullptr)
        return false;
    return !entry.isComponent || entry.life.Get() != nullptr;
}

void Persons::Remove(const engine::Collider* collider) {
    auto it = persons.find(collider);
    if (it == persons.end())
        return;
    Slot& s = slots[it->second.slot];
    slotEntries[it->second.slot] = {};
    s.used = s.living = false;
    s.person = nullptr;
    s.stats = nullptr;
    freeSlots.push_back(it->second.slot);
    persons.erase(it);
    changed = true;
}

void Persons::Gather() {
    gatheredFrame = engine::Clock::frameCount;
    // With the same registrations and no object ended since the last snapshot, every slot lives
    // as it did then (an owner or collider that ends never comes back): no lifetime is read.
    const uint64_t destroyed = engine::Object::DestroyedCount();
    const bool livesKept = !changed && snapshotCount > 0 && destroyed == snapshotDestroyed;
    snapshotDestroyed = destroyed;
    changed = false;
    bodies.clear();
    ++snapshotCount;
    snapshotLifeChanges = HeroStats::LifeChanges();
    if (tracks.size() < slots.size())
        tracks.resize(slots.size());
    bodyOfSlot.assign(slots.size(), kNoBody);
    positions.resize(slots.size());
    // The flags are compared with the last snapshot's as they are rewritten.
    flags.resize(slots.size(), 0u);
    bool flagsChanged = false;
    float farthestStep2 = 0.f;
    float farthest = 0.f;
    bool bodiesChanged = false;
    engine::Vec3 lo(0.f), hi(0.f);
    const size_t slotCount = slotEntries.size();
    for (size_t k = 0; k < slotCount; ++k) {
        const SlotEntry& held = slotEntries[k];
        if (!held.used) {
            flagsChanged |= flags[k] != 0u;
            flags[k] = 0u;
            continue;
        }
        const engine::Collider* collider = held.collider;
        const Entry& entry = held.entry;
        Slot& slot = slots[entry.slot];
        if (!livesKept)
            slot.living = Living(entry);
        slot.person = slot.living ? entry.person : nullptr;
        slot.stats = slot.living ? entry.person->HeroStats() : nullptr;
        Position& pos = positions[entry.slot];
        flagsChanged |= pos.generation != slot.generation;
        pos.generation = slot.generation;
        if (!slot.living) {
            flagsChanged |= flags[entry.slot] != 0u;
            flags[entry.slot] = 0u;
            continue;
        }
        const engine::Transform* where = entry.person->Transform();
        if (where) {
            const engine::Vec3 position = where->position();
            const engine::Vec3 step = position - pos.position;
            const float step2 = glm::dot(step, step);
            // A step to or from a position that is not finite bounds nothing: it counts as a
            // change of the flags instead (readers then check every position again).
            if (std::isfinite(step2))
                farthestStep2 = std::max(farthestStep2, step2);
            else
                flagsChanged = true;
            pos.position = position;
        }
        const auto flag = static_cast<uint8_t>(
            kLiving | (where ? kPlaced : 0) | (slot.stats && slot.stats->IsDead ? kDead : 0) |
            (slot.stats ? kStats : 0) | TeamFlag(entry.person->Team()));
        flagsChanged |= flags[entry.slot] != flag;
        flags[entry.slot] = flag;
        if (!collider->InWorld() || collider->isTrigger)
            continue;
        Body b;
        b.collider = collider;
        b.object = &collider->gameObject();
        b.serial = collider->Serial();
        b.slot = entry.slot;
        b.shape = collider->WorldShape();
        b.box = b.shape.Bounds();
        if (!std::isfinite(b.box.min.x) || !std::isfinite(b.box.max.x) ||
            !std::isfinite(b.box.min.z) || !std::isfinite(b.box.max.z))
            continue;
        // How far the body moved since the last snapshot (a body that is new to its slot, or
        // changed its kind or size, or a box that moved, changes the set instead).
        Track& track = tracks[entry.slot];
        const engine::Vec3 a =
            b.shape.type == engine::ShapeType::Capsule ? b.shape.a : b.shape.center;
        const engine::Vec3 e =
            b.shape.type == engine::ShapeType::Capsule ? b.shape.b : b.shape.center;
        if (track.snapshot + 1 != snapshotCount || track.serial != b.serial ||
            track.type != b.shape.type || track.radius != b.shape.radius ||
            (b.shape.type == engine::ShapeType::Box &&
             (track.a != a || track.box.min != b.box.min || track.box.max != b.box.max))) {
            bodiesChanged = true;
        } else {
            farthest = std::max({farthest, glm::distance(a, track.a), glm::distance(e, track.b)});
        }
        track.snapshot = snapshotCount;
        track.serial = b.serial;
        track.type = b.shape.type;
        track.radius = b.shape.radius;
        track.a = a;
        track.b = e;
        track.box = b.box;
        if (bodies.empty()) {
            lo = b.box.min;
            hi = b.box.max;
        }
        lo = glm::min(lo, b.box.min);
        hi = glm::max(hi, b.box.max);
        bodyOfSlot[entry.slot] = static_cast<uint32_t>(bodies.size());
        bodies.push_back(b);
    }
    // A body that was in the last snapshot and is not in this one.
    if (!bodiesChanged && bodies.size() != lastBodyCount)
        bodiesChanged = true;
    lastBodyCount = bodies.size();
    if (bodiesChanged)
        ++bodyVersion;
    moveTotal += static_cast<double>(farthest);
    positionMoveTotal += static_cast<double>(std::sqrt(farthestStep2));
    if (flagsChanged)
        ++flagChanges;
    gridOrigin = lo;
    gridWidth = std::clamp(static_cast<int>((hi.x - lo.x) / kCell) + 1, 1, kMaxCells);
    gridDepth = std::clamp(static_cast<int>((hi.z - lo.z) / kCell) + 1, 1, kMaxCells);
    // Each body goes in the cell of its centre; queries widen by the largest half extent.
    cellStart.assign(static_cast<size_t>(gridWidth * gridDepth) + 1, 0u);
    reach = 0.f;
    for (const Body& b : bodies) {
        reach = std::max(
            {reach, 0.5f * (b.box.max.x - b.box.min.x), 0.5f * (b.box.max.z - b.box.min.z)});
    }
    cellOf.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        const engine::Vec3 c = 0.5f * (bodies[i].box.min + bodies[i].box.max);
        const int x = std::clamp(static_cast<int>((c.x - lo.x) / kCell), 0, gridWidth - 1);
        const int z = std::clamp(static_cast<int>((c.z - lo.z) / kCell), 0, gridDepth - 1);
        cellOf[i] = static_cast<uint32_t>(z * gridWidth + x);
        ++cellStart[cellOf[i] + 1];
    }
    for (size_t k = 1; k < cellStart.size(); ++k)
        cellStart[k] += cellStart[k - 1];
    cellFill.assign(cellStart.begin(), cellStart.end() - 1);
    cellBodies.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i)
        cellBodies[cellFill[cellOf[i]]++] = static_cast<uint32_t>(i);
    packed.resize(bodies.size());
    for (size_t k = 0; k < cellBodies.size(); ++k) {
        const engine::Shape& shape = bodies[cellBodies[k]].shape;
        Packed& p = packed[k];
        p.body = cellBodies[k];
        p.a = shape.type == engine::ShapeType::Capsule ? shape.a : shape.center;
        p.ab = shape.type == engine::ShapeType::Capsule ? shape.b - shape.a : engine::Vec3(0.f);
        p.radius = shape.type == engine::ShapeType::Box ? -1.f : shape.radius;
        const float len2 = glm::dot(p.ab, p.ab);
        p.inverseLength2 = len2 > 1e-12f ? 1.f / len2 : 0.f;
        p.reachXZ = p.radius + std::sqrt(p.ab.x * p.ab.x + p.ab.z * p.ab.z);
    }
}

namespace {

enum class Near : uint8_t { Far, Close, Touching };

}  // namespace

bool Persons::Touches(const engine::Shape& sphere, uint32_t body) const {
    const Body& b = bodies[body];
    return b.box.Overlaps(sphere.Bounds()) && b.shape.Overlaps(sphere);
}

bool Persons::Touches(const engine::Shape& sphere, uint32_t body, float& gap) const {
    const Body& b = bodies[body];
    const bool boxes = b.box.Overlaps(sphere.Bounds());
    // The tests Shape::Overlaps makes for a sphere against a sphere or a capsule, keeping the
    // distance they compare.
    engine::Vec3 normal;
    switch (b.shape.type) {
        case engine::ShapeType::Sphere: {
            const float distance = sphere.SignedDistance(b.shape.center, normal);
            gap = distance - b.shape.radius;
            return boxes && distance < b.shape.radius;
        }
        case engine::ShapeType::Capsule: {
            const float distance = b.shape.SignedDistance(sphere.center, normal);
            gap = distance - sphere.radius;
            return boxes && distance < sphere.radius;
        }
        case engine::ShapeType::Box:
            break;
    }
    gap = 0.f;
    return boxes && b.shape.Overlaps(sphere);
}

void Persons::Around(const engine::Shape& shape, const engine::GameObject* exclude, float margin,
                     std::vector<uint32_t>& touching, std::vector<Close>* close) {
    EnsureSnapshot();
    if (bodies.empty())
        return;
    const engine::Aabb box = shape.Bounds();
    if (!std::isfinite(box.min.x) || !std::isfinite(box.max.x) || !std::isfinite(box.min.z) ||
        !std::isfinite(box.max.z))
        return;
    margin = close ? std::max(0.f, margin) : 0.f;
    const engine::Aabb reachBox = box.Expanded(margin);
    auto cell = [](float v, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / kCell)), 0, count - 1);
    };
    const int x0 = cell(reachBox.min.x - reach, gridOrigin.x, gridWidth);
    const int x1 = cell(reachBox.max.x + reach, gridOrigin.x, gridWidth);
    const int z0 = cell(reachBox.min.z - reach, gridOrigin.z, gridDepth);
    const int z1 = cell(reachBox.max.z + reach, gridOrigin.z, gridDepth);
    const bool sphere = shape.type == engine::ShapeType::Sphere && shape.radius > 0.f;
    const engine::Vec3 c = shape.center;
    const float r = shape.radius;
    auto sort = [&](uint32_t index, Near how, float gap = 0.f) {
        if (how == Near::Far || bodies[index].object == exclude)
            return;
        if (how == Near::Touching) {
            touching.push_back(index);
        } else if (close) {
            close->push_back(Close{index, gap});
        }
    };
    // The exact shape test, and for a miss whether the body lies within the margin.
    auto exact = [&](uint32_t index) {
        const Body& b = bodies[index];
        if (!b.box.Overlaps(reachBox))
            return Near::Far;
        if (b.box.Overlaps(box) && b.shape.Overlaps(shape))
            return Near::Touching;
        if (!close)
            return Near::Far;
        engine::Vec3 normal;
        const float gap = sphere ? b.shape.SignedDistance(c, normal) - r : 0.f;
        return gap <= margin * 1.001f + 1e-3f ? Near::Close : Near::Far;
    };
    const float wide = r + margin + reach * 1.415f;
    for (int z = z0; z <= z1; ++z) {
        int from = x0, to = x1;
        if (sphere) {
            // Only the cells of this row that the circle's chord crosses: a body whose centre
            // lies in the row can come within the margin of the sphere only from within
            // r + margin + its reach (over x and z together: the half diagonal) of its centre.
            const float bandLo = gridOrigin.z + static_cast<float>(z) * kCell;
            const float dz = std::max({0.f, bandLo - c.z, c.z - (bandLo + kCell)});
            if (dz > wide)
                continue;
            const float half = std::sqrt(std::max(0.f, wide * wide - dz * dz)) + 1e-3f;
            from = std::max(x0, cell(c.x - half, gridOrigin.x, gridWidth));
            to = std::min(x1, cell(c.x + half, gridOrigin.x, gridWidth));
        }
        const size_t row = static_cast<size_t>(z * gridWidth);
        const uint32_t end = cellStart[row + static_cast<size_t>(to) + 1];
        for (uint32_t k = cellStart[row + static_cast<size_t>(from)]; k < end; ++k) {
            const Packed& p = packed[k];
            if (!sphere || p.radius < 0.f) {
                sort(p.body, exact(p.body));
                continue;
            }
            // A sphere against a segment with a radius: first over x and z alone, then squared
            // distances settle the clear cases and the exact shape test the ones at the surface.
            const engine::Vec3 ca = c - p.a;
            const float reachXZ = r + margin + p.reachXZ;
            if (ca.x * ca.x + ca.z * ca.z > reachXZ * reachXZ * 1.001f)
                continue;
            const float t = std::clamp(glm::dot(ca, p.ab) * p.inverseLength2, 0.f, 1.f);
            const engine::Vec3 d = ca - p.ab * t;
            const float d2 = glm::dot(d, d);
            const float sum = r + p.radius;
            const float limit = sum * sum;
            if (d2 < limit * 0.999f) {
                sort(p.body, Near::Touching);
            } else if (d2 <= limit * 1.001f) {
                sort(p.body, exact(p.body) == Near::Touching ? Near::Touching : Near::Close);
            } else if (close) {
                const float closeSum = sum + margin;
                if (d2 <= closeSum * closeSum * 1.001f)
                    sort(p.body, Near::Close, std::sqrt(d2) - sum);
            }
        }
    }
}

IPerson* Persons::Get(const engine::Collider* collider) const {
    auto it = persons.find(collider);
    if (it == persons.end() || !Living(it->second))
        return nullptr;
    return it->second.person;
}
