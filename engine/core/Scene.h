#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"

namespace engine {

// Owns the game objects of the world and runs the frame:
//   physics and triggers, Start, Update, routines, tweens, LateUpdate, deferred destruction.
class Scene {
public:
    explicit Scene(std::string name = "Scene");
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }

    GameObject* CreateGameObject(std::string objectName, Transform* parent = nullptr);

    // While a batch is open, components added are only collected; closing the outermost batch
    // runs OnCreate for all of them, then OnEnable, in creation order. Content is built inside
    // a batch so that fields are set before the hooks run.
    void BeginBatch();
    void EndBatch();
    bool InBatch() const { return batchDepth > 0; }

    // Templates: builders registered by name ("a copy of the template").
    using TemplateBuilder = std::function<GameObject*(Scene&, Transform* parent)>;
    void RegisterTemplate(const std::string& templateName, TemplateBuilder builder);
    bool HasTemplate(std::string_view templateName) const;
    GameObject* Instantiate(std::string_view templateName, Transform* parent = nullptr,
                            const Vec3& position = Vec3(0.f),
                            const Quat& rotation = QuatIdentity());
    // Raised for every object built by Instantiate, before its components' hooks run (the
    // injection container hands services to its components here).
    Event<GameObject&> Instantiated;
    // Raised at the end of every EndBatch with the components it created, before their hooks.
    Event<const std::vector<Component*>&> BatchBuilt;

    // One frame of `realSeconds` real time: advances the clock and runs the frame order.
    void Step(float realSeconds);
    // The physics step of the frame (set by the physics world).
    void SetPhysicsStep(std::function<void()> step) { physicsStep = std::move(step); }

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : allComponents) {
            if (!c || !Usable(c, includeInactive))
                continue;
            if (auto* t = dynamic_cast<T*>(c))
                return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : allComponents) {
            if (!c || !Usable(c, includeInactive))
                continue;
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
        }
        return out;
    }
    // First active object with that name / tag.
    GameObject* Find(std::string_view objectName) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> Roots() const;
    int ObjectCount() const;

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    void Destroy(Object* object);
    // Destroys every object that is not persistent (loading another scene).
    void Unload();

    RoutineScheduler& Routines() { return routines; }
    // Starts a routine owned by nobody (async work ended only by its cancellation).
    RoutineHandle RunAsync(Routine routine) { return routines.Start(std::move(routine), nullptr); }

    // The scene Object::Destroy and async helpers fall back on.
    static Scene* Current() { return current; }
    static void SetCurrent(Scene* scene) { current = scene; }

private:
    friend class GameObject;
    friend class Component;
    static bool Usable(const Component* c, bool includeInactive);
    void Register(Component* component);
    void Awaken(Component* component);
    void SyncEnabled(Component* component);
    void SyncSubtree(GameObject& root);
    void CallStarts();
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
    // Calls one per-frame hook on the components of `list` that have it; drops the others.
    template <typename Hook>
    void RunHook(std::vector<Component*>& list, bool Component::*none, Hook hook);
    void RebuildHookLists();

    static Scene* current;
    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> allComponents;
    std::vector<Component*> pendingStart;
    // The components that may have an Update / LateUpdate, in creation order: a component
    // whose class keeps the empty default is dropped after its first call.
    std::vector<Component*> updateList;
    std::vector<Component*> lateUpdateList;
    std::vector<Transform*> syncScratch;  // the children lists SyncSubtree walks
    std::vector<Component*> batchCreated;
    std::vector<Object*> destroyQueue;
    std::map<std::string, TemplateBuilder, std::less<>> templates;
    std::function<void()> physicsStep;
    RoutineScheduler routines;
    uint64_t nextOrder = 0;
    int batchDepth = 0;
    bool componentsRemoved = false;
};

}  // namespace engine
