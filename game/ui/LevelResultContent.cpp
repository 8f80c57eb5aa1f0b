/*
 * Fills the result panel from two sources: the player record gives the hero's level, the level
 * tracker gives the rewards of the battle. Load can be called repeatedly, because it hides the
 * pooled reward items before handing them out again. Either source may be absent, and the part
 * that depends on it is then left out.
 */
#include "game/ui/LevelResultContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/ui/Text.h"
#include "game/combat/LevelTracker.h"
#include "game/frame/Installer.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/RewardItem.h"

void LevelResultContent::Construct(LevelTracker* tracker) {
    levelTracker = tracker;
}

void LevelResultContent::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &LevelResultContent::Construct);
}

void LevelResultContent::OnCreate() {
    CreateRewardItem();
    CreateRewardItem();
}

RewardItem* LevelResultContent::CreateRewardItem() {
    engine::Vec3 at = rewardContainer ? rewardContainer->position() : engine::Vec3(0.f);
    engine::GameObject* built = scene().Instantiate(rewardItemPrefab, rewardContainer, at);
    RewardItem* item = built ? built->GetComponent<RewardItem>() : nullptr;
    if (!item)
        return nullptr;
    // A new item starts hidden, so the two made in OnCreate show nothing until Load configures
    // them.
    item->Hide();
    rewardItems.push_back(item);
    return item;
}

RewardItem* LevelResultContent::GetRewardItem() {
    return engine::FirstFree(rewardItems, [this] { return CreateRewardItem(); });
}

void LevelResultContent::Load() {
    // Covers a Load without an injected tracker; the lookup result is still checked for null
    // below.
    if (!levelTracker)
        levelTracker = Installer::Get<LevelTracker>();
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (levelText && data)
        levelText->text = std::to_string(data->HeroData.Level) + " LVL";
    bool newLevel = levelTracker && levelTracker->Has(ResultReward::Level);
    if (newLevelContainer)
        newLevelContainer->gameObject().SetActive(newLevel);
    // This runs before the tracker check, so rewards from an earlier Load disappear even when
    // there is no tally to replace them.
    for (RewardItem* item : rewardItems) {
        if (item)
            item->Hide();
    }
    if (!levelTracker)
        return;
    for (const ResultRewardCollect& entry : levelTracker->ResultRewardCollects) {
        // A new level is announced by newLevelContainer, so its entry takes no reward item: a
        // tally of money, experience and level fills two items.
        if (entry.ResultReward == ResultReward::Level)
            continue;
        if (RewardItem* item = GetRewardItem())
            item->Config(entry.Count, levelTracker->GetIcon(entry.ResultReward));
    }
}
