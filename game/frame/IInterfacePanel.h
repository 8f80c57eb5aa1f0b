#pragma once

#include "game/frame/UIPanelType.h"

// A full-screen panel of the interface, switched by UIController.
class IInterfacePanel {
public:
    virtual ~IInterfacePanel() = default;
    // The panel type the panel answers to.
    virtual UIPanelType GetUIPanelType() const = 0;
    // Makes the panel visible and starts whatever it shows.
    virtual void Show() = 0;
    // Makes the panel invisible.
    virtual void Hide() = 0;
    // Registers the panel in UIController::InterfacePanels; called when it is created.
    virtual void Init() = 0;
};
