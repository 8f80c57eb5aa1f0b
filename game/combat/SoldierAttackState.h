#pragma once

#include <cstdint>

#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "game/combat/SoldierBaseState.h"

namespace engine {
class Transform;
}
class IPerson;

// Fighting: turn to the nearest target in sight and fire every FrequencyShot seconds while it
// stays in sight; an empty magazine reloads whether or not anybody is in sight.
class SoldierAttackState : public SoldierBaseState {
public:
    static constexpr float kTurnDuration = 0.3f;

    using SoldierBaseState::SoldierBaseState;

    // Seconds until the next shot.
    float currencyDurationShot = 0.f;
    // Seconds until the reload ends.
    float currencyDurationReload = 0.f;
    // The point the soldier turns to.
    engine::Vec3 targetPosition{0.f};

    void Enter() override;
    void LogicUpdate() override;

private:
    // The latest turn; replaced by the next one rather than piling up.
    engine::Tween turn;
};
