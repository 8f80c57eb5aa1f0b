#pragma once

#include <cstdint>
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
    // After an active flag or a parent of `root` changed: SyncSubtree, unless nothing can be
    // out of step. Outside enable passes every created component's enable state already
    // follows its object's activeInHierarchy (and an inactive one owns no routine), so when
    // the root's activeInHierarchy stayed the same (and so did everyone's below it) there is
    // nothing to do.
    void SyncChanged(GameObject& root, bool activeInTreeChanged);
    void CallStarts();
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
    // Takes a component out of the start queue (it is being destroyed).
    void Unqueue(Component* component);
    // The components due for one per-frame hook: one bit per place of allComponents, and the
    // places of the set bits in order, rebuilt before a pass when the bits changed since. A
    // pass walks the list while no bit was set meanwhile (a cleared one is only skipped), so
    // the bits are not scanned in the steady state.
    struct DueSet {
        std::vector<uint64_t> bits;
        std::vector<uint32_t> places;
        bool placesStale = false;  // a bit changed since `places` was built
        // Grows with every bit set and every rebuild of `places`: a pass that sees it move
        // stops trusting the list.
        uint64_t changes = 0;
        bool Has(size_t i) const { return (bits[i >> 6] >> (i & 63)) & 1; }
        void Set(size_t i, bool value);
        void RebuildPlaces();
    };
    // Calls one per-frame hook, in creation order, on the components whose bit in `due` is set;
    // those whose class turns out to have none leave the set.
    template <typename Hook>
    void RunHook(DueSet& due, bool Component::*none, Hook hook);
    // Sets the component's bits in updateDue / lateUpdateDue from its state; called whenever
    // one of the flags they depend on changes.
    void RefreshHooks(Component* component);
    // After the component list was compacted: the bits again, for the new places.
    void RebuildHookBits();

    static Scene* current;
    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> objects;
    // In creation order; a component's place is its sceneIndex. Destroyed components leave a
    // null until the list is compacted at the end of the frame.
    std::vector<Component*> allComponents;
    // Enabled (or once enabled) components waiting for their Start; null where one was
    // destroyed. A component disabled before its Start leaves the queue and joins it again
    // when it is next enabled.
    std::vector<Component*> pendingStart;
    // The components due for Update / LateUpdate (they have started, are enabled on an active
    // object, are not being destroyed, and their class has not shown that it keeps the empty
    // default). The frame walks those only, so pooled and disabled components cost nothing
    // per frame.
    DueSet updateDue;
    DueSet lateUpdateDue;
    std::vector<Transform*> syncScratch;  // the children lists SyncSubtree walks
    std::vector<Component*> batchCreated;
    std::vector<Object*> destroyQueue;
    std::map<std::string, TemplateBuilder, std::less<>> templates;
    std::function<void()> physicsStep;
    RoutineScheduler routines;
    int batchDepth = 0;
    // Hook passes running: the component list keeps its places until they end.
    int hookPasses = 0;
    // Passes running that bring components' enable state in line with their objects
    // (SyncSubtree, and the creation of components): while one runs, a component further on
    // may not be in line yet.
    int enablePasses = 0;
    bool componentsRemoved = false;
};

}  // namespace engine
