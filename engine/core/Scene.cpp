#include "engine/core/Scene.h"

#include <algorithm>
#include <bit>

#include "engine/core/Log.h"
#include "engine/core/Prefetch.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Scene* Scene::current = nullptr;

Scene::Scene(std::string name) : sceneName(std::move(name)) {
    if (!current)
        current = this;
}

Scene::~Scene() {
    std::vector<GameObject*> roots = Roots();
    for (GameObject* root : roots)
        DestroyNow(root);
    routines.Clear();
    objects.clear();
    allComponents.clear();
    updateDue = {};
    lateUpdateDue = {};
    if (current == this)
        current = nullptr;
}

GameObject* Scene::CreateGameObject(std::string objectName, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(objectName)));
    GameObject* go = owned.get();
    objects.push_back(std::move(owned));
    auto transform = std::make_unique<Transform>();
    go->transformComponent = transform.get();
    transform->owner = go;
    transform->ownerTransform = transform.get();
    go->components.push_back(std::move(transform));
    if (parent) {
        go->transformComponent->parentTransform = parent;
        parent->children.push_back(go->transformComponent);
        go->transformComponent->InvalidateTree();
        go->activeInTree = parent->gameObject().activeInTree;
    }
    Register(go->transformComponent);
    return go;
}

void Scene::BeginBatch() {
    batchDepth++;
}

void Scene::EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0)
        return;
    std::vector<Component*> created = std::move(batchCreated);
    batchCreated.clear();
    std::erase_if(created, [](Component* c) { return c->destroyRequested; });
    BatchBuilt.Invoke(created);
    ++enablePasses;
    for (Component* c : created) {
        if (c->destroyRequested || c->created)
            continue;
        c->created = true;
        c->OnCreate();
    }
    for (Component* c : created) {
        if (!c->destroyRequested)
            SyncEnabled(c);
    }
    --enablePasses;
}

void Scene::RegisterTemplate(const std::string& templateName, TemplateBuilder builder) {
    templates[templateName] = std::move(builder);
}

bool Scene::HasTemplate(std::string_view templateName) const {
    return templates.find(templateName) != templates.end();
}

