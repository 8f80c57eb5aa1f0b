/*
 * Sells level upgrades for a room that is already bought. Entering the zone starts the payment
 * while the room is unlocked and below maxLevel; Complete raises the level in the room's record
 * and empties the collected sums stored there. The label follows the same two conditions and also
 * waits for the tutorial, so it is refreshed when the room loads, when it is built and when the
 * tutorial target changes.
 */
#include "game/hub/UpgradeRoomZone.h"

#include "engine/core/GameObject.h"
#include "engine/inject/Container.h"
#include "engine/platform/Joystick.h"
#include "game/hero/PlayerController.h"
#include "game/hub/Room.h"
#include "game/hub/RoomEventZone.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/RoomData.h"
#include "game/tutorial/TutorialController.h"

void UpgradeRoomZone::Construct(engine::Joystick* joystickService, PlayerController* player,
                                TutorialController* tutorial) {
    joystick = joystickService;
    playerController = player;
    tutorialController = tutorial;
}

bool UpgradeRoomZone::IsTutorialCompleted() const {
    // A scene without a tutorial controller counts as having finished it.
    return !tutorialController || tutorialController->IsTutorialCompleted();
}

void UpgradeRoomZone::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &UpgradeRoomZone::Construct);
}

void UpgradeRoomZone::OnEnable() {
    if (parentRoom) {
        subscriptions.Add(parentRoom->OnLoaded, [this] { UpdateInfo(); });
        // Buying a room opens it without another Load, so OnBuilded is the event that brings up
        // the label after a purchase.
        subscriptions.Add(parentRoom->OnBuilded, [this] { UpdateInfo(); });
    }
    subscriptions.Add(TutorialController::TutorialTargetChangedAction, [this] { UpdateInfo(); });
    SubscribeZone(subscriptions);
}

void UpgradeRoomZone::OnDisable() {
    subscriptions.Clear();
}

bool UpgradeRoomZone::isMaxLevel() const {
    // A level at or above the limit counts as the maximum: with maxLevel 4, level 3 can still be
    // raised and level 4 cannot. Without a record the answer is false, so callers test
    // RoomUnlocked as well.
    return parentRoom && parentRoom->RoomData && parentRoom->RoomData->Level >= maxLevel;
}

bool UpgradeRoomZone::RoomUnlocked() const {
    return parentRoom && parentRoom->RoomData &&
           parentRoom->RoomData->RoomState == RoomState::Unlocked;
}

CollectedResource* UpgradeRoomZone::CollectedEntry() {
    if (!parentRoom || !parentRoom->RoomData)
        return nullptr;
    return &parentRoom->RoomData->GetCollectedResource(priceType);
}

void UpgradeRoomZone::OnEnter() {
    // The room's record also collects towards buying the room itself: an upgrade of a room
    // that is still locked would pay towards the room.
    if (RoomUnlocked() && !isMaxLevel())
        StartPaying();
}

void UpgradeRoomZone::Complete() {
    ::RoomData* record = parentRoom->RoomData;
    record->AddLevel(1);
    // The sums paid for this level are dropped so that they do not count towards the next one.
    record->ClearCollected();
    SoundsStorage::SomeSoundPlayAt(SoundType::Upgrade, transform().position());
}

void UpgradeRoomZone::UpdateInfo() {
    if (!parentRoom || !Data())
        return;
    // Load raises OnLoaded and so re-enters this method; the inner call finds RoomData set and
    // does not load again.
    if (!parentRoom->RoomData)
        parentRoom->Load();
    if (!roomEventZone)
        return;
    roomEventZone->SetPrice(currencyPrice());
    roomEventZone->gameObject().SetActive(RoomUnlocked() && !isMaxLevel() && IsTutorialCompleted());
}
