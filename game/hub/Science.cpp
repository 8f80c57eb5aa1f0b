/*
 * Keeps the mining object's active state in step with the room's unlocked state, rechecking it
 * after each base load and build.
 */
#include "game/hub/Science.h"

#include "engine/core/GameObject.h"
#include "game/hub/DNAMining.h"

void Science::Load() {
    Room::Load();
    CheckMining();
}

void Science::OnBuild() {
    Room::OnBuild();
    CheckMining();
}

void Science::CheckMining() {
    if (!mining)
        return;
    mining->gameObject().SetActive(IsUnlocked());
    if (mining->gameObject().activeSelf())
        mining->SetMiningPoint();
}
