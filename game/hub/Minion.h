#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/combat/IPerson.h"
#include "game/frame/StateMachine.h"
#include "game/frame/TeamType.h"
#include "game/progress/Inventory.h"

namespace engine {
class NavAgent;
}
class AnimationController;
class HeroTools;
class MinionWaitState;
class MinionWorkState;
class RoomMinions;

// A worker of a mining room: walks on the navigation mesh between the room's mining points,
// its output shelf and its waiting area, driven by a wait state and a work state.
class Minion : public engine::Component, public IPerson {
public:
    // Fixed values of the states.
    static constexpr float DistanceRotate = 0.5f;
    static constexpr float InteractDistance = 1.f;
    static constexpr float InteractDelay = 2.f;
    static constexpr int InventorySize = 2;

    Minion();
    ~Minion() override;

    // The minion's own load; separate from the player's.
    ::Inventory Inventory;
    // Editor-set references.
    engine::NavAgent* agent = nullptr;
    ::AnimationController* AnimationController = nullptr;
    HeroTools* Tools = nullptr;
    // The person's stats and team (IPerson::HeroStats, IPerson::Team); minions do not fight.
    ::HeroStats* heroStats = nullptr;
    TeamType team = TeamType::Union;

    // The manager that spawned it.
    ::RoomMinions* RoomMinions = nullptr;
    // Created by PrepareStateMachine.
    std::unique_ptr<StateMachineAI::StateMachine> stateMachine;
    std::unique_ptr<MinionWaitState> WaitState;
    std::unique_ptr<MinionWorkState> WorkState;

    // IPerson
    ::HeroStats* HeroStats() const override { return heroStats; }
    TeamType Team() const override { return team; }
    engine::Transform* Transform() const override;
    // PrepareStateMachine, then the empty hand.
    void InitPerson() override;

    // Enables the agent and starts a fresh machine in the wait state.
    void PrepareStateMachine();
    // Stores the manager and runs InitPerson.
    void Config(::RoomMinions* roomMinions);

    // Heads for `target`, only while the minion is active and enabled and stands on the mesh.
    void SetDestination(const engine::Vec3& target, float stoppingDistance);
    // Clears the path, under the same condition.
    void ResetDestination();

    // Length of the agent's velocity.
    float getMoveSpeed() const;
    bool stateMachineInited() const { return stateMachine && stateMachine->CurrentState; }
    // Distance over the floor (height ignored) from the minion to a point.
    float FlatDistance(const engine::Vec3& point) const;

    void Update() override;

private:
    bool CanSteer() const;
};
