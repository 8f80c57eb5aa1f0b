#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "game/frame/ResourceType.h"

class PickUpResource;
class ResourcesStorage;

// The pool of ground pick-ups that the game spawns at run time.
class PickUpsPoolController : public engine::Component {
public:
    static constexpr int InitialPerType = 10;

    // Position, Euler rotation (degrees), type, reward count.
    inline static engine::StaticEvent<engine::Vec3, engine::Vec3, ResourceType, int32_t>
        CreatePickUpAction;
    inline static engine::StaticEvent<> ClearPickUpAction;

    ResourcesStorage* resourcesStorageSO = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // Spawns a pick-up; it is collected at once when the hero is near (see PickUpResource).
    void CreatePickUp(engine::Vec3 pos, engine::Vec3 eulerRot, ResourceType resourceType,
                      int32_t rewardCount);
    // Deactivates every active pick-up.
    void ClearPickUp();
    // The first inactive pick-up of the type, or a new one.
    PickUpResource* GetFreePickUp(ResourceType resourceType);

    const std::vector<PickUpResource*>& PickUps() const { return pickUpResourcesPool; }

private:
    PickUpResource* Create(ResourceType resourceType);

    std::vector<PickUpResource*> pickUpResourcesPool;
    engine::Subscriptions subscriptions;
};
