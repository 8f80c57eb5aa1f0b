/*
 * Runs the payment loop shared by the zones that sell something. The ring calls OnEnter, where a
 * kind may call StartPaying; the trigger then drives OnUpdate, which moves instalments from the
 * hero's inventory to the record's entry until the price is met, and OnExit stops it. canDrop
 * gates the loop, while the paid amounts stay in the record for the next visit.
 */
#include "game/hub/PaymentZone.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "game/combat/HitPointController.h"
#include "game/frame/Countdown.h"
#include "game/frame/GameStorage.h"
#include "game/hero/PlayerController.h"
#include "game/hub/BarEventTrigger.h"
#include "game/hub/BarEventZone.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/CollectedResource.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcePoolController.h"

namespace {
constexpr float kWholeTolerance = 1e-4f;
}  // namespace

int PaymentZone::Instalment(int price, int collected, int heroCount, float multiplier) {
    int hero = std::max(heroCount, 0);
    // Computed in 64 bits so that the subtraction cannot overflow an int. An overpaid price gives
    // a rest of 0.
    long long owed = static_cast<long long>(price) - collected;
    int rest = static_cast<int>(std::clamp<long long>(owed, 0, hero));
    int cap = std::min(hero, maxDropCount);
    // The multiplier is summed from frame times; a sum that should land on a whole number
    // can fall a hair short of it (12.99999 after 0.6 s at 60 frames a second).
    float whole = std::trunc(multiplier + kWholeTolerance);
    if (whole < 1.f)
        return 1;
    // This case is not held to maxDropCount: with 160 owed, a hero holding 1000 and a multiplier
    // of 170, all 160 go at once. With 550 owed, 7 gives 7 and 200 gives 150.
    if (whole > static_cast<float>(rest))
        return rest;
    return std::min(static_cast<int>(whole), cap);
}

PlayerData* PaymentZone::Data() const {
    return playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
}

int PaymentZone::HeroLevel() const {
    PlayerData* data = Data();
    return data ? data->HeroData.Level : 1;
}

int PaymentZone::resourceCountInHero() const {
    PlayerData* data = Data();
    return data ? data->Inventory.GetResourceCount(priceType) : 0;
}

int PaymentZone::currencyPrice() {
    CollectedResource* entry = CollectedEntry();
    return Price() - (entry ? entry->Count : 0);
}

void PaymentZone::StartPaying() {
    multiplier = 1.f;
    currencyDelay = delayDrop;
    canDrop = true;
}

void PaymentZone::OnExit() {
    canDrop = false;
}

void PaymentZone::OnUpdate() {
    if (!canDrop)
        return;
    // Moving or running out only pauses the payment: the delay and multiplier keep their values
    // until StartPaying resets them.
    if (!BarEventZone::IsIdle(joystick) || resourceCountInHero() <= 0)
        return;
    float dt = engine::Clock::deltaTime;
    currencyDelay -= dt;
    // Starting from 1, the multiplier reaches 1 + 20 * 0.3 = 7 after the first delay and about 13
    // after the second.
    multiplier += multiplierStep * dt;
    if (!Countdown::Elapsed(currencyDelay, delayDrop))
        return;
    currencyDelay = delayDrop;

    PlayerData* data = Data();
    CollectedResource* entry = CollectedEntry();
    if (!data || !entry) {
        canDrop = false;
        return;
    }
    int price = Price();
    int collected = entry->Count;
    int n = Instalment(price, collected, resourceCountInHero(), multiplier);
    // n cannot exceed the hero's count, which is at least 1 here, so the record gains no more than
    // the hero holds.
    entry->Add(n);
    data->Inventory.DropResource(priceType, n);
    SoundsStorage::SomeSoundPlayAt(SoundType::SpendResource, transform().position());

    if (playerController && ResourcePoolController::PlayResourceMoveWithJumpAction.HasListeners()) {
        engine::Vec3 from = playerController->transform().position();
        // The tokens are only for show, as the amounts are already booked: one for a single unit,
        // two for more.
        int tokens = n <= 1 ? 1 : 2;
        for (int i = 0; i < tokens; ++i) {
            ResourcePoolController::PlayResourceMoveWithJumpAction.Invoke(
                from, &transform(), priceType, nullptr, true, tokenPause);
        }
    }

    // Works from the count read before Add, since entry->Count has changed by now. With a price of
    // 550, 540 collected and n = 10, nothing is left to pay.
    if (static_cast<long long>(price) - (static_cast<long long>(collected) + n) <= 0) {
        SoundsStorage::SomeSoundPlayAt(SoundType::PaymentComplete, transform().position());
        Complete();
        canDrop = false;
    }
    UpdateInfo();
}

void PaymentZone::SubscribeZone(engine::Subscriptions& subscriptions) {
    if (barEventZone)
        subscriptions.Add(barEventZone->OnInteractedAction, [this] { OnEnter(); });
    if (barEventTrigger) {
        subscriptions.Add(barEventTrigger->OnUpdate.AddListner([this] { OnUpdate(); }));
        subscriptions.Add(barEventTrigger->OnExit.AddListner([this] { OnExit(); }));
    }
}

void PaymentZone::ShowLocked(const GameStorage* gameStorage) const {
    auto& action = HitPoints::HitPointController::PlayHitPointStringAction;
    if (!action.HasListeners())
        return;
    // Without a player the text floats over the zone itself.
    engine::Vec3 at =
        playerController ? playerController->transform().position() : transform().position();
    engine::Color color;
    if (gameStorage) {
        const glm::vec4& c = gameStorage->GameParameters().ColorWarrning;
        color = engine::Color{c.x, c.y, c.z, c.w};
    }
    action.Invoke(at + engine::Vec3(0.f, 2.f, 0.f), "Locked", color, "", 1.f);
}
