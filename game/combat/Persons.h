#pragma once

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}
class IPerson;

// The scene's registry that maps a body collider to the person who owns it, so that a contact
// with a collider becomes a contact with a person.
class Persons : public engine::Component {
public:
    std::unordered_map<const engine::Collider*, IPerson*> persons;

    // Adds the pair unless the collider is already registered (the first owner stays).
    void Add(IPerson* person, const engine::Collider* collider);
    // Forgets a collider (a destroyed owner's key would otherwise stay for good).
    void Remove(const engine::Collider* collider);
    // The owner of the collider, or none.
    IPerson* Get(const engine::Collider* collider) const;
    int Count() const { return static_cast<int>(persons.size()); }
};
