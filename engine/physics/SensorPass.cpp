#include "engine/physics/SensorPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Edge of the cells the targets are sorted into, in metres; the grid covers at most this many
// cells a side (the targets beyond lie in the border cells).
constexpr float kCellSize = 4.f;
constexpr int kMaxCells = 256;

// A sum of squares this much (relatively) short of or beyond its limit settles a touch without
// the exact test: far more than the rounding of either.
constexpr float kRounding = 1e-3f;

bool Finite(const Aabb& box) {
    return std::isfinite(box.min.x) && std::isfinite(box.min.y) && std::isfinite(box.min.z) &&
           std::isfinite(box.max.x) && std::isfinite(box.max.y) && std::isfinite(box.max.z);
}

}  // namespace

bool SensorPass::Touches(const Target& t, const Shape& sphere) {
    if (t.radius < 0.f)
        return t.shape.Overlaps(sphere);
    // The squared distance from the sphere's centre to the segment against the squared sum of
    // the radii; the exact test only where the two are too close to tell apart.
    const Vec3 ca = sphere.center - t.a;
    const Vec3 d = ca - t.ab * std::clamp(glm::dot(ca, t.ab) * t.inverseLength2, 0.f, 1.f);
    const float d2 = glm::dot(d, d);
    const float sum = sphere.radius + t.radius;
    if (d2 < sum * sum * (1.f - kRounding))
        return true;
    if (d2 > sum * sum * (1.f + kRounding))
        return false;
    return t.shape.Overlaps(sphere);
}

void SensorPass::Watch(const Collider& collider) {
    for (const Ref<const Collider>& w : watched) {
        if (w.Get() == &collider)
            return;
    }
    uint32_t slot = static_cast<uint32_t>(watched.size());
    if (freeSlots.empty()) {
        watched.emplace_back();
    } else {
        slot = freeSlots.back();
        freeSlots.pop_back();
    }
    ClearSlot(slot);
    watched[slot] = Ref<const Collider>(&collider);
}

void SensorPass::Unwatch(const Collider& collider) {
    for (uint32_t slot = 0; slot < watched.size(); ++slot) {
        if (watched[slot].Get() == &collider) {
            watched[slot].Reset();
            freeSlots.push_back(slot);
        }
    }
}

void SensorPass::ClearSlot(uint32_t slot) {
    const size_t word = slot >> 6;
    const uint64_t bit = uint64_t{1} << (slot & 63);
    for (Sensor& s : sensors) {
        if (word < s.touching.size() && (s.touching[word] & bit)) {
            s.touching[word] &= ~bit;
            --s.touchingCount;
        }
    }
}

void SensorPass::AddSensor(Component& listener, const SphereCollider& sphere) {
    RemoveSensor(listener);
    sensors.push_back({Ref<Component>(&listener), Ref<const SphereCollider>(&sphere), {}});
}

void SensorPass::RemoveSensor(const Component& listener) {
    for (Sensor& s : sensors) {
        if (s.listener.Get() == &listener)
            s.listener.Reset();  // closed up at the end of the pass
    }
}

int SensorPass::Column(float x) const {
    return std::clamp(static_cast<int>(std::floor((x - span.min.x) / kCellSize)), 0, columns - 1);
}

int SensorPass::Row(float z) const {
    return std::clamp(static_cast<int>(std::floor((z - span.min.z) / kCellSize)), 0, rows - 1);
}

