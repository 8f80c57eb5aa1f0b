#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Shape.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class IPerson;

// The scene's registry that maps a body collider to the person who owns it, so that a contact
// with a collider becomes a contact with a person.
class Persons : public engine::Component {
public:
    struct Entry {
        IPerson* person = nullptr;
        // The owner's component: an entry whose owner was destroyed hands out nobody.
        engine::Ref<engine::Component> life;
        bool isComponent = false;
        // The collider itself: the key is only a pointer, and a destroyed collider's address can
        // be freed before its owner goes.
        engine::Ref<engine::Component> colliderLife;
    };
    std::unordered_map<const engine::Collider*, Entry> persons;

    // Adds the pair unless the collider is already registered to a living owner (the first
    // owner stays; a destroyed owner's entry is taken over, since a new collider may be made
    // where the old one was).
    void Add(IPerson* person, const engine::Collider* collider);
    // Forgets a collider (a destroyed owner's key would otherwise stay for good).
    void Remove(const engine::Collider* collider);
    // The living owner of the collider, or none.
    IPerson* Get(const engine::Collider* collider) const;
    int Count() const { return static_cast<int>(persons.size()); }

    // A registered collider that is in its physics world (enabled, on an active object), as it
    // stands in this frame.
    struct Body {
        const engine::Collider* collider = nullptr;
        uint32_t serial = 0;
        engine::Shape shape;
        engine::Aabb box;
    };
    // The registered solid colliders in a physics world whose shapes overlap `shape`, other
    // than those on `exclude`'s object (sensors look for the others), appended to `out`. The
    // bodies are gathered once per frame, at the first query, into a grid over the ground.
    void Overlapping(const engine::Shape& shape, const engine::GameObject* exclude,
                     std::vector<const Body*>& out);

private:
    static bool Living(const Entry& entry);
    void Gather();

    std::vector<Body> bodies;
    std::vector<uint32_t> cellStart;  // per cell, its range in `cellBodies` (one past: the end)
    std::vector<uint32_t> cellBodies;
    std::vector<uint32_t> cellOf;  // per body
    std::vector<uint32_t> cellFill;
    float reach = 0.f;  // the widest half extent of a body over x and z
    engine::Vec3 gridOrigin{0.f};
    int gridWidth = 0, gridDepth = 0;
    long long gatheredFrame = -1;
    bool changed = true;
};
