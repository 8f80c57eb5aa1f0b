#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/hub/ActionListner.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine

class PlayerController;

// The presence detector of a fill-bar zone. The hero counts as inside from the moment it
// touches the trigger volume; while it stays, OnUpdate runs every frame (only while the game
// panel is the current panel), and OnExit runs once the hero's mover and the volume are at
// least 0.3 units apart.
class BarEventTrigger : public engine::Component {
public:
    // Extra separation between the hero and the volume before the hero counts as gone.
    static constexpr float ExitSeparation = 0.3f;

    // The hero counts as being inside.
    bool PlayerInRadius = false;
    // The zone's area (editor).
    engine::SphereCollider* sphereTrigger = nullptr;
    // The hero; looked up in the service registry on first use.
    PlayerController* playerController = nullptr;

    ActionListner OnEnter;
    ActionListner OnUpdate;
    ActionListner OnExit;

    // Twice the sphere's radius.
    float StatusBarRadius() const;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Presence();
    // Recomputes PlayerInRadius from the hero's mover and the sphere.
    void UpdatePlayerInRadius();

    engine::RoutineHandle presenceRoutine;
};
