#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/time/Routine.h"
#include "game/frame/ResourceType.h"
#include "game/resources/ResourcesStackNotify.h"

class PlayerController;
class PlayerStorage;
class ResourcesStorage;

// The hero's collected-resource stack: owns the pending list and credits the inventory one
// resource type at a time, once additions of that type have paused, with a floating "+N".
class ResourcesStack : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    ResourcesStorage* resourcesStorageSO = nullptr;
    // The pending list; owned by this component.
    ResourcesStackNotify ResourcesStackNotifies;
    // Period of the check routine, seconds.
    float checkDelayNotify = 0.3f;

    void Construct(PlayerController* player);
    void InjectFrom(engine::inject::Container& container) override;

    void OnEnable() override;
    void OnDisable() override;

    // Any addition restarts the check routine from its beginning.
    void AddedNotify(ResourceType resource, int count);
    // The list ran empty: stops the check routine.
    void CompletedNotify();

    PlayerController* playerController = nullptr;

private:
    engine::Routine NotifyChecker();
    // Credits the first completed entry; false when none was due.
    bool CreditCompleted();

    engine::RoutineHandle notifyRoutine;
    engine::Subscriptions subscriptions;
};
