#include "game/combat/Persons.h"

#include "game/combat/IPerson.h"

void Persons::Add(IPerson* person, const engine::Collider* collider) {
    if (!person || !collider)
        return;
    auto* component = dynamic_cast<engine::Component*>(person);
    Entry entry{person, engine::Ref<engine::Component>(component), component != nullptr};
    auto [it, added] = persons.try_emplace(collider, std::move(entry));
    if (!added && !Living(it->second))
        it->second = std::move(entry);  // try_emplace left it alone
}

bool Persons::Living(const Entry& entry) {
    return !entry.isComponent || entry.life.Get() != nullptr;
}

void Persons::Remove(const engine::Collider* collider) {
    persons.erase(collider);
}

IPerson* Persons::Get(const engine::Collider* collider) const {
    auto it = persons.find(collider);
    if (it == persons.end() || !Living(it->second))
        return nullptr;
    return it->second.person;
}