GameObject* Scene::Instantiate(std::string_view templateName, Transform* parent,
                               const Vec3& position, const Quat& rotation) {
    auto it = templates.find(templateName);
    if (it == templates.end()) {
        Log::Error("No template named \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    BeginBatch();
    GameObject* go = it->second(*this, parent);
    if (go) {
        if (parent && go->transform().parent() != parent)
            go->transform().SetParent(parent, false);
        go->transform().SetPosition(position);
        go->transform().SetRotation(rotation);
        Instantiated.Invoke(*go);
    }
    EndBatch();
    return go;
}

void Scene::Register(Component* component) {
    component->sceneIndex = static_cast<uint32_t>(allComponents.size());
    allComponents.push_back(component);
    const size_t words = (allComponents.size() + 63) / 64;
    if (updateDue.bits.size() < words) {
        updateDue.bits.resize(words, 0);
        lateUpdateDue.bits.resize(words, 0);
    }
    if (batchDepth > 0) {
        batchCreated.push_back(component);
    } else {
        Awaken(component);
    }
}

void Scene::Awaken(Component* component) {
    ++enablePasses;
    component->created = true;
    component->OnCreate();
    if (!component->destroyRequested)
        SyncEnabled(component);
    --enablePasses;
}

void Scene::SyncEnabled(Component* c) {
    if (!c->created || c->destroyRequested)
        return;
    bool desired = c->enabledSelf && c->owner->activeInHierarchy();
    if (desired && !c->enabledCalled) {
        c->enabledCalled = true;
        if (!c->started && !c->queuedForStart) {
            c->queuedForStart = true;
            pendingStart.push_back(c);
        }
        RefreshHooks(c);
        c->OnEnable();
    } else if (!desired && c->enabledCalled) {
        c->enabledCalled = false;
        RefreshHooks(c);
        c->OnDisable();
    }
}

void Scene::SyncChanged(GameObject& root, bool activeInTreeChanged) {
    if (activeInTreeChanged || enablePasses > 0)
        SyncSubtree(root);
}

void Scene::SyncSubtree(GameObject& root) {
    ++enablePasses;
    bool active = root.activeInHierarchy();
    for (size_t i = 0; i < root.components.size(); ++i) {
        Component* c = root.components[i].get();
        SyncEnabled(c);
        if (!active)
            routines.StopAllOf(c);
    }
    // The hooks may change the children, so the list is walked from a copy (kept on a shared
    // stack: no allocation once it has grown).
    const std::vector<Transform*>& children = root.transformComponent->children;
    const size_t base = syncScratch.size();
    const size_t count = children.size();
    syncScratch.insert(syncScratch.end(), children.begin(), children.end());
    for (size_t i = 0; i < count; ++i)
        SyncSubtree(syncScratch[base + i]->gameObject());
    syncScratch.resize(base);
    --enablePasses;
}

bool Scene::Usable(const Component* c, bool includeInactive) {
    if (c->destroyRequested)
        return false;
    return includeInactive || c->owner->activeInHierarchy();
}

GameObject* Scene::Find(std::string_view objectName) const {
    for (const auto& go : objects) {
        if (!go->destroyRequested && go->name == objectName && go->activeInHierarchy()) {
            return go.get();
        }
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& go : objects) {
        if (!go->destroyRequested && go->tag == tag && go->activeInHierarchy())
            return go.get();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& go : objects) {
        if (!go->transformComponent->parent())
            out.push_back(go.get());
    }
    return out;
}

int Scene::ObjectCount() const {
    return static_cast<int>(objects.size());
}

void Scene::CallStarts() {
    // Entries added while starting (components created or enabled in a Start) stay for the
    // next frame.
    const size_t count = pendingStart.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = pendingStart[i];
        if (!c)
            continue;  // destroyed
        c->queuedForStart = false;
        if (c->destroyRequested || c->started || !c->enabledCalled)
            continue;  // a disabled one is queued again when it is next enabled
        c->started = true;
        RefreshHooks(c);
        c->Start();
    }
    pendingStart.erase(pendingStart.begin(), pendingStart.begin() + static_cast<ptrdiff_t>(count));
}

void Scene::Unqueue(Component* c) {
    if (c->queuedForStart) {
        std::replace(pendingStart.begin(), pendingStart.end(), c, static_cast<Component*>(nullptr));
        c->queuedForStart = false;
    }
    if (!batchCreated.empty())
        std::erase(batchCreated, c);
}

void Scene::Step(float realSeconds) {
    Scene* previous = current;
    current = this;
    Clock::Advance(realSeconds);
    if (physicsStep)
        physicsStep();
    CallStarts();
    RunHook(updateDue, &Component::noUpdate, [](Component* c) { c->Update(); });
    routines.Step();
    TweenManager::Step(Clock::deltaTime, Clock::unscaledDeltaTime);
    RunHook(lateUpdateDue, &Component::noLateUpdate, [](Component* c) { c->LateUpdate(); });
    FlushDestroyed();
    SceneManager::ProcessPending(*this);
    current = previous ? previous : this;
}

namespace {

// The first set bit at `from` or after it, below `end`; `end` if there is none. Reads the words
// as they are now, so a bit set or cleared by a hook further on counts in the same pass.
size_t NextSetBit(const std::vector<uint64_t>& bits, size_t from, size_t end) {
    if (from >= end)
        return end;
    size_t w = from >> 6;
    uint64_t word = bits[w] & (~uint64_t{0} << (from & 63));
    const size_t lastWord = (end - 1) >> 6;
    while (word == 0) {
        if (++w > lastWord)
            return end;
        word = bits[w];
    }
    const size_t i = (w << 6) + static_cast<size_t>(std::countr_zero(word));
    return i < end ? i : end;
}

// How far ahead of the hook being called the pass asks for memory, in due components: the
// list entry holding the component's address first, the component itself later. A big scene's
// due components are spread over megabytes and most hooks are short, so the misses have to be
// asked for several calls before they are needed to overlap.
constexpr size_t kEntryLookAhead = 16;
constexpr size_t kComponentLookAhead = 8;

// The first lines of a component: the address of its class's hooks and the fields they read
// first (a fighter's drive reads its machine in the third).
void PrefetchComponent(const Component* c) {
    if (!c)
        return;
    const char* p = reinterpret_cast<const char*>(c);
    Prefetch(p);
    Prefetch(p + 64);
    Prefetch(p + 128);
}

}  // namespace

void Scene::DueSet::Set(size_t i, bool value) {
    const uint64_t mask = uint64_t{1} << (i & 63);
    uint64_t& word = bits[i >> 6];
    if (((word & mask) != 0) == value)
        return;
    word ^= mask;
    placesStale = true;
    if (value)
        ++changes;
}

void Scene::DueSet::RebuildPlaces() {
    places.clear();
    for (size_t w = 0; w < bits.size(); ++w) {
        for (uint64_t word = bits[w]; word != 0; word &= word - 1)
            places.push_back(static_cast<uint32_t>((w << 6) + std::countr_zero(word)));
    }
    placesStale = false;
    ++changes;
}

template <typename Hook>
void Scene::RunHook(DueSet& due, bool Component::*none, Hook hook) {
    // Components added during the pass wait for the next frame (they have not started yet
    // anyway); their places come after `count`.
    const size_t count = allComponents.size();
    ++hookPasses;
    if (due.placesStale)
        due.RebuildPlaces();
    // While no bit is set (and the list is not rebuilt by a pass inside a hook), every due
    // component is in `places`: the next one called is the next listed whose bit is still set.
    const uint64_t changes = due.changes;
    const size_t listed = due.places.size();
    size_t next = 0;  // the first place the list has not passed yet
    for (size_t k = 0; k < listed && due.changes == changes; ++k) {
        const size_t i = due.places[k];
        if (i >= count)
            break;
        // Only hints: a hook may still change who is due.
        if (k + kEntryLookAhead < listed && due.places[k + kEntryLookAhead] < count)
            Prefetch(&allComponents[due.places[k + kEntryLookAhead]]);
        if (k + kComponentLookAhead < listed && due.places[k + kComponentLookAhead] < count)
            PrefetchComponent(allComponents[due.places[k + kComponentLookAhead]]);
        next = i + 1;
        if (!due.Has(i))
            continue;
        Component* c = allComponents[i];
        hook(c);
        if (c->*none)
            due.Set(i, false);  // the class keeps the empty default: never called again
    }
    // A hook made another component due: the rest of the pass reads the bits as they are now,
    // so one further on is called in this pass.
    if (due.changes != changes) {
        for (size_t i = NextSetBit(due.bits, next, count); i < count;
             i = NextSetBit(due.bits, i + 1, count)) {
            Component* c = allComponents[i];
            hook(c);
            if (c->*none)
                due.Set(i, false);
        }
    }
    --hookPasses;
}

void Scene::RefreshHooks(Component* c) {
    const bool live = c->started && c->enabledCalled && !c->destroyRequested;
    updateDue.Set(c->sceneIndex, live && !c->noUpdate);
    lateUpdateDue.Set(c->sceneIndex, live && !c->noLateUpdate);
}

void Scene::RebuildHookBits() {
    const size_t words = (allComponents.size() + 63) / 64;
    updateDue.bits.assign(words, 0);
    lateUpdateDue.bits.assign(words, 0);
    updateDue.placesStale = true;
    lateUpdateDue.placesStale = true;
    for (Component* c : allComponents)
        RefreshHooks(c);
}

void Scene::SendApplicationPause(bool paused) {
    size_t count = allComponents.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = allComponents[i];
        if (c && c->created && !c->destroyRequested && c->owner->activeInHierarchy()) {
            c->OnApplicationPause(paused);
        }
    }
}

