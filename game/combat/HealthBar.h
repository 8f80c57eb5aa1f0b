#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "game/frame/TeamType.h"

namespace engine {
class Transform;
class Image;
}  // namespace engine

// Bar colour of a team.
struct HealthBarSet {
    TeamType Team = TeamType::Union;
    engine::Color Color{0.f, 0.f, 0.f, 0.f};
};

// The floating health bar under a person. It detaches itself on creation and follows its owner
// at ground height.
class HealthBar : public engine::Component {
public:
    static constexpr float Height = 0.1f;
    static constexpr float FollowSpeed = 6.f;
    static constexpr float HiddenFollowSpeed = 500.f;

    std::vector<HealthBarSet> healthBarSets;
    // The visible part; the bar counts as shown while it is active.
    engine::Transform* mainContainer = nullptr;
    engine::Image* healthSliderMain = nullptr;
    // Trails the front bar and catches up later.
    engine::Image* healthSliderDublicate = nullptr;

    // Front fill to health / maxValue (clamped; 0 for maxValue 0) over 0.1 s, then the trailing
    // fill over 0.3 s.
    void SetHealth(int health, int maxValue);
    void Show(bool show);
    bool IsShown() const;
    // The first set of that team; none matching gives the all-zero colour.
    void SetHealthBarColor(TeamType team);
    void ResetHealtBar();
    engine::Transform* SaveParent() const { return saveParent.Get(); }

    void OnCreate() override;
    void Update() override;

private:
    // The trailing fill to the fraction of the latest SetHealth, once the front fill is there.
    void FollowWithTrailingFill();

    // Cleared when the owner is destroyed.
    engine::Ref<engine::Transform> saveParent;
    bool hadOwner = false;
    engine::Tween mainFill;
    engine::Tween trailingFill;
    float shownFraction = 0.f;  // of the latest SetHealth
};
