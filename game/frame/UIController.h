#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Statics.h"
#include "game/frame/IInterfacePanel.h"
#include "game/frame/UIPanelType.h"

namespace engine {
class Transform;
}

// Switches the full-screen panels. All its state is static and shared by the whole program.
class UIController : public engine::Component {
public:
    // The type last shown alone: the current panel.
    inline static engine::StaticValue<UIPanelType> CurrencyPanelType{UIPanelType::None};
    // Every registered panel, in registration order.
    static std::vector<IInterfacePanel*> InterfacePanels;
    // Request: show this panel alone (hiding every other).
    inline static engine::StaticEvent<UIPanelType> ShowUIPanelAloneAction;
    // Request: show this panel without hiding the others.
    inline static engine::StaticEvent<UIPanelType> ShowUIPanelAlongAction;

    // Raises a request if it has listeners (the common way to switch panels).
    static void RequestShowAlone(UIPanelType type);

    // Whether the object lies on the panel shown alone (its nearest panel above it is the
    // current one): what a key press or a scripted press may reach.
    static bool OnPanelShownAlone(const engine::Transform& object);

    static void Register(IInterfacePanel* panel);
    // A panel that goes away leaves the list, so nothing calls into it afterwards.
    static void Unregister(IInterfacePanel* panel);

    void ShowPanelAlone(UIPanelType type);
    void ShowPanelAlong(UIPanelType type);

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscriptions subscriptions;
};
