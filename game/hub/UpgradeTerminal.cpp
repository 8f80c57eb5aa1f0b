/*
 * Turns an interaction with the event zone into a vibration and a request to show the panel of
 * panelType, listening only while the terminal is enabled.
 */
#include "game/hub/UpgradeTerminal.h"

#include "game/frame/UIController.h"
#include "game/hub/BarEventZone.h"
#include "game/presentation/VibrationController.h"

void UpgradeTerminal::OnEnable() {
    if (eventZone)
        subscriptions.Add(eventZone->OnInteractedAction, [this] { OnInteract(); });
}

void UpgradeTerminal::OnDisable() {
    subscriptions.Clear();
}

void UpgradeTerminal::OnInteract() {
    VibrationController::Vibrate(BarEventZone::FireVibrationMs);
    if (UIController::ShowUIPanelAloneAction.HasListeners())
        UIController::ShowUIPanelAloneAction.Invoke(panelType);
}
