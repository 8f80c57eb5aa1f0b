#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/UIPanelType.h"

namespace engine {
class RectTransform;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine
class MutantsCounterView;
class TrainingZone;

// The top strip over the panels of normal play (profile and mutant counter). It slides in when
// one of those panels is shown alone and goes away for every other panel.
class InfoBarController : public engine::Component {
public:
    // Where the strip starts its slide, where it overshoots to and where it rests (anchored y).
    static constexpr float SlideStartY = 200.f;
    static constexpr float SlideOvershootY = -50.f;
    static constexpr float SlideRestY = -128.f;

    engine::Transform* container = nullptr;
    engine::RectTransform* topBarContainer = nullptr;
    MutantsCounterView* mutantsCounterView = nullptr;

    void Construct(TrainingZone* trainingZone);
    void InjectFrom(engine::inject::Container& c) override;

    // Whether the bar stays on screen over that panel.
    static bool ShowsOver(UIPanelType type);
    void ReactPanel(UIPanelType type);
    void Show();
    void Hide();
    void UpdateMutantData();

    void OnEnable() override;
    void OnDisable() override;

private:
    TrainingZone* trainingZone = nullptr;
    engine::Subscriptions subscriptions;
};
