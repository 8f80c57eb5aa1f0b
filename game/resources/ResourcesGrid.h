#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/frame/ResourceType.h"

class CustomGrid;
class GridPoint;
class PlayerController;
class ResourceBody;
class ResourcesBodyPool;
class ResourcesCountView;

// A room's output shelf: units fly onto free slots and rest there until the hero walks onto the
// shelf, which sends them all to the hero's pending list.
class ResourcesGrid : public engine::Component {
public:
    bool canPickup = true;
    CustomGrid* customGrid = nullptr;
    ResourcesCountView* resourcesCountView = nullptr;
    PlayerController* playerController = nullptr;
    ResourcesBodyPool* resourcesBodyPool = nullptr;

    void Construct(PlayerController* player, ResourcesBodyPool* pool);
    void InjectFrom(engine::inject::Container& container) override;

    int Size() const;
    // Includes slots reserved for tokens still in flight.
    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    bool CanLoad() const { return Count() < Size(); }

    virtual void UpdateData();
    // One unit flies from origin onto the first free slot; nothing when the shelf is full.
    virtual void AddResource(engine::Vec3 origin, ResourceType resource);
    // Places a body on the slot at once.
    virtual void OnPlayResourceMove(GridPoint* freeSpot, ResourceType resource);
    // Hands the first resting body of the type back to the pool and frees its slot.
    virtual void DropResource(ResourceType resource);
    // Sends every resting body to the hero.
    virtual void PickUp();
    // Fills every free slot with DNA at once (developer key Q).
    void FillStack();

    // From the last slot back: the first busy slot holding a body; nulls when none.
    std::pair<GridPoint*, ResourceBody*> GetFirstBody();
    // The bodies resting on slots, in the order they were placed.
    const std::vector<std::pair<GridPoint*, ResourceBody*>>& GridPairs() const { return gridPairs; }

    void OnCreate() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void UpdateLabel();

    std::vector<std::pair<GridPoint*, ResourceBody*>> gridPairs;
};
