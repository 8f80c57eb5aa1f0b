#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Text;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine
class LevelTracker;
class PlayerStorage;
class RewardItem;

// The body of the result panel: the hero's level, the new-level block and one reward item per
// tally entry (money, experience).
class LevelResultContent : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    engine::Transform* rewardContainer = nullptr;
    // Template of a reward item (its root holds a RewardItem).
    std::string rewardItemPrefab;
    engine::Text* levelText = nullptr;
    engine::Transform* newLevelContainer = nullptr;
    std::vector<RewardItem*> rewardItems;

    void Construct(LevelTracker* tracker);
    void InjectFrom(engine::inject::Container& c) override;

    void Load();
    // The first free item, or a new one.
    RewardItem* GetRewardItem();
    RewardItem* CreateRewardItem();

    void OnCreate() override;

private:
    LevelTracker* levelTracker = nullptr;
};
