/*
 * Gives pick-ups their basic behaviour: collecting deactivates the object, provided canPickUp is
 * set, and Config is an empty hook for subclasses. The trigger can be switched off briefly by a
 * routine.
 */
#include "game/resources/PickUpObject.h"

#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"

void PickUpObject::OnCreate() {
    // Null when the object has no sphere collider; UpdateTrigerRoutine tests for that.
    Trigger = gameObject().GetComponent<engine::SphereCollider>();
}

void PickUpObject::Config() {}

void PickUpObject::PickUp(engine::Transform* pointPickUp) {
    (void)pointPickUp;
    if (canPickUp)
        Destruct();
}

void PickUpObject::Destruct() {
    gameObject().SetActive(false);
}

void PickUpObject::UpdateTriger() {
    if (updateTrigerRoutine)
        return;
    updateTrigerRoutine = StartRoutine(UpdateTrigerRoutine());
}

engine::Routine PickUpObject::UpdateTrigerRoutine() {
    if (Trigger)
        Trigger->SetEnabled(false);
    co_await engine::Wait(0.1f);
    if (Trigger)
        Trigger->SetEnabled(true);
}
