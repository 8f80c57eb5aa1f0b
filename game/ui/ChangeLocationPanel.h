#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/frame/IInterfacePanel.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace engine

// Covers a change of location: fades in, runs its loading bar in two stages, fades out and asks
// for the game panel. Its timing is its own; it never waits for the hero's move.
class ChangeLocationPanel : public engine::Component, public IInterfacePanel {
public:
    UIPanelType uiPanelType = UIPanelType::ChangeLocation;
    engine::Transform* panelContainer = nullptr;
    // Extra duration of the bar's first stage, seconds.
    float waitForHide = 1.f;
    float fillFullWidth = 512.f;
    engine::RectTransform* loadingFill = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;
    void WaitHide();
    void SetLoadingBar(float from, float to, float duration, std::function<void()> callback);

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Routine WaitLoadedLocation();
};
