#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Transform;
}
class CustomGrid;
class DNAMining;
class GridPoint;
class Minion;
class MinionData;
class MinionStorage;
class PlayerStorage;
class ResourcesGrid;
class Room;

// The minions of one mining room: reads the room's minion record, spawns as many minions as it
// says (and one more each time one is hired), and switches the room's mining on with the room.
class RoomMinions : public engine::Component {
public:
    // Editor-set references.
    PlayerStorage* playerStorageSO = nullptr;
    MinionStorage* minionStorageSO = nullptr;
    Room* parentRoom = nullptr;
    DNAMining* Mining = nullptr;
    engine::Transform* minionSpawnPoint = nullptr;
    // Places in the waiting area.
    CustomGrid* waitZoneGrid = nullptr;
    // The room's output shelf.
    ::ResourcesGrid* ResourcesGrid = nullptr;

    // Raised after Load.
    engine::Event<> OnLoaded;
    // The room's minion record; none until Load.
    ::MinionData* MinionData = nullptr;
    // The minions spawned so far.
    std::vector<Minion*> minions;

    // Takes the room's minion record (created when absent), spawns its minions, checks the
    // mining and raises OnLoaded.
    void Load();
    // Spawns the minions the record has and this room has not spawned yet.
    void CheckMinions();
    // A new minion from the template at the spawn point, as a child of this object.
    Minion* AddMinion();
    // Mining is active exactly while the room is unlocked.
    void CheckMining();
    // The first free place of the waiting area, or none.
    GridPoint* GetFreePoint();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscriptions subscriptions;
};
