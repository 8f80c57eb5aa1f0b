/*
 * Shows a hub room according to its saved record. When the player is loaded, Load takes the
 * record, hands the room type to the parts, raises OnLoaded and calls OpenRoom. A locked room
 * hides its body and shows the grey placeholder; an unlocked one drops its body and enters OnBuild
 * when the drop ends, which unlocks the default parts, shakes the body and opens the door.
 * announceOpening travels through that chain and is cleared in OnBuild, so a purchase must set it
 * before calling OpenRoom.
 */
#include "game/hub/Room.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/frame/GameManager.h"
#include "game/hub/RoomPart.h"
#include "game/presentation/SoundsStorage.h"
#include "game/progress/PlayerStorage.h"

namespace {
constexpr engine::Vec3 kBuildShakeStrength{0.f, 0.35f, 0.f};
constexpr int kShakeVibrato = 10;
constexpr float kShakeRandomness = 90.f;
}  // namespace

// The position set in the scene counts as closed, and open lies DoorDrop below it: a door at local
// y 1 opens to y -2.
void Room::OnCreate() {
    if (doorTransform) {
        saveDoorClose = doorTransform->localPosition();
        saveDoorOpen = saveDoorClose + engine::Vec3(0.f, -DoorDrop, 0.f);
    }
}

void Room::OnEnable() {
    subscriptions.Add(GameManager::PlayerLoadedAction, [this] { Load(); });
}

void Room::OnDisable() {
    subscriptions.Clear();
}

bool Room::IsUnlocked() const {
    return RoomData && RoomData->RoomState == RoomState::Unlocked;
}

void Room::Load() {
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!data) {
        engine::Log::Warning("Room " + gameObject().name + ": no player record to load from");
        return;
    }
    // The record is taken before the parts load and before OnLoaded, because listeners read
    // RoomData in their handlers.
    RoomData = &data->Rooms.GetRoomData(Type);
    for (RoomPart* part : roomParts) {
        if (part)
            part->Load(Type);
    }
    OnLoaded.Invoke();
    OpenRoom(RoomData->RoomState == RoomState::Unlocked);
}

void Room::OpenRoom(bool open) {
    // Load can run again during a drop, so the old tween goes first and two tweens never move the
    // same body.
    if (bodyContainer)
        engine::Tweens::Kill(bodyContainer);
    if (open) {
        // Without a body there is no drop to wait for, so the room is finished within this call.
        if (!bodyContainer) {
            OnBuild();
            return;
        }
        {
            engine::Vec3 p = bodyContainer->localPosition();
            p.y = DropHeight;
            bodyContainer->SetLocalPosition(p);
        }
        bodyContainer->gameObject().SetActive(true);
        engine::Tweens::LocalMoveY(*bodyContainer, DropLandHeight, DropDuration)
            .SetEase(engine::Ease::Flash)
            .OnComplete([this] {
                // The flag is read at landing and must be read before OnBuild, which clears it.
                if (announceOpening)
                    SoundsStorage::SomeSoundPlayAt(SoundType::Building, transform().position());
                OnBuild();
            });
        return;
    }
    if (bodyContainer)
        bodyContainer->gameObject().SetActive(false);
    if (grayZoneContainer)
        grayZoneContainer->gameObject().SetActive(true);
    if (doorTransform) {
        engine::Tweens::Kill(doorTransform);
        doorTransform->SetLocalPosition(saveDoorClose);
    }
}

void Room::OnBuild() {
    OnBuilded.Invoke();
    // The door opens after the shake, when the member is already cleared, so the lambda keeps this
    // copy.
    const bool announced = announceOpening;
    announceOpening = false;
    for (RoomPart* part : defaultUnlockedParts) {
        if (!part)
            continue;
        part->announceOpening = announced;
        // A default part that is not among roomParts has not read its record yet.
        if (!part->PartData && RoomData)
            part->PartData = &RoomData->GetRoomPart(part->Index);
        // The state must be set before Open, which reads it from the record to decide whether the
        // pieces show.
        if (part->PartData)
            part->PartData->SetPartState(RoomState::Unlocked);
        part->Open();
    }
    if (grayZoneContainer)
        grayZoneContainer->gameObject().SetActive(false);

    auto openDoor = [this, announced] {
        // Ends the shake at a scale of exactly 1, whatever value its last step left.
        if (bodyContainer)
            bodyContainer->SetLocalScale(engine::Vec3(1.f));
        if (!doorTransform)
            return;
        if (announced)
            SoundsStorage::SomeSoundPlayAt(SoundType::DoorOpen, doorTransform->position());
        engine::Tweens::Kill(doorTransform);
        engine::Tweens::LocalMove(*doorTransform, saveDoorOpen, DoorDuration)
            .SetEase(engine::Ease::Flash);
    };
    if (!bodyContainer) {
        openDoor();
        return;
    }
    engine::Tweens::ShakeScale(*bodyContainer, BuildShakeDuration, kBuildShakeStrength,
                               kShakeVibrato, kShakeRandomness, true)
        .OnComplete(openDoor);
}
