#include "game/combat/Persons.h"

void Persons::Add(IPerson* person, const engine::Collider* collider) {
    if (!person || !collider)
        return;
    persons.try_emplace(collider, person);
}

void Persons::Remove(const engine::Collider* collider) {
    persons.erase(collider);
}

IPerson* Persons::Get(const engine::Collider* collider) const {
    auto it = persons.find(collider);
    return it == persons.end() ? nullptr : it->second;
}
