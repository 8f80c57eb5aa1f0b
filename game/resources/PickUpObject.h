#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

namespace engine {
class SphereCollider;
class Transform;
}  // namespace engine
class PlayerStorage;

// A ground pick-up the hero collects by touching its trigger (tagged "PickUp").
class PickUpObject : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    bool canPickUp = true;
    // The sphere trigger on the same object, looked up when the object is created.
    engine::SphereCollider* Trigger = nullptr;

    void OnCreate() override;

    virtual void Config();
    // Collected, the resource flying to pointPickUp.
    virtual void PickUp(engine::Transform* pointPickUp);
    void Destruct();
    // The first call only: disables the trigger for 0.1 s.
    void UpdateTriger();

private:
    engine::Routine UpdateTrigerRoutine();
    engine::RoutineHandle updateTrigerRoutine;
};
