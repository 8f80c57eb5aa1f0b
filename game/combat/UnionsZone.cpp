/*
 * Rebuilds the allied group from the save record and later sends it into the attack. LoadUnions
 * removes the old allies, then spawns, places and arms a mutant for each available record that has
 * a template. PlayBattle only walks the list this leaves behind, so it has nothing to start before
 * a load.
 */
#include "game/combat/UnionsZone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/combat/Mutant.h"
#include "game/combat/MutantStorage.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/GridPoint.h"

void UnionsZone::LoadUnions() {
    for (Mutant* mutant : mutants) {
        if (mutant)
            scene().Destroy(&mutant->gameObject());
    }
    mutants.clear();
    if (customGrid)
        customGrid->ResetPoints();

    // The old allies are already gone here, so a missing record or template store leaves the zone
    // empty.
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!data || !mutantStorageSO)
        return;
    for (const auto& record : data->MutantsData.MutantDatas()) {
        if (!record || !record->Avialable)
            continue;
        const std::string* name = mutantStorageSO->Get(record->MutantType);
        if (!name) {
            engine::Log::Warning("UnionsZone: no template for a recruited mutant kind.");
            continue;
        }
        GridPoint* point = customGrid ? customGrid->GetFreePoint() : nullptr;
        // Without a grid or a free point the ally still spawns, at the zone's own position.
        engine::Vec3 position = transform().position();
        if (point) {
            point->SetBusy(true);
            if (point->PointTransform)
                position = point->PointTransform->position();
        }
        engine::GameObject* built = scene().Instantiate(*name, &transform(), position);
        Mutant* mutant = built ? built->GetComponent<Mutant>() : nullptr;
        if (!mutant)
            continue;
        mutants.push_back(mutant);
        // The team is set first so that InitPerson already runs with it.
        mutant->SetTeam(TeamType::Union);
        mutant->InitPerson();
    }
}

void UnionsZone::PlayBattle() {
    for (Mutant* mutant : mutants) {
        if (mutant)
            mutant->BeginAttack();
    }
}
