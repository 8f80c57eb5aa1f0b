#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

// The start trigger of a level template: hands the hero's entry to the scene's battle zone,
// which starts the fight.
class BattleStartTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
