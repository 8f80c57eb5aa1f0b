/*
 * Launches flying tokens on request from three static events, one for each style of flight. Each
 * Play method takes a free token of the type, puts it at the start position and calls Config with
 * its own set of flags. The token then runs its flight alone and clears IsBusy in Reserve, which
 * makes it available again. The pool grows whenever every token of a type is busy.
 */
#include "game/resources/ResourcePoolController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/resources/ResourceMover.h"
#include "game/resources/ResourcesStorage.h"

void ResourcePoolController::OnCreate() {
    // Without a catalogue the pool starts empty, and later requests end in the error logged by
    // CreateNewResource.
    if (!resourcesStorageSO)
        return;
    const auto& entries = resourcesStorageSO->Resources.ResourcesList();
    // Room for twice the initial filling, so the pool can double before the vector reallocates.
    resourceMovers.reserve(entries.size() * InitialPerResource * 2);
    for (const Resource& entry : entries) {
        for (int i = 0; i < InitialPerResource; ++i)
            CreateNewResource(entry.ResourceType);
    }
}

// Each handler receives its callback by value and moves it on, so the token ends up owning it. The
// subscriptions last until OnDisable.
void ResourcePoolController::OnEnable() {
    subscriptions.Add(PlayResourceMoveWithJumpAction,
                      [this](engine::Vec3 start, engine::Transform* target, ResourceType type,
                             Callback callback, bool scaleEnd, float delay) {
                          PlayResourceWithJumpMove(start, target, type, std::move(callback),
                                                   scaleEnd, delay);
                      });
    subscriptions.Add(PlayResourceMoveAction,
                      [this](engine::Vec3 start, engine::Transform* target, ResourceType type,
                             Callback callback, bool scaleEnd) {
                          PlayResourceMove(start, target, type, std::move(callback), scaleEnd);
                      });
    subscriptions.Add(PlayResourceMoveDirectionAction,
                      [this](engine::Vec3 start, engine::Transform* target, ResourceType type,
                             Callback callback, bool scaleEnd) {
                          PlayResourceMoveDirection(start, target, type, std::move(callback),
                                                    scaleEnd);
                      });
}

void ResourcePoolController::OnDisable() {
    // The handlers capture this; dropping them also means a disabled pool launches nothing.
    subscriptions.Clear();
}

// Flies to where the target is at launch, then homes on it after a single frame of physics, as the
// delay is 0. If no token can be made, it returns without running the callback.
void ResourcePoolController::PlayResourceMove(engine::Vec3 startPos, engine::Transform* target,
                                              ResourceType resourceType, Callback callback,
                                              bool scaleEnd) {
    ResourceMover* mover = GetFreeResource(resourceType);
    if (!mover)
        return;
    // The position comes first because Config reads the start of the flight from the transform.
    mover->transform().SetPosition(startPos);
    mover->Config(target, std::move(callback), scaleEnd, false, false, 0.f);
}

// The arc ends at a random spot around the start, not at the target. The token then stays under
// physics for delayToMove seconds before homing, or for one frame if that is 0 or less.
void ResourcePoolController::PlayResourceWithJumpMove(engine::Vec3 startPos,
                                                      engine::Transform* target,
                                                      ResourceType resourceType, Callback callback,
                                                      bool scaleEnd, float delayToMove) {
    ResourceMover* mover = GetFreeResource(resourceType);
    if (!mover)
        return;
    mover->transform().SetPosition(startPos);
    mover->Config(target, std::move(callback), scaleEnd, true, false, delayToMove);
}

void ResourcePoolController::PlayResourceMoveDirection(engine::Vec3 startPos,
                                                       engine::Transform* target,
                                                       ResourceType resourceType, Callback callback,
                                                       bool scaleEnd) {
    ResourceMover* mover = GetFreeResource(resourceType);
    if (!mover)
        return;
    mover->transform().SetPosition(startPos);
    // Both flags are needed: directionMove derives the jump from the target's direction instead of
    // a random disc, and Config uses that jump only when withJump is set.
    mover->Config(target, std::move(callback), scaleEnd, true, true, 0.f);
}

// Does not reserve the token: it counts as free until Config sets IsBusy, so two calls in a row
// without Config return the same one.
ResourceMover* ResourcePoolController::GetFreeResource(ResourceType resourceType) {
    for (ResourceMover* mover : resourceMovers) {
        if (!mover->IsBusy && mover->ResourceType == resourceType)
            return mover;
    }
    return CreateNewResource(resourceType);
}

// Adds one parked token to the pool, or logs an error and returns null when the catalogue entry or
// the template's ResourceMover is absent.
ResourceMover* ResourcePoolController::CreateNewResource(ResourceType resourceType) {
    const Resource* entry =
        resourcesStorageSO ? resourcesStorageSO->Resources.GetResource(resourceType) : nullptr;
    if (!entry) {
        engine::Log::Error(std::string("ResourcePoolController: no catalogue entry for ") +
                           ToString(resourceType));
        return nullptr;
    }
    engine::GameObject* go =
        scene().Instantiate(entry->ResourceMoverTemplate, &transform(), transform().position());
    ResourceMover* mover = go ? go->GetComponent<ResourceMover>() : nullptr;
    if (!mover) {
        engine::Log::Error("ResourcePoolController: template \"" + entry->ResourceMoverTemplate +
                           "\" has no ResourceMover");
        // The instance is already in the scene, so it is removed rather than left there outside
        // the pool.
        if (go)
            scene().Destroy(go);
        return nullptr;
    }
    // The type is taken from the request and not from the template, so GetFreeResource will find
    // this token again and different types may share a template.
    mover->ResourceType = resourceType;
    resourceMovers.push_back(mover);
    // No flight or callback exists yet, so this only hides the token and leaves it free.
    mover->Reserve();
    return mover;
}
