/*
 * Moves one mining zone among the room's points. Level start, a restored point and an exhausted
 * zone all lead to SetMiningPoint, which does nothing while the zone is busy. When no point
 * qualifies after exhaustion, the zone stays hidden until a restored point triggers another try.
 * GetFreeSpot is a separate query and does not reserve the point it returns.
 */
#include "game/hub/DNAMining.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/frame/DependencyContainer.h"
#include "game/frame/GameManager.h"
#include "game/hub/DNAMiningZone.h"
#include "game/hub/MiningPoint.h"

void DNAMining::OnEnable() {
    subscriptions.Add(GameManager::LevelStartAction, [this] { Prepare(); });
    for (MiningPoint* point : miningPoints) {
        if (point)
            subscriptions.Add(point->OnRestored, [this] { SetMiningPoint(); });
    }
    if (miningZone)
        subscriptions.Add(miningZone->OnMined, [this] { OnMined(); });
}

void DNAMining::OnDisable() {
    subscriptions.Clear();
}

void DNAMining::Prepare() {
    SetMiningPoint();
}

void DNAMining::SetMiningPoint() {
    if (!miningZone || miningZone->IsBusy)
        return;
    // Shuffling beforehand makes the first fitting point a random choice.
    DependencyContainer::Shuffle(miningPoints);
    MiningPoint* found = nullptr;
    for (MiningPoint* point : miningPoints) {
        // A point still tied to a zone is skipped, so an exhausted one is not chosen again before
        // its release below.
        if (point && !point->IsResting() && !point->lockedPart() && !point->parentZone) {
            found = point;
            break;
        }
    }
    // The point the zone leaves starts its rest; one already released is left resting as it is.
    if (previousPoint && found != previousPoint && previousPoint->parentZone)
        previousPoint->SetParent(nullptr);
    if (!found)
        return;
    found->SetParent(miningZone);
    miningZone->Config(found->transform().position(), defaultCapacity);
    previousPoint = found;
}

void DNAMining::OnMined() {
    // Hiding clears IsBusy; otherwise SetMiningPoint would return at once.
    if (miningZone)
        miningZone->Show(false);
    SetMiningPoint();
}

MiningPoint* DNAMining::GetFreeSpot() {
    freeSpots.clear();
    for (MiningPoint* point : miningPoints) {
        if (point && !point->IsBusy())
            freeSpots.push_back(point);
    }
    if (freeSpots.empty())
        return nullptr;
    DependencyContainer::Shuffle(freeSpots);
    return freeSpots[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(freeSpots.size())))];
}

bool DNAMining::AvialableSpot() {
    return GetFreeSpot() != nullptr;
}
