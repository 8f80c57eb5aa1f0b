#pragma once

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}
class IPerson;

// The scene's registry that maps a body collider to the person who owns it, so that a contact
// with a collider becomes a contact with a person. Its colliders are the ones the enemy
// detectors watch for (the physics world's sensors).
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

private:
    static bool Living(const Entry& entry);
};
