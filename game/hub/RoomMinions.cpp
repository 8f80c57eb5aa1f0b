/*
 * Keeps a room's spawned minions and its mining in step with the saved records. Load fetches the
 * minion record and runs both checks; later a finished build repeats both, and a newly added
 * minion repeats CheckMinions alone. The checks can run again and again, since CheckMinions spawns
 * only the shortfall and CheckMining derives the active state afresh from the room.
 */
#include "game/hub/RoomMinions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/frame/GameManager.h"
#include "game/hub/DNAMining.h"
#include "game/hub/Minion.h"
#include "game/hub/MinionStorage.h"
#include "game/hub/Room.h"
#include "game/progress/MinionData.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/CustomGrid.h"

void RoomMinions::OnEnable() {
    subscriptions.Add(GameManager::PlayerLoadedAction, [this] { Load(); });
    if (parentRoom) {
        subscriptions.Add(parentRoom->OnBuilded, [this] {
            CheckMinions();
            CheckMining();
        });
    }
    subscriptions.Add(MinionData::OnAddedMinion, [this] { CheckMinions(); });
}

void RoomMinions::OnDisable() {
    subscriptions.Clear();
}

void RoomMinions::Load() {
    PlayerData* record = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!record || !parentRoom)
        return;
    MinionData = &record->MinionsData.GetMinionData(parentRoom->Type);
    CheckMinions();
    CheckMining();
    OnLoaded.Invoke();
}

void RoomMinions::CheckMinions() {
    if (!MinionData)
        return;
    // With a MinionCount of 3 and one minion spawned, two more are made. When the list is already
    // as long as the count, or longer, nothing happens.
    while (static_cast<int>(minions.size()) < MinionData->MinionCount) {
        // The list grows only when AddMinion succeeds, so a failure has to end the loop, which
        // would otherwise never finish.
        if (!AddMinion())
            return;
    }
}

Minion* RoomMinions::AddMinion() {
    if (!minionStorageSO) {
        engine::Log::Error(gameObject().name + ": RoomMinions has no MinionStorage");
        return nullptr;
    }
    engine::Vec3 position = transform().position();
    engine::Quat rotation = transform().rotation();
    if (minionSpawnPoint) {
        position = minionSpawnPoint->position();
        rotation = minionSpawnPoint->rotation();
    }
    engine::GameObject* made =
        scene().Instantiate(minionStorageSO->MinionTemplate, &transform(), position, rotation);
    Minion* minion = made ? made->GetComponent<Minion>() : nullptr;
    if (!minion) {
        engine::Log::Error("The minion template \"" + minionStorageSO->MinionTemplate +
                           "\" has no Minion on its root");
        return nullptr;
    }
    minions.push_back(minion);
    // The minion is in the list and linked to this object before InitPerson runs, so both are in
    // place during that call.
    minion->RoomMinions = this;
    minion->InitPerson();
    return minion;
}

void RoomMinions::CheckMining() {
    if (!parentRoom || !Mining)
        return;
    // The room may not have read its record yet, and without one IsUnlocked is false and would
    // switch the mining off.
    if (!parentRoom->RoomData)
        parentRoom->Load();
    Mining->gameObject().SetActive(parentRoom->IsUnlocked());
    // Being set active is not enough: under an inactive parent the mining stays out of the
    // hierarchy, and Prepare is skipped.
    if (Mining->gameObject().activeInHierarchy())
        Mining->Prepare();
}

GridPoint* RoomMinions::GetFreePoint() {
    return waitZoneGrid ? waitZoneGrid->GetFreePoint() : nullptr;
}