void SensorPass::SortIntoCells() {
    columns = std::clamp(static_cast<int>((span.max.x - span.min.x) / kCellSize) + 1, 1, kMaxCells);
    rows = std::clamp(static_cast<int>((span.max.z - span.min.z) / kCellSize) + 1, 1, kMaxCells);
    cellStart.assign(static_cast<size_t>(columns * rows) + 1, 0u);
    cellOf.resize(unsorted.size());
    reach = 0.f;
    for (size_t i = 0; i < unsorted.size(); ++i) {
        const Aabb& b = unsorted[i].box;
        reach = std::max({reach, 0.5f * (b.max.x - b.min.x), 0.5f * (b.max.z - b.min.z)});
        const int cell =
            Row(0.5f * (b.min.z + b.max.z)) * columns + Column(0.5f * (b.min.x + b.max.x));
        cellOf[i] = static_cast<uint32_t>(cell);
        ++cellStart[static_cast<size_t>(cell) + 1];
    }
    for (size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    targets.resize(unsorted.size());
    for (size_t i = 0; i < unsorted.size(); ++i)
        targets[cellStart[cellOf[i]]++] = unsorted[i];
    // Each start was moved on to the next cell's: back by one cell.
    for (size_t c = cellStart.size() - 1; c > 0; --c)
        cellStart[c] = cellStart[c - 1];
    cellStart[0] = 0;
}

void SensorPass::Run() {
    unsorted.clear();
    for (uint32_t slot = 0; slot < watched.size(); ++slot) {
        Ref<const Collider>& w = watched[slot];
        if (w.Ended()) {
            w.Reset();
            freeSlots.push_back(slot);
        }
        Collider* collider = const_cast<Collider*>(w.Get());
        if (!collider || !collider->InWorld() || collider->isTrigger)
            continue;
        Target t{};
        t.shape = collider->WorldShape();
        t.box = t.shape.Bounds();
        t.object = &collider->gameObject();
        t.collider = collider;
        t.serial = collider->Serial();
        t.slot = slot;
        const bool capsule = t.shape.type == ShapeType::Capsule;
        t.radius = t.shape.type == ShapeType::Box ? -1.f : t.shape.radius;
        t.a = capsule ? t.shape.a : t.shape.center;
        t.ab = capsule ? t.shape.b - t.shape.a : Vec3(0.f);
        // As Shape takes a segment shorter than this for its first end.
        const float length2 = glm::dot(t.ab, t.ab);
        t.inverseLength2 = length2 < 1e-6f ? 0.f : 1.f / length2;
        if (!Finite(t.box))
            continue;
        span = unsorted.empty() ? t.box : span.Union(t.box);
        unsorted.push_back(t);
    }
    SortIntoCells();
    // Sensors added by a listener during the pass wait for the next one.
    const size_t count = sensors.size();
    for (size_t k = 0; k < count; ++k) {
        const SphereCollider* sphereCollider = sensors[k].sphere.Get();
        if (!sensors[k].listener || !sphereCollider)
            continue;
        const Shape sphere = sphereCollider->WorldShape();
        const Aabb box = sphere.Bounds();
        const GameObject* own = &sphereCollider->gameObject();
        now.clear();
        if (!targets.empty() && Finite(box) && box.Overlaps(span)) {
            const int x0 = Column(box.min.x - reach), x1 = Column(box.max.x + reach);
            for (int z = Row(box.min.z - reach), z1 = Row(box.max.z + reach); z <= z1; ++z) {
                const size_t row = static_cast<size_t>(z * columns);
                const uint32_t end = cellStart[row + static_cast<size_t>(x1) + 1];
                for (uint32_t i = cellStart[row + static_cast<size_t>(x0)]; i < end; ++i) {
                    const Target& t = targets[i];
                    if (t.object != own && Touches(t, sphere))
                        now.push_back(i);
                }
            }
        }
        // The arrivals, in the order the colliders joined the world.
        Sensor& sensor = sensors[k];
        sensor.touching.resize((watched.size() + 63) / 64, 0u);
        arrivals.clear();
        for (uint32_t i : now) {
            const uint32_t slot = targets[i].slot;
            if (!(sensor.touching[slot >> 6] >> (slot & 63) & 1u))
                arrivals.push_back(i);
        }
        if (arrivals.empty() && now.size() == sensor.touchingCount)
            continue;  // the same ones as before
        std::fill(sensor.touching.begin(), sensor.touching.end(), 0u);
        for (uint32_t i : now)
            sensor.touching[targets[i].slot >> 6] |= uint64_t{1} << (targets[i].slot & 63);
        sensor.touchingCount = now.size();
        std::sort(arrivals.begin(), arrivals.end(),
                  [this](uint32_t a, uint32_t b) { return targets[a].serial < targets[b].serial; });
        Component* listener = sensors[k].listener.Get();
        for (uint32_t i : arrivals) {
            // A listener may remove itself on hearing of an arrival.
            if (!sensors[k].listener)
                break;
            listener->OnTriggerEnter(*targets[i].collider);
        }
    }
    std::erase_if(sensors, [](const Sensor& s) { return !s.listener || !s.sphere; });
}

}  // namespace engine
