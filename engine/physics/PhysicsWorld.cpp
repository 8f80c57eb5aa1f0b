#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"

namespace engine {

namespace {

// Worlds by scene. It mirrors live objects (a world adds itself when bound and leaves when
// destroyed), so it holds no state of its own to reset.
std::vector<std::pair<const Scene*, PhysicsWorld*>>& Worlds() {
    static std::vector<std::pair<const Scene*, PhysicsWorld*>> worlds;
    return worlds;
}

}  // namespace

PhysicsWorld* PhysicsWorld::For(const Scene& scene) {
    for (const auto& [s, w] : Worlds()) {
        if (s == &scene)
            return w;
    }
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Attach(Scene& scene) {
    if (PhysicsWorld* world = For(scene))
        return world;
    GameObject* go = scene.CreateGameObject("PhysicsWorld");
    go->DontDestroyOnLoad();
    auto* world = go->AddComponent<PhysicsWorld>();
    world->Bind(scene);
    return world;
}

void PhysicsWorld::Bind(Scene& scene) {
    boundScene = &scene;
    Worlds().emplace_back(&scene, this);
    scene.SetPhysicsStep([this] { Step(Clock::deltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
}

void PhysicsWorld::OnDestroy() {
    std::erase_if(Worlds(), [this](const auto& entry) { return entry.second == this; });
    if (boundScene)
        boundScene->SetPhysicsStep(nullptr);
    for (Record& r : records) {
        if (r.collider) {
            r.collider->worldSlot = -1;
            r.collider->serial = 0;
        }
    }
    for (int b : bodyOrder) {
        if (b >= 0)
            bodies[static_cast<size_t>(b)].rigidbody->worldIndex = -1;
    }
    records.clear();
    shapes.clear();
    sources.clear();
    staticsChanged = true;
    nextOfBody.clear();
    ownerWays.clear();
    freeSlots.clear();
    pendingSlots.clear();
    bodies.clear();
    freeBodies.clear();
    bodyOrder.clear();
    bodyOrderHoles = 0;
    bodyLookup.clear();
    bodyLookupUsed = 0;
    moverLookup.clear();
    pairs.clear();
    events.clear();
    exitEvents.clear();
    pairEvent.clear();
    pairIndexStart.clear();
    departures.clear();
    colliderCount = 0;
    boundScene = nullptr;
}

}  // namespace engine
