#pragma once

#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}
class Props;

// Maps a prop's collider to the prop, so that the hero's attack can turn the colliders it finds
// into props. Scene singleton.
class PropsManager : public engine::Component {
public:
    std::unordered_map<const engine::Collider*, Props*> props;

    // Adds the pair unless the collider is already present (the first prop stays).
    void Add(Props* prop, const engine::Collider* collider);
    // Forgets a collider (a destroyed level's props must not stay reachable).
    void Remove(const engine::Collider* collider);
    // The prop of the collider, or none.
    Props* Get(const engine::Collider* collider) const;
    int Count() const { return static_cast<int>(props.size()); }
};
