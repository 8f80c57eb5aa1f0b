#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/time/Routine.h"
#include "game/frame/IInterfacePanel.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class PlayerStorage;

// The loading screen: shows a filling bar, has the record loaded, and raises the remaining
// lifecycle events in their fixed order; when it has faded out the game panel is shown alone.
// It covers the world, opaque, until its fade-out starts; then what it shows over its backdrop
// (the bar, the texts) goes first, so that nothing of it lingers over the world.
class PromoPanelController : public engine::Component, public IInterfacePanel {
public:
    UIPanelType uiPanelType = UIPanelType::Promo;
    engine::Transform* panelContainer = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    engine::CanvasGroup* canvasGroupPromo = nullptr;
    engine::RectTransform* loadingFill = nullptr;
    engine::Text* loadingText = nullptr;
    engine::Text* buildVersionText = nullptr;
    std::string builVersionPrefixString = "ver.";
    // What lies over the backdrop, faded out over contentFade as the fade-out starts.
    engine::CanvasGroup* contentGroup = nullptr;
    float contentFade = 0.15f;

    // The bar's fill: from width 0 to this size over barDuration.
    float loadingFillWidth = 676.f;
    float loadingFillHeight = 60.f;
    float barDuration = 1.2f;

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowPromo();

private:
    engine::Routine GameLoading();
    engine::Routine FinallyLoading();
    void FadeOut();
    engine::Subscriptions subscriptions;
};
