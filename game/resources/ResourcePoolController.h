#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "game/frame/ResourceType.h"

namespace engine {
class Transform;
}
class ResourceMover;
class ResourcesStorage;

// The pool of flying tokens, and the requests through which the game asks for a flight.
class ResourcePoolController : public engine::Component {
public:
    // Tokens made per catalogue entry when the pool is created.
    static constexpr int InitialPerResource = 20;

    using Callback = std::function<void()>;
    // Start position, target, type, callback or none, scaleEnd, delay before homing (seconds).
    inline static engine::StaticEvent<engine::Vec3, engine::Transform*, ResourceType, Callback,
                                      bool, float>
        PlayResourceMoveWithJumpAction;
    // Start position, target, type, callback or none, scaleEnd.
    inline static engine::StaticEvent<engine::Vec3, engine::Transform*, ResourceType, Callback,
                                      bool>
        PlayResourceMoveAction;
    inline static engine::StaticEvent<engine::Vec3, engine::Transform*, ResourceType, Callback,
                                      bool>
        PlayResourceMoveDirectionAction;

    ResourcesStorage* resourcesStorageSO = nullptr;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void PlayResourceMove(engine::Vec3 startPos, engine::Transform* target,
                          ResourceType resourceType, Callback callback, bool scaleEnd);
    void PlayResourceWithJumpMove(engine::Vec3 startPos, engine::Transform* target,
                                  ResourceType resourceType, Callback callback, bool scaleEnd,
                                  float delayToMove);
    void PlayResourceMoveDirection(engine::Vec3 startPos, engine::Transform* target,
                                   ResourceType resourceType, Callback callback, bool scaleEnd);

    // The first token of the type that is not busy; a new one when there is none.
    ResourceMover* GetFreeResource(ResourceType resourceType);

    const std::vector<ResourceMover*>& ResourceMovers() const { return resourceMovers; }

private:
    ResourceMover* CreateNewResource(ResourceType resourceType);

    std::vector<ResourceMover*> resourceMovers;
    engine::Subscriptions subscriptions;
};
