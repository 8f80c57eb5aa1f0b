/*
 * Forwards a component's requests to the scene of its owner, which runs the routines and carries
 * out enabling and destruction.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Scene& Component::scene() const {
    return owner->scene();
}

void Component::SetEnabled(bool value) {
    // Setting the same value again must not reach the scene.
    if (enabledSelf == value)
        return;
    enabledSelf = value;
    owner->scene().SyncEnabled(this);
}

bool Component::isActiveAndEnabled() const {
    return enabledSelf && owner->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts here; a disabled component can still start routines.
    if (!owner->activeInHierarchy())
        return {};
    return owner->scene().routines.Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    owner->scene().routines.Stop(handle);
}

void Component::StopAllRoutines() {
    owner->scene().routines.StopAllOf(this);
}

void Object::Destroy(Object* object) {
    if (!object)
        return;
    Scene* scene = nullptr;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        scene = &go->scene();
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        scene = &c->scene();
    }
    // Null, or an object that is neither game object nor component, is ignored.
    if (scene)
        scene->Destroy(object);
}

}  // namespace engine
