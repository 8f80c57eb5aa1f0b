#pragma once

#include "engine/core/Component.h"
#include "game/frame/IInterfacePanel.h"

namespace engine {
class Transform;
}

// The panel of normal play (the joystick, the info bar and the hints live on it).
class GamePanelController : public engine::Component, public IInterfacePanel {
public:
    UIPanelType uiPanelType = UIPanelType::Game;
    engine::Transform* panelContainer = nullptr;

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    void OnCreate() override { Init(); }
    void OnDestroy() override;
};
