/*
 * Places available mutant kinds at opened training slots, one trainee to a dummy. Loading the
 * player arms the dummies, while level start and newly added mutant data run the placing pass.
 * That pass can be repeated, because a kind already in training is skipped and busy slots are left
 * alone.
 */
#include "game/combat/TrainingZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/combat/Mutant.h"
#include "game/combat/MutantStorage.h"
#include "game/combat/TrainingDummy.h"
#include "game/combat/TrainingSlot.h"
#include "game/frame/GameManager.h"
#include "game/progress/MutantsData.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"

int TrainingZone::AvialableSlotsCount() const {
    int count = 0;
    for (const TrainingSlot* slot : slots) {
        if (slot && slot->IsOpened())
            ++count;
    }
    return count;
}

void TrainingZone::Prepare() {
    for (TrainingSlot* slot : slots) {
        if (slot && slot->TrainingDummy)
            slot->TrainingDummy->InitPerson();
    }
}

void TrainingZone::MutantDataAdded() {
    PlayerData* record = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!record || !mutantStorageSO)
        return;
    // The list may grow while trainees are armed (a record looked up for the first time):
    // walk it by index.
    const auto& datas = record->MutantsData.MutantDatas();
    for (size_t i = 0; i < datas.size(); ++i) {
        const MutantType kind = datas[i]->MutantType;
        if (!datas[i]->Avialable)
            continue;
        bool training = false;
        TrainingSlot* free = nullptr;
        // The scan goes on after the first free slot, since this kind may be training further
        // along. With A busy with kind X and B and C free, X is skipped, a new kind Y takes B, and
        // the next new kind takes C.
        for (TrainingSlot* slot : slots) {
            if (!slot || !slot->TrainingDummy || !slot->IsOpened())
                continue;
            TrainingDummy* dummy = slot->TrainingDummy;
            if (dummy->IsBusy() && dummy->MutantType() == kind)
                training = true;
            else if (!dummy->IsBusy() && !free)
                free = slot;
        }
        if (training || !free)
            continue;
        const std::string* templateName = mutantStorageSO->Get(kind);
        if (!templateName)
            continue;
        TrainingDummy* dummy = free->TrainingDummy;
        engine::Transform* point = dummy->MutantPoint ? dummy->MutantPoint : &dummy->transform();
        // The copy becomes a child of the dummy even when its position and rotation come from
        // MutantPoint.
        engine::GameObject* copy = scene().Instantiate(*templateName, &dummy->transform(),
                                                       point->position(), point->rotation());
        Mutant* mutant = copy ? copy->GetComponent<Mutant>() : nullptr;
        if (mutant)
            dummy->SetMutant(mutant);
    }
}

void TrainingZone::OnEnable() {
    subscriptions.Add(GameManager::PlayerLoadedAction, [this] { Prepare(); });
    subscriptions.Add(GameManager::LevelStartAction, [this] { MutantDataAdded(); });
    subscriptions.Add(MutantsData::MutantDataAdded, [this] { MutantDataAdded(); });
}

void TrainingZone::OnDisable() {
    subscriptions.Clear();
}
