#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class MutantStorage;
class PlayerStorage;
class TrainingSlot;

// The row of training slots in the hub's Training room. Every owned mutant kind trains at one
// opened slot; the number of opened slots is also how many mutants the player may own.
class TrainingZone : public engine::Component {
public:
    // The kind templates.
    MutantStorage* mutantStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    // In display order; the mutant upgrade panel pages through them in this order.
    std::vector<TrainingSlot*> slots;

    // Raised each time a piece of a slot's room part has finished appearing.
    inline static engine::StaticEvent<> OnOpenedSlotAction;

    const std::vector<TrainingSlot*>& Slots() const { return slots; }
    // The number of opened slots, with or without a trainee.
    int AvialableSlotsCount() const;

    // Registers every slot's dummy in Persons.
    void Prepare();
    // Places a trainee for every owned kind that does not train yet, in save order, at the first
    // opened slot whose dummy is free; kinds that find no slot wait for a later call.
    void MutantDataAdded();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscriptions subscriptions;
};
