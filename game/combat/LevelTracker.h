#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/ResourceType.h"
#include "game/frame/ResultReward.h"

namespace engine {
namespace inject {
class Container;
}
}  // namespace engine
class PlayerController;

// One line of the tally.
struct ResultRewardCollect {
    ::ResultReward ResultReward = ::ResultReward::Money;
    int32_t Count = 0;

    ResultRewardCollect() = default;
    explicit ResultRewardCollect(::ResultReward reward) : ResultReward(reward) {}
    void Add(int32_t count) { Count += count; }
};

// The icon shown for a reward kind (set in the scene).
struct RewardResourceSet {
    ::ResultReward ResultReward = ::ResultReward::Money;
    std::string Icon;
};

// Adds up what the player earned since the current fight began: money, experience and hero
// levels. Pays nothing itself; it listens to the events through which rewards are paid.
// Scene singleton.
class LevelTracker : public engine::Component {
public:
    using ResultReward = ::ResultReward;

    // The tally, one entry per kind, in order of first appearance.
    std::vector<ResultRewardCollect> ResultRewardCollects;
    std::vector<RewardResourceSet> rewardResourceSets;
    // While false, experience changes are not added (the base experience, entered directly).
    bool countXpChanges = true;

    void Construct(PlayerController* player);
    void InjectFrom(engine::inject::Container& c) override;

    // Creates the entry of the kind (with 0) when missing, then adds count.
    void AddReward(ResultReward reward, int32_t count);
    // Money counts as Money; other resources are ignored.
    void AddedResource(ResourceType resource, int32_t count);
    // The icon of the first set of that kind; empty (and a logged warning) when none is set.
    const std::string& GetIcon(ResultReward reward) const;
    // The count of the entry of that kind, 0 when there is none.
    int32_t CountOf(ResultReward reward) const;
    bool Has(ResultReward reward) const;

    void OnEnable() override;
    void OnDisable() override;

    PlayerController* playerController() const { return playerControllerRef; }

private:
    PlayerController* playerControllerRef = nullptr;
    engine::Subscriptions subscriptions;
};