void Scene::SendApplicationQuit() {
    size_t count = allComponents.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = allComponents[i];
        if (c && c->created && !c->destroyRequested && c->owner->activeInHierarchy()) {
            c->OnApplicationQuit();
        }
    }
}

void Scene::Destroy(Object* object) {
    if (!object || object->destroyRequested)
        return;
    if (auto* c = dynamic_cast<Component*>(object)) {
        if (c == c->owner->transformComponent) {
            Log::Warning("A transform cannot be destroyed on its own; destroy its object.");
            return;
        }
    }
    object->destroyRequested = true;
    if (auto* c = dynamic_cast<Component*>(object))
        RefreshHooks(c);  // no more Update or LateUpdate
    destroyQueue.push_back(object);
}

void Scene::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transformComponent->children) {
        CollectSubtree(&child->gameObject(), out);
    }
}

void Scene::DestroyNow(GameObject* object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    for (GameObject* go : subtree) {
        go->destroyRequested = true;
        for (auto& c : go->components) {
            c->destroyRequested = true;
            RefreshHooks(c.get());
        }
    }
    for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
        }
    }
    for (GameObject* go : subtree) {
        for (size_t i = 0; i < go->components.size(); ++i) {
            Component* c = go->components[i].get();
            if (c->created)
                c->OnDestroy();
            routines.StopAllOf(c);
            allComponents[c->sceneIndex] = nullptr;
            Unqueue(c);
        }
    }
    componentsRemoved = true;
    if (Transform* parent = object->transformComponent->parentTransform) {
        std::erase(parent->children, object->transformComponent);
        object->transformComponent->parentTransform = nullptr;
        object->transformComponent->InvalidateTree();
        object->RefreshActiveInTree();
    }
}

void Scene::FlushDestroyed() {
    while (!destroyQueue.empty()) {
        std::vector<Object*> queue = std::move(destroyQueue);
        destroyQueue.clear();
        bool anyObject = false;
        for (Object* o : queue) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
                anyObject = true;
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->owner->destroyRequested)
                    continue;  // goes with its object
                if (c->enabledCalled) {
                    c->enabledCalled = false;
                    c->OnDisable();
                }
                if (c->created)
                    c->OnDestroy();
                routines.StopAllOf(c);
                allComponents[c->sceneIndex] = nullptr;
                Unqueue(c);
                componentsRemoved = true;
                auto& list = c->owner->components;
                std::erase_if(list,
                              [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            }
        }
        if (anyObject) {
            std::erase_if(objects, [this](const std::unique_ptr<GameObject>& go) {
                if (!go->destroyRequested)
                    return false;
                // An OnDestroy further on may have started a routine on a component that was
                // already through its stop: none outlives its owner.
                for (const auto& c : go->components)
                    routines.StopAllOf(c.get());
                return true;
            });
        }
    }
    // The places move only between hook passes (a pass walks them by index).
    if (componentsRemoved && hookPasses == 0) {
        std::erase(allComponents, nullptr);
        for (size_t i = 0; i < allComponents.size(); ++i)
            allComponents[i]->sceneIndex = static_cast<uint32_t>(i);
        RebuildHookBits();
        componentsRemoved = false;
    }
}

void Scene::Unload() {
    for (GameObject* root : Roots()) {
        if (!root->persistent)
            Destroy(root);
    }
    FlushDestroyed();
}

}  // namespace engine
