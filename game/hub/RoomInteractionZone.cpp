/*
 * Lets the hero buy a locked room. Entering the zone starts the payment or shows the lock,
 * depending on the room's record and the hero's level; Complete then writes the purchase to the
 * record and opens the room. The sums paid so far are kept in the room's record, so the zone
 * depends on the room having loaded. The label is refreshed when the room loads and when the
 * hero's level changes, and the hub has a say in whether it shows.
 */
#include "game/hub/RoomInteractionZone.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/inject/Container.h"
#include "engine/platform/Joystick.h"
#include "game/frame/EnumNames.h"
#include "game/hero/PlayerController.h"
#include "game/hub/Hub.h"
#include "game/hub/Room.h"
#include "game/hub/RoomEventZone.h"
#include "game/progress/HeroData.h"
#include "game/progress/RoomData.h"
#include "game/resources/ResourcesStorage.h"

void RoomInteractionZone::Construct(engine::Joystick* joystickService, PlayerController* player,
                                    Hub* hubService) {
    joystick = joystickService;
    playerController = player;
    hub = hubService;
    // The hub holds a pointer to this zone from here on; OnDestroy takes it back.
    if (hub)
        hub->AddTrigger(groupKey, this);
}

void RoomInteractionZone::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &RoomInteractionZone::Construct);
}

void RoomInteractionZone::OnEnable() {
    if (parentRoom)
        subscriptions.Add(parentRoom->OnLoaded, [this] { UpdateInfo(); });
    subscriptions.Add(HeroData::ChangedLevel, [this] { UpdateInfo(); });
    SubscribeZone(subscriptions);
}

void RoomInteractionZone::OnDisable() {
    subscriptions.Clear();
}

void RoomInteractionZone::OnDestroy() {
    if (hub)
        hub->RemoveTrigger(this);
}

CollectedResource* RoomInteractionZone::CollectedEntry() {
    if (!parentRoom || !parentRoom->RoomData)
        return nullptr;
    return &parentRoom->RoomData->GetCollectedResource(priceType);
}

void RoomInteractionZone::OnEnter() {
    // The hero may step in before the room has read its record, so it is loaded on demand once
    // player data exists.
    if (parentRoom && !parentRoom->RoomData && Data())
        parentRoom->Load();
    bool locked =
        parentRoom && parentRoom->RoomData && parentRoom->RoomData->RoomState == RoomState::Locked;
    // Reaching the target is enough: with targetLevel 3, a hero of level 3 pays and one of level 2
    // sees the lock.
    if (locked && HeroLevel() >= targetLevel)
        StartPaying();
    else
        ShowLocked(gameStorageSO);
}

// Needs a loaded record. The flag is set before OpenRoom because a room without a body runs
// OnBuild, which consumes the flag, inside that call.
void RoomInteractionZone::Complete() {
    ::RoomData* record = parentRoom->RoomData;
    record->ClearCollected();
    record->SetRoomState(RoomState::Unlocked);
    parentRoom->announceOpening = true;
    parentRoom->OpenRoom(true);
}

void RoomInteractionZone::UpdateInfo() {
    if (!parentRoom || !Data())
        return;
    // Load raises OnLoaded, which calls this method again; by then RoomData is set, so the inner
    // call does not load a second time.
    if (!parentRoom->RoomData)
        parentRoom->Load();
    if (!roomEventZone)
        return;
    const Resource* resource =
        resourcesStorageSO ? resourcesStorageSO->Resources.GetResource(priceType) : nullptr;
    roomEventZone->Config(resource ? std::string_view(resource->Icon) : std::string_view(),
                          ToString(parentRoom->Type), targetLevel, lockLevel());
    roomEventZone->SetPrice(currencyPrice());
    bool locked = parentRoom->RoomData && parentRoom->RoomData->RoomState == RoomState::Locked;
    // Without a hub, being locked is enough for the label to show.
    bool show = locked && (!hub || hub->CanShow(groupKey, this, HeroLevel()));
    roomEventZone->gameObject().SetActive(show);
}
