/*
 * Turns the hero's standing in the zone into mined units. The ring's event starts the work, the
 * trigger's per-frame callback counts down and pays out one unit at a time, and leaving or running
 * out stops it. Config must have shown the zone with a positive capacity before work can start.
 * Experience and the stack notice are given in the flight's callback, not when the unit is taken
 * from the capacity.
 */
#include "game/hub/DNAMiningZone.h"

#include <string>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/platform/Joystick.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroBody.h"
#include "game/hero/HeroTools.h"
#include "game/hero/PlayerController.h"
#include "game/hub/BarEventTrigger.h"
#include "game/hub/BarEventZoneCircle.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesStack.h"
#include "game/ui/InventoryScreenAnimation.h"

namespace {

// Animation and tool are switched together so the hero does not hold the book after work ends.
// Either part may be absent and is then skipped.
void SetHeroWork(PlayerController* player, WorkType work, ToolType tool) {
    if (!player || !player->HeroBody)
        return;
    if (player->HeroBody->AnimationController)
        player->HeroBody->AnimationController->SetWork(work);
    if (player->HeroBody->HeroTools)
        player->HeroBody->HeroTools->ChangeTools(tool);
}

}  // namespace

void DNAMiningZone::Construct(PlayerController* playerController, engine::Joystick* joystick,
                              InventoryScreenAnimation* screenAnimation) {
    player = playerController;
    joystickRef = joystick;
    inventoryScreenAnimation = screenAnimation;
}

void DNAMiningZone::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &DNAMiningZone::Construct);
}

void DNAMiningZone::OnEnable() {
    if (barEventZoneCircle)
        subscriptions.Add(barEventZoneCircle->OnInteractedAction, [this] { OnEnter(); });
    if (barEventTrigger) {
        subscriptions.Add(barEventTrigger->OnUpdate.AddListner([this] { OnUpdate(); }));
        subscriptions.Add(barEventTrigger->OnExit.AddListner([this] { OnExit(); }));
    }
}

void DNAMiningZone::OnDisable() {
    // Dropping the subscriptions here keeps a later OnEnable from registering the same callbacks
    // twice, which would run the countdown twice a frame.
    subscriptions.Clear();
}

void DNAMiningZone::Config(engine::Vec3 position, int newCapacity) {
    transform().SetPosition(position);
    capacity = newCapacity;
    Show(true);
    UpdateInfo();
}

void DNAMiningZone::Show(bool show) {
    // Set before the canvas check, so mining is allowed or refused at once, without waiting for
    // the fade and even with nothing to draw.
    IsBusy = show;
    // A fade still running the other way would compete with the new one over the same alpha.
    fadeTween.Kill();
    if (!canvasGroup)
        return;
    fadeTween = engine::Tweens::Fade(*canvasGroup, show ? 1.f : 0.f, FadeDuration)
                    .SetEase(engine::Ease::Flash);
}

void DNAMiningZone::Reserve() {
    Show(false);
}

void DNAMiningZone::UpdateInfo() {
    if (capacityText) {
        // Appended rather than `"x" + std::to_string(capacity)`: GCC 12 at -O3 reports a false
        // -Wrestrict inside that operator+.
        std::string text(1, 'x');
        text += std::to_string(capacity);
        capacityText->text = std::move(text);
    }
}

void DNAMiningZone::OnEnter() {
    // A hidden zone (its point exhausted, no other point free) has nothing to mine.
    if (!IsBusy || capacity <= 0)
        return;
    SetHeroWork(player, WorkType::Library, ToolType::Xbook);
    canMining = true;
    // The first unit comes a full interval after the ring fires, not at once.
    currencyDuration = durationMining;
}

void DNAMiningZone::OnExit() {
    canMining = false;
    SetHeroWork(player, WorkType::None, ToolType::Hand);
}

void DNAMiningZone::OnUpdate() {
    if (!canMining)
        return;
    bool idle = barEventZoneCircle ? barEventZoneCircle->JoystickIdle() : true;
    // Moving only pauses the countdown here; the time already counted is kept.
    if (!idle || capacity <= 0)
        return;
    currencyDuration -= engine::Clock::deltaTime;
    if (currencyDuration > 0.f)
        return;
    // The overshoot is dropped, so a call pays one unit at most. With 0.2 s frames the countdown
    // goes 0.5, 0.3, 0.1, -0.1: the unit comes after 0.6 s and the next wait is again 0.5.
    currencyDuration = durationMining;
    capacity -= 1;
    // The unit leaves from this point even when running out moves the zone on.
    engine::Vec3 from = transform().position();
    SoundsStorage::SomeSoundPlayAt(SoundType::Mining, from);
    if (capacity <= 0) {
        // Work stops before the event is raised, because a listener may call Config and refill the
        // capacity. With canMining already false, the hero has to fill the ring again before the
        // new point pays.
        OnExit();
        OnMined.Invoke();
    }
    if (inventoryScreenAnimation)
        inventoryScreenAnimation->PlayAnimation(from, miningResource, 1);
    auto& flight = ResourcePoolController::PlayResourceMoveWithJumpAction;
    if (player && flight.HasListeners()) {
        // Copied to locals so the callback, which runs later, does not reach through this zone.
        PlayerController* hero = player;
        PlayerStorage* storage = playerStorageSO;
        ResourceType resource = miningResource;
        flight.Invoke(
            from, &hero->transform(), resource,
            [hero, storage, resource] {
                if (hero->ResourcesStack)
                    hero->ResourcesStack->ResourcesStackNotifies.AddNotify(resource, 1);
                if (storage)
                    storage->AddXP(XPPerUnit);
            },
            false, TokenPause);
    }
    // Runs last so the label shows the capacity left after any Config made by a listener.
    UpdateInfo();
}
