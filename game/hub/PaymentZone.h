#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/ResourceType.h"

namespace engine {
class Joystick;
}

class BarEventTrigger;
class BarEventZone;
class CollectedResource;
class GameStorage;
class PlayerController;
class PlayerData;
class PlayerStorage;
class RoomEventZone;

// What every payment zone (room, part, room upgrade, minion hire) shares: once the ring has
// fired, the price's resource is taken from the hero in growing instalments, one every 0.3 s
// while the hero stands still, and added to the collected amounts of the record being bought,
// so that a purchase can be finished over several visits. A kind says what the price is, where
// the amounts are collected, what completion does, and how the label reads.
class PaymentZone : public engine::Component {
public:
    // Cap of one instalment while both the amount owed and the hero's count are larger.
    static constexpr int maxDropCount = 150;
    // Time between instalments.
    static constexpr float delayDrop = 0.3f;
    // Growth of the multiplier per second of standing.
    static constexpr float multiplierStep = 20.f;
    // Pause of a token in the air before it homes in on the zone.
    static constexpr float tokenPause = 1.f;

    // Editor-set.
    PlayerStorage* playerStorageSO = nullptr;
    ResourceType priceType = ResourceType::Money;
    BarEventTrigger* barEventTrigger = nullptr;
    BarEventZone* barEventZone = nullptr;
    RoomEventZone* roomEventZone = nullptr;
    // Injected.
    PlayerController* playerController = nullptr;
    engine::Joystick* joystick = nullptr;

    // Payment in progress.
    bool canDrop = false;
    // Grows while the hero stands; its whole part is the next instalment.
    float multiplier = 1.f;
    // Time to the next instalment.
    float currencyDelay = 0.f;

    // The instalment due: 1 when the multiplier's whole part b is below 1; everything still
    // owed (limited to what the hero holds) when b exceeds it; otherwise b, at most
    // min(heroCount, maxDropCount).
    static int Instalment(int price, int collected, int heroCount, float multiplier);

    // The ring has fired: start paying, or refuse.
    virtual void OnEnter() = 0;
    // One step of the payment loop (every frame while the hero is inside).
    void OnUpdate();
    // The hero has gone.
    void OnExit();
    // Refreshes the label.
    virtual void UpdateInfo() = 0;

    // The full price.
    virtual int Price() = 0;
    // The price minus what the record has collected of priceType.
    int currencyPrice();
    // The hero's credited count of priceType (pending amounts are not included).
    int resourceCountInHero() const;

protected:
    // Multiplier back to 1, the first instalment one delay away.
    void StartPaying();
    // The record's collected entry of priceType (created with 0 when absent); none without a
    // record.
    virtual CollectedResource* CollectedEntry() = 0;
    // The purchase is paid for.
    virtual void Complete() = 0;
    // The player record, or none.
    PlayerData* Data() const;
    int HeroLevel() const;
    // Subscribes OnEnter to the ring and OnUpdate / OnExit to the trigger.
    void SubscribeZone(engine::Subscriptions& subscriptions);
    // A floating "Locked" over the hero, in the warning colour.
    void ShowLocked(const GameStorage* gameStorage) const;
};
