/*
 * Sells a room part: the ring starts the payment, PaymentZone collects it in the part's record,
 * and Complete unlocks and opens the part. Construct registers the zone with the hub, whose level
 * rule helps decide whether the label shows. The label is refreshed when the part loads, the
 * hero's level changes or an instalment is paid.
 */
#include "game/hub/PartInteractionZone.h"

#include "engine/core/GameObject.h"
#include "engine/inject/Container.h"
#include "engine/platform/Joystick.h"
#include "game/frame/EnumNames.h"
#include "game/hero/PlayerController.h"
#include "game/hub/Hub.h"
#include "game/hub/Room.h"
#include "game/hub/RoomEventZone.h"
#include "game/hub/RoomPart.h"
#include "game/progress/HeroData.h"
#include "game/progress/RoomPartData.h"
#include "game/resources/ResourcesStorage.h"

void PartInteractionZone::Construct(engine::Joystick* joystickService, PlayerController* player,
                                    Hub* hubService) {
    joystick = joystickService;
    playerController = player;
    hub = hubService;
    // The key must be complete before AddTrigger takes it. Without a parent room it is just
    // "parts_".
    groupKey = std::string(groupPrefix) + "_" + (parentRoom ? ToString(parentRoom->Type) : "");
    if (hub)
        hub->AddTrigger(groupKey, this);
}

void PartInteractionZone::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &PartInteractionZone::Construct);
}

void PartInteractionZone::OnEnable() {
    if (parentPart)
        subscriptions.Add(parentPart->OnLoaded, [this] { UpdateInfo(); });
    subscriptions.Add(HeroData::ChangedLevel, [this] { UpdateInfo(); });
    SubscribeZone(subscriptions);
}

void PartInteractionZone::OnDisable() {
    subscriptions.Clear();
}

void PartInteractionZone::OnDestroy() {
    // The hub was given this pointer in Construct and disabling does not withdraw it, so it has to
    // be removed before the zone goes.
    if (hub)
        hub->RemoveTrigger(this);
}

bool PartInteractionZone::EnsureRecord() {
    if (!parentPart)
        return false;
    if (!parentPart->PartData && parentRoom && Data())
        parentPart->Load(parentRoom->Type);
    return parentPart->PartData != nullptr;
}

CollectedResource* PartInteractionZone::CollectedEntry() {
    if (!parentPart || !parentPart->PartData)
        return nullptr;
    return &parentPart->PartData->GetCollectedResource(priceType);
}

void PartInteractionZone::OnEnter() {
    // EnsureRecord comes first because the state is read through the record. A missing record, a
    // part that is not Locked and too low a level all end in the "Locked" text.
    bool locked = EnsureRecord() && parentPart->PartData->PartState == RoomState::Locked;
    if (locked && HeroLevel() >= targetLevel)
        StartPaying();
    else
        ShowLocked(gameStorageSO);
}

// Uses the part and its record unchecked: OnUpdate gets here only after CollectedEntry has
// returned an entry, which requires both.
void PartInteractionZone::Complete() {
    parentPart->PartData->SetPartState(RoomState::Unlocked);
    parentPart->announceOpening = true;
    parentPart->Open();
}

void PartInteractionZone::UpdateInfo() {
    if (!roomEventZone || !parentPart || !parentPart->PartData || !Data())
        return;
    const Resource* resource =
        resourcesStorageSO ? resourcesStorageSO->Resources.GetResource(priceType) : nullptr;
    roomEventZone->Config(resource ? std::string_view(resource->Icon) : std::string_view(),
                          "NEW PART", targetLevel, lockLevel());
    roomEventZone->SetPrice(currencyPrice());
    bool show = parentPart->PartData->PartState != RoomState::Unlocked &&
                (!hub || hub->CanShow(groupKey, this, HeroLevel()));
    roomEventZone->gameObject().SetActive(show);
}
