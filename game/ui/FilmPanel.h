#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/frame/IInterfacePanel.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

// Black bars that slide in from the screen edges for a cinematic look.
class FilmPanel : public engine::Component, public IInterfacePanel {
public:
    UIPanelType uiPanelType = UIPanelType::Film;
    engine::Transform* panelContainer = nullptr;
    std::vector<engine::RectTransform*> blackFilmContainers;

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Init() override;
    void Show() override;
    // Deactivates the panel once the bars have closed.
    void Hide() override;
    // Tweens every bar's height over 1 s; callback once per bar.
    void SetBlackPanelsHeight(float height, std::function<void()> callback);

    void OnCreate() override;
    void OnDestroy() override;
};
