#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/frame/IInterfacePanel.h"

namespace engine {
class Button;
class CanvasGroup;
class Transform;
}  // namespace engine
class UpgradeViewPanel;

// The store panel: lists the hero's upgradable properties and sells their next levels.
class HeroUpgradePanel : public engine::Component, public IInterfacePanel {
public:
    UIPanelType uiPanelType = UIPanelType::Store;
    engine::Transform* container = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    UpgradeViewPanel* upgradeViewPanel = nullptr;
    engine::Button* buttonClose = nullptr;
    engine::Tween tweenShow;

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;
    // Fades the panel in (show) or out over 0.3 s; the callback runs when the fade ends.
    void ShowPanel(bool show, std::function<void()> callback);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void PrepareButtons();
};
