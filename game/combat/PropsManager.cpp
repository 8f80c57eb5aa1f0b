/*
 * Looks props up by collider in a hash map, into which Add lets neither a null prop nor a null
 * collider.
 */
#include "game/combat/PropsManager.h"

void PropsManager::Add(Props* prop, const engine::Collider* collider) {
    if (!prop || !collider)
        return;
    props.emplace(collider, prop);
}

void PropsManager::Remove(const engine::Collider* collider) {
    props.erase(collider);
}

Props* PropsManager::Get(const engine::Collider* collider) const {
    auto it = props.find(collider);
    return it == props.end() ? nullptr : it->second;
}
