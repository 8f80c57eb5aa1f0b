#pragma once

#include "game/hub/MinionBaseState.h"

class MiningPoint;

// The minion mines DNA at free points of its room, one unit per interactDelay, and carries
// every inventorySize units to the room's output shelf. It waits when the shelf is full or its
// point stops being usable.
class MinionWorkState : public MinionBaseState {
public:
    MinionWorkState(Minion* minion, StateMachineAI::StateMachine* machine, float interactDistance,
                    float interactDelay, int inventorySize)
        : MinionBaseState(minion, machine),
          interactDistance(interactDistance),
          interactDelay(interactDelay),
          inventorySize(inventorySize) {}

    // The point being worked at, or none.
    MiningPoint* miningPoint = nullptr;
    // How close the minion must be to a point or the shelf to use it.
    const float interactDistance;
    // Seconds per unit mined.
    const float interactDelay;
    // Units carried before the minion takes them to the shelf.
    const int inventorySize;
    // Time to the next unit; the first unit of a minion's life comes at once.
    float currencyDelay = 0.f;

    // Stopping distance at the shelf.
    static constexpr float ShelfStoppingDistance = 0.1f;
    // Pause of a mined unit's token before it flies to the minion.
    static constexpr float TokenPause = 1.f;

    void Enter() override;
    void LogicUpdate() override;
    void Exit() override;

private:
    void Deliver();
    void Mine();
};
