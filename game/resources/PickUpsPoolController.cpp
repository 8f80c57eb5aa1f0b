/*
 * Spawns ground pick-ups on request from static events, reusing inactive ones of the same type. A
 * request takes a free object or instantiates one from the catalogue's template, then activates,
 * places and configures it. A pick-up returns to the pool merely by being deactivated, whether
 * collected or cleared, so nothing has to be reported back here. The list only grows.
 */
#include "game/resources/PickUpsPoolController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/frame/Installer.h"
#include "game/hero/PlayerController.h"
#include "game/resources/PickUpResource.h"
#include "game/resources/ResourcesStorage.h"

void PickUpsPoolController::OnCreate() {
    // Leaves room for twice the initial filling: 3 types would reserve 60 pointers for 30
    // pick-ups.
    pickUpResourcesPool.reserve(EnumNames<ResourceType>::entries.size() * InitialPerType * 2);
    for (const auto& [type, name] : EnumNames<ResourceType>::entries) {
        (void)name;
        for (int i = 0; i < InitialPerType; ++i)
            Create(type);
    }
}

void PickUpsPoolController::OnEnable() {
    subscriptions.Add(CreatePickUpAction,
                      [this](engine::Vec3 pos, engine::Vec3 rot, ResourceType type, int32_t count) {
                          CreatePickUp(pos, rot, type, count);
                      });
    subscriptions.Add(ClearPickUpAction, [this] { ClearPickUp(); });
}

void PickUpsPoolController::OnDisable() {
    // The events are static and the handlers capture this, so they must not stay subscribed once
    // the component is disabled.
    subscriptions.Clear();
}

void PickUpsPoolController::CreatePickUp(engine::Vec3 pos, engine::Vec3 eulerRot,
                                         ResourceType resourceType, int32_t rewardCount) {
    PickUpResource* pickUp = GetFreePickUp(resourceType);
    // Create has already logged the reason.
    if (!pickUp)
        return;
    // Pick-ups made at run time may have missed injection; they need the hero before Config.
    if (!pickUp->playerController)
        pickUp->playerController = Installer::Get<PlayerController>();
    // Config may collect the pick-up on the spot, so the reward count, active state and position
    // all have to be set before it: it skips inactive objects and measures the distance to the
    // hero from the current position.
    pickUp->RewardedCount = rewardCount;
    pickUp->gameObject().SetActive(true);
    pickUp->transform().SetPosition(pos);
    pickUp->transform().SetEulerAngles(eulerRot);
    pickUp->Config();
}

// Cleared pick-ups give no reward, as PickUp is not called for them.
void PickUpsPoolController::ClearPickUp() {
    for (PickUpResource* pickUp : pickUpResourcesPool) {
        if (pickUp->gameObject().activeSelf())
            pickUp->gameObject().SetActive(false);
    }
}

PickUpResource* PickUpsPoolController::GetFreePickUp(ResourceType resourceType) {
    for (PickUpResource* pickUp : pickUpResourcesPool) {
        // Tests the object's own flag, so an inactive parent does not make pick-ups in use look
        // free.
        if (!pickUp->gameObject().activeSelf() && pickUp->ResourceType == resourceType) {
            return pickUp;
        }
    }
    return Create(resourceType);
}

// Adds one inactive pick-up to the pool. Returns null, with an error logged, when the catalogue
// has no entry for the type or the template does not fit it.
PickUpResource* PickUpsPoolController::Create(ResourceType resourceType) {
    const Resource* entry =
        resourcesStorageSO ? resourcesStorageSO->Resources.GetResource(resourceType) : nullptr;
    if (!entry) {
        engine::Log::Error(std::string("PickUpsPoolController: no catalogue entry for ") +
                           ToString(resourceType));
        return nullptr;
    }
    engine::GameObject* go =
        scene().Instantiate(entry->PickUpResourceTemplate, &transform(), transform().position());
    PickUpResource* pickUp = go ? go->GetComponent<PickUpResource>() : nullptr;
    if (!pickUp || pickUp->ResourceType != resourceType) {
        // A template of another type would never be found again and the pool would grow on
        // every request.
        engine::Log::Error("PickUpsPoolController: template \"" + entry->PickUpResourceTemplate +
                           "\" has no PickUpResource of type " + ToString(resourceType));
        // The rejected instance is already in the scene and would stay there outside the pool.
        if (go)
            scene().Destroy(go);
        return nullptr;
    }
    pickUpResourcesPool.push_back(pickUp);
    // Destruct only deactivates, which is what marks the new object as free.
    pickUp->Destruct();
    return pickUp;
}
