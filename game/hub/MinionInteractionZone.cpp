/*
 * Sells minions for one room through the payment loop of PaymentZone. Instalments gather in the
 * room's minion record; completion clears them and raises the count, which in turn sets the next
 * price. The label is refreshed after each instalment and whenever the minion record loads, the
 * room is built or the hero's level changes.
 */
#include "game/hub/MinionInteractionZone.h"

#include "engine/core/GameObject.h"
#include "engine/inject/Container.h"
#include "engine/platform/Joystick.h"
#include "game/hero/PlayerController.h"
#include "game/hub/Room.h"
#include "game/hub/RoomEventZone.h"
#include "game/hub/RoomMinions.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/HeroData.h"
#include "game/progress/MinionData.h"

void MinionInteractionZone::Construct(engine::Joystick* joystickService, PlayerController* player) {
    joystick = joystickService;
    playerController = player;
}

void MinionInteractionZone::InjectFrom(engine::inject::Container& container) {
    container.Call(this, &MinionInteractionZone::Construct);
}

void MinionInteractionZone::OnEnable() {
    if (roomMinions)
        subscriptions.Add(roomMinions->OnLoaded, [this] { UpdateInfo(); });
    if (parentRoom)
        subscriptions.Add(parentRoom->OnBuilded, [this] { UpdateInfo(); });
    subscriptions.Add(HeroData::ChangedLevel, [this] { UpdateInfo(); });
    SubscribeZone(subscriptions);
}

void MinionInteractionZone::OnDisable() {
    subscriptions.Clear();
}

// With no record yet, the price is that of the first minion: the curve at 0.
int MinionInteractionZone::getPrice() const {
    const int hired =
        (roomMinions && roomMinions->MinionData) ? roomMinions->MinionData->MinionCount : 0;
    // Truncated towards zero, as every integer taken from a curve.
    return static_cast<int>(priceCurve.Evaluate(static_cast<float>(hired)));
}

// Loads the record when it is absent. If there is still none, the null result makes
// PaymentZone::OnUpdate stop paying.
CollectedResource* MinionInteractionZone::CollectedEntry() {
    if (!roomMinions)
        return nullptr;
    if (!roomMinions->MinionData)
        roomMinions->Load();
    return roomMinions->MinionData ? &roomMinions->MinionData->GetCollectedResource(priceType)
                                   : nullptr;
}

// Looks only at a record that is already loaded. When no further hire is allowed, the ring has no
// effect.
void MinionInteractionZone::OnEnter() {
    if (roomMinions && roomMinions->MinionData && roomMinions->MinionData->AvialableUpgrade())
        StartPaying();
}

void MinionInteractionZone::Complete() {
    MinionData* record = roomMinions ? roomMinions->MinionData : nullptr;
    if (!record)
        return;
    // Clear first: AddCount raises OnAddedMinion, whose listeners may read the record.
    record->ClearCollected();
    record->AddCount(1);
    canDrop = false;
    SoundsStorage::SomeSoundPlayAt(SoundType::MinionHired, transform().position());
}

void MinionInteractionZone::UpdateInfo() {
    if (roomMinions && !roomMinions->MinionData)
        roomMinions->Load();
    if (parentRoom && !parentRoom->RoomData)
        parentRoom->Load();
    if (!roomEventZone)
        return;
    roomEventZone->Config(icon, Title, 0, false);
    // What is still owed, not the full price. After Complete the count is higher and the collected
    // amounts are cleared, so this already shows the next minion's price.
    roomEventZone->SetPrice(currencyPrice());
    const bool hiring =
        roomMinions && roomMinions->MinionData && roomMinions->MinionData->AvialableUpgrade();
    const bool unlocked = parentRoom && parentRoom->IsUnlocked();
    roomEventZone->gameObject().SetActive(hiring && unlocked);
}
