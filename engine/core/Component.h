#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;

namespace inject {
class Container;
}

// Behaviour attached to a game object. Every hook is empty by default. The scene calls them in
// the frame order: physics triggers, Start (once), Update, routines, tweens, LateUpdate.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const { return *ownerTransform; }
    Scene& scene() const;

    bool enabled() const { return enabledSelf; }
    void SetEnabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component; it runs at once up to its first wait and ends
    // when the object is deactivated or destroyed. Returns a handle for StopRoutine.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Injection: a component whose class has a `Construct(...)` method overrides this with
    // `container.Call(this, &MyClass::Construct);`.
    virtual void InjectFrom(inject::Container& container) { (void)container; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The empty defaults tell the scene that the class has none, so it stops calling them.
    virtual void Update() { noUpdate = true; }
    virtual void LateUpdate() { noLateUpdate = true; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    GameObject* owner = nullptr;
    // The owner's transform, kept here so that reaching it does not go through the owner.
    Transform* ownerTransform = nullptr;
    bool enabledSelf = true;
    bool created = false;        // OnCreate ran
    bool enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool started = false;        // Start ran
    bool queuedForStart = false;
    bool noUpdate = false;      // the class has no Update of its own
    bool noLateUpdate = false;  // nor LateUpdate
    uint32_t sceneIndex = 0;    // place in the scene's component list
    // Kept by the routine scheduler: how many routines this component owns that are not
    // stopped, and an id no greater than any of theirs (stopping them all looks only there and
    // after, and not at all when there are none).
    uint32_t liveRoutines = 0;
    uint64_t firstRoutineId = 0;
};

}  // namespace engine
