#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/UIPanelType.h"

class BarEventZone;

// A fill-bar zone that opens an interface panel (the hero upgrade store, the mutant panel).
class UpgradeTerminal : public engine::Component {
public:
    // Editor-set references.
    UIPanelType panelType = UIPanelType::Store;
    BarEventZone* eventZone = nullptr;

    void OnInteract();

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Subscriptions subscriptions;
};
