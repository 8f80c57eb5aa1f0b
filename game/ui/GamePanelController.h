#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/IInterfacePanel.h"

namespace engine {
class Transform;
}

// The panel of normal play (the joystick, the info bar and the hints live on it).
class GamePanelController : public engine::Component, public IInterfacePanel {
public:
    UIPanelType uiPanelType = UIPanelType::Game;
    // Raised by the hero's attacker every detector tick: true while, in a started battle, an
    // enemy is in reach and the joystick is pushed away from centre.
    inline static engine::StaticEvent<bool> ShowAttackTutorialAction;
    engine::Transform* panelContainer = nullptr;

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Show() override;
    void Hide() override;
    void Init() override;

    void OnCreate() override { Init(); }
    void OnDestroy() override;
};
