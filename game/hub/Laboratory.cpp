/*
 * Switches the mining area on or off with the room's lock state, after loading and again after
 * building, and picks a mining point when it is on.
 */
#include "game/hub/Laboratory.h"

#include "engine/core/GameObject.h"
#include "game/hub/DNAMining.h"

void Laboratory::Load() {
    Room::Load();
    CheckMining();
}

void Laboratory::OnBuild() {
    Room::OnBuild();
    CheckMining();
}

void Laboratory::CheckMining() {
    if (!mining)
        return;
    mining->gameObject().SetActive(IsUnlocked());
    if (mining->gameObject().activeSelf())
        mining->SetMiningPoint();
}
