/*
 * Turns colliders into their living owners and keeps the physics sensors watching the registered
 * ones. Add and Remove pair the map entry with the sensor's watch, while Get checks on each lookup
 * that collider and owner still exist. Dead entries are not purged by Get; they stay until Remove
 * or a new Add for the same address.
 */
#include "game/combat/Persons.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/combat/IPerson.h"

void Persons::Add(IPerson* person, const engine::Collider* collider) {
    if (!person || !collider)
        return;
    // A person who isn't a component has no lifetime to track; isComponent records this, so that
    // an empty life is not mistaken for a destroyed owner.
    auto* component = dynamic_cast<engine::Component*>(person);
    Entry entry{person, engine::Ref<engine::Component>(component), component != nullptr,
                engine::Ref<engine::Component>(const_cast<engine::Collider*>(collider))};
    auto [it, added] = persons.try_emplace(collider, std::move(entry));
    if (!added) {
        if (Living(it->second))
            return;
        // try_emplace left `entry` alone.
        it->second = std::move(entry);
    }
    // Reached for a new entry and for a taken-over one, whose address may now belong to a
    // different collider.
    engine::PhysicsWorld::Attach(collider->scene())->Sensors().Watch(*collider);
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
    // The parameter may point to a destroyed collider. As a map key it is harmless, but it may be
    // dereferenced only while colliderLife holds.
    if (it->second.colliderLife) {
        if (engine::PhysicsWorld* world = engine::PhysicsWorld::For(collider->scene()))
            world->Sensors().Unwatch(*collider);
    }
    persons.erase(it);
}

IPerson* Persons::Get(const engine::Collider* collider) const {
    auto it = persons.find(collider);
    if (it == persons.end() || !Living(it->second))
        return nullptr;
    return it->second.person;
}
