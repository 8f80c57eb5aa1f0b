/*
 * Waits for the level start event while enabled and then destroys the spare body, if one is set.
 */
#include "game/hero/HeroSkin.h"

#include "engine/core/GameObject.h"
#include "engine/inject/Container.h"
#include "game/frame/GameManager.h"
#include "game/hero/HeroBody.h"
#include "game/hero/PlayerController.h"

void HeroSkin::Construct(PlayerController* player) {
    playerController = player;
}

void HeroSkin::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &HeroSkin::Construct);
}

void HeroSkin::OnEnable() {
    subscriptions.Add(GameManager::LevelStartAction, [this] { CheckSkin(); });
}

void HeroSkin::OnDisable() {
    subscriptions.Clear();
}

void HeroSkin::CheckSkin() {
    if (!HeroBody)
        return;
    engine::Object::Destroy(&HeroBody->gameObject());
    // Clearing the pointer makes the next level start return at the check above instead of
    // destroying the same object again.
    HeroBody = nullptr;
}
