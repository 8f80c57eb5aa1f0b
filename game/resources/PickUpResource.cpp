/*
 * Grants the resource of a ground pick-up at once and leaves the flying token as decoration.
 * Config collects it straight away near the hero, by the same PickUp that serves other callers.
 * PickUp deactivates the object, queues the reward on the hero's stack and then asks for a token
 * through a static event. Being active doubles as the busy flag.
 */
#include "game/resources/PickUpResource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/tween/Tweens.h"
#include "game/hero/PlayerController.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesStack.h"

void PickUpResource::Construct(PlayerController* player) {
    playerController = player;
}

void PickUpResource::InjectFrom(engine::inject::Container& container) {
    container.Call(this, &PickUpResource::Construct);
}

bool PickUpResource::IsBusy() const {
    return gameObject().activeSelf();
}

void PickUpResource::Config() {
    PickUpObject::Config();
    if (gameObject().activeInHierarchy() && playerController) {
        engine::Transform& hero = playerController->transform();
        // The object must be placed and active before Config: at 19 units it is collected, at
        // exactly 20 it stays.
        if (glm::length(hero.position() - transform().position()) < AutoCollectDistance) {
            PickUp(&hero);
        }
    }
    savePos = transform().position();
}

void PickUpResource::PickUp(engine::Transform* pointPickUp) {
    if (!canPickUp)
        return;
    Destruct();
    if (playerController && playerController->ResourcesStack) {
        playerController->ResourcesStack->ResourcesStackNotifies.AddNotify(ResourceType,
                                                                           RewardedCount);
    }
    // The reward is already queued, so without a listener only the token is missing.
    if (ResourcePoolController::PlayResourceMoveAction.HasListeners()) {
        ResourcePoolController::PlayResourceMoveAction.Invoke(transform().position(), pointPickUp,
                                                              ResourceType, nullptr, false);
    }
}

void PickUpResource::Jump() {
    if (jumpPlaying)
        return;
    jumpPlaying = true;
    engine::Transform& self = transform();
    engine::Tweens::Kill(&self);
    // Each hop starts and ends at the spot saved by Config, so hops cut short do not make the
    // object drift.
    self.SetPosition(savePos);
    // Cleared on kill rather than on completion, so an interrupted hop does not block later ones.
    engine::Tweens::Jump(self, savePos, 1.f, 1, 0.3f).OnKill([this] { jumpPlaying = false; });
}
