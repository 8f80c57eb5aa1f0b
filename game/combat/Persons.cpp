#include "game/combat/Persons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/time/Clock.h"
#include "game/combat/IPerson.h"

namespace {
// Edge of a cell of the body grid (x and z), in metres.
constexpr float kCell = 6.f;
// The grid covers at most this many cells a side; bodies beyond are clamped to the border.
constexpr int kMaxCells = 256;
}  // namespace

void Persons::Add(IPerson* person, const engine::Collider* collider) {
    if (!person || !collider)
        return;
    auto* component = dynamic_cast<engine::Component*>(person);
    Entry entry{person, engine::Ref<engine::Component>(component), component != nullptr,
                engine::Ref<engine::Component>(const_cast<engine::Collider*>(collider))};
    auto [it, added] = persons.try_emplace(collider, std::move(entry));
    if (!added && !Living(it->second))
        it->second = std::move(entry);  // try_emplace left it alone
    changed = true;
}

bool Persons::Living(const Entry& entry) {
    if (entry.colliderLife.Get() == nullptr)
        return false;
    return !entry.isComponent || entry.life.Get() != nullptr;
}

void Persons::Remove(const engine::Collider* collider) {
    persons.erase(collider);
    changed = true;
}

void Persons::Gather() {
    gatheredFrame = engine::Clock::frameCount;
    changed = false;
    bodies.clear();
    engine::Vec3 lo(0.f), hi(0.f);
    for (const auto& [collider, entry] : persons) {
        if (!Living(entry) || !collider->InWorld() || collider->isTrigger)
            continue;
        Body b;
        b.collider = collider;
        b.serial = collider->Serial();
        b.shape = collider->WorldShape();
        b.box = b.shape.Bounds();
        if (!std::isfinite(b.box.min.x) || !std::isfinite(b.box.max.x) ||
            !std::isfinite(b.box.min.z) || !std::isfinite(b.box.max.z))
            continue;
        if (bodies.empty()) {
            lo = b.box.min;
            hi = b.box.max;
        }
        lo = glm::min(lo, b.box.min);
        hi = glm::max(hi, b.box.max);
        bodies.push_back(b);
    }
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
}

void Persons::Overlapping(const engine::Shape& shape, const engine::GameObject* exclude,
                          std::vector<const Body*>& out) {
    if (changed || gatheredFrame != engine::Clock::frameCount)
        Gather();
    if (bodies.empty())
        return;
    const engine::Aabb box = shape.Bounds();
    if (!std::isfinite(box.min.x) || !std::isfinite(box.max.x) || !std::isfinite(box.min.z) ||
        !std::isfinite(box.max.z))
        return;
    auto cell = [](float v, float origin, int count) {
        return std::clamp(static_cast<int>(std::floor((v - origin) / kCell)), 0, count - 1);
    };
    const int x0 = cell(box.min.x - reach, gridOrigin.x, gridWidth);
    const int x1 = cell(box.max.x + reach, gridOrigin.x, gridWidth);
    const int z0 = cell(box.min.z - reach, gridOrigin.z, gridDepth);
    const int z1 = cell(box.max.z + reach, gridOrigin.z, gridDepth);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(z * gridWidth + x);
            for (uint32_t k = cellStart[c]; k < cellStart[c + 1]; ++k) {
                const Body& b = bodies[cellBodies[k]];
                if (!b.box.Overlaps(box) || &b.collider->gameObject() == exclude)
                    continue;
                if (b.shape.Overlaps(shape))
                    out.push_back(&b);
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
