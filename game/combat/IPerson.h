#pragma once

#include "game/frame/TeamType.h"

namespace engine {
class Transform;
}
class HeroStats;

// Something that can fight or be hit: the hero, workers, mutants, soldiers, dummies.
class IPerson {
public:
    virtual ~IPerson() = default;
    virtual ::HeroStats* HeroStats() const = 0;
    virtual TeamType Team() const = 0;
    // Position used for distances and aiming.
    virtual engine::Transform* Transform() const = 0;
    // Prepares the person for a fight.
    virtual void InitPerson() = 0;
};
