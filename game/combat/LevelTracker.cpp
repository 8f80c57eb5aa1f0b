/*
 * Keeps the reward tally of a fight by subscribing to battle, resource and hero events while
 * enabled. The reward events end in AddReward, which merges them into one entry per kind, and the
 * start of a battle empties the list. Construct has to run before OnEnable for money to be
 * counted, because the player's resource stack is looked up only there.
 */
#include "game/combat/LevelTracker.h"

#include "engine/core/Log.h"
#include "engine/inject/Container.h"
#include "game/combat/BattleZone.h"
#include "game/hero/PlayerController.h"
#include "game/progress/HeroData.h"
#include "game/resources/ResourcesStack.h"

void LevelTracker::Construct(PlayerController* player) {
    playerControllerRef = player;
}

void LevelTracker::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &LevelTracker::Construct);
}

void LevelTracker::AddReward(ResultReward reward, int32_t count) {
    // Money 5 followed by Money 3 leaves one entry with Count 8; a first XP of 10 then appends a
    // second entry.
    for (ResultRewardCollect& collect : ResultRewardCollects) {
        if (collect.ResultReward == reward) {
            collect.Add(count);
            return;
        }
    }
    ResultRewardCollects.emplace_back(reward);
    ResultRewardCollects.back().Add(count);
}

void LevelTracker::AddedResource(ResourceType resource, int32_t count) {
    if (resource == ResourceType::Money)
        AddReward(ResultReward::Money, count);
}

const std::string& LevelTracker::GetIcon(ResultReward reward) const {
    for (const RewardResourceSet& set : rewardResourceSets) {
        if (set.ResultReward == reward)
            return set.Icon;
    }
    // The result is a reference, so the empty fallback must outlive the call, which a static
    // string does.
    static const std::string none;
    engine::Log::Warning("LevelTracker: no icon for the reward " + std::string(ToString(reward)));
    return none;
}

int32_t LevelTracker::CountOf(ResultReward reward) const {
    for (const ResultRewardCollect& collect : ResultRewardCollects) {
        if (collect.ResultReward == reward)
            return collect.Count;
    }
    return 0;
}

// True even for an entry whose count is 0, which CountOf cannot tell from a missing one.
bool LevelTracker::Has(ResultReward reward) const {
    for (const ResultRewardCollect& collect : ResultRewardCollects) {
        if (collect.ResultReward == reward)
            return true;
    }
    return false;
}

void LevelTracker::OnEnable() {
    // Clearing at the start of a fight, not at its end, keeps the totals readable afterwards.
    subscriptions.Add(BattleZone::BeginBattleAction, [this] { ResultRewardCollects.clear(); });
    if (playerControllerRef && playerControllerRef->ResourcesStack) {
        subscriptions.Add(
            playerControllerRef->ResourcesStack->ResourcesStackNotifies.AddedNotifyAction,
            [this](ResourceType type, int count) { AddedResource(type, count); });
    }
    // The flag is read at each event, so switching it takes effect without subscribing again.
    subscriptions.Add(HeroData::ChangedXP, [this](int32_t xp) {
        if (countXpChanges)
            AddReward(ResultReward::XP, xp);
    });
    subscriptions.Add(HeroData::ChangedLevel, [this] { AddReward(ResultReward::Level, 1); });
}

void LevelTracker::OnDisable() {
    subscriptions.Clear();
}
