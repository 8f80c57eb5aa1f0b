/*
 * Keeps the list of panels and carries out requests to show them. Panels add and remove themselves
 * through Register and Unregister, while an enabled UIController listens to the two static request
 * events. Showing alone updates CurrencyPanelType, which OnPanelShownAlone later compares against;
 * showing along leaves it as it was.
 */
#include "game/frame/UIController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/presentation/SoundsStorage.h"

std::vector<IInterfacePanel*> UIController::InterfacePanels;

namespace {
const int registered = engine::Statics::Register([] { UIController::InterfacePanels.clear(); });
}

void UIController::RequestShowAlone(UIPanelType type) {
    // With no enabled controller or other listener the request is dropped, not kept for later.
    if (ShowUIPanelAloneAction.HasListeners())
        ShowUIPanelAloneAction.Invoke(type);
}

void UIController::Register(IInterfacePanel* panel) {
    (void)registered;
    InterfacePanels.push_back(panel);
}

void UIController::Unregister(IInterfacePanel* panel) {
    std::erase(InterfacePanels, panel);
}

void UIController::OnEnable() {
    subscriptions.Add(ShowUIPanelAloneAction, [this](UIPanelType t) { ShowPanelAlone(t); });
    subscriptions.Add(ShowUIPanelAlongAction, [this](UIPanelType t) { ShowPanelAlong(t); });
}

void UIController::OnDisable() {
    subscriptions.Clear();
}

namespace {

// Panels a player opens and closes over the game (not the game panel itself, nor the loading,
// location-change and film screens).
bool IsDialog(UIPanelType type) {
    switch (type) {
        case UIPanelType::None:
        case UIPanelType::Promo:
        case UIPanelType::Game:
        case UIPanelType::ChangeLocation:
        case UIPanelType::Film:
            return false;
        // A newly added panel type counts as a dialog, and so gets the sounds, unless it is listed
        // above.
        default:
            return true;
    }
}

}  // namespace

void UIController::ShowPanelAlone(UIPanelType type) {
    // Opening wins over closing: Game to Settings plays PanelOpen, Settings to Game plays
    // PanelClose, Store to Quest plays only PanelOpen, and Promo to Game plays nothing.
    const UIPanelType before = CurrencyPanelType;
    if (type != before && IsDialog(type))
        SoundsStorage::SomeSoundPlay(SoundType::PanelOpen);
    else if (type != before && IsDialog(before))
        SoundsStorage::SomeSoundPlay(SoundType::PanelClose);
    for (IInterfacePanel* panel : InterfacePanels) {
        if (panel->GetUIPanelType() == type) {
            panel->Show();
            break;
        }
    }
    // Index loop: a panel's Hide may not change the list, but be safe about it.
    for (size_t i = 0; i < InterfacePanels.size(); ++i) {
        if (InterfacePanels[i]->GetUIPanelType() != type)
            InterfacePanels[i]->Hide();
    }
    // Set last, so Show and Hide still see the previous type while they run.
    CurrencyPanelType = type;
}

void UIController::ShowPanelAlong(UIPanelType type) {
    for (IInterfacePanel* panel : InterfacePanels) {
        if (panel->GetUIPanelType() == type) {
            panel->Show();
            return;
        }
    }
}

bool UIController::OnPanelShownAlone(const engine::Transform& object) {
    const UIPanelType shown = CurrencyPanelType.Get();
    // The walk starts at the object itself, and the first panel met decides; with no panel up to
    // the root the answer is false.
    for (const engine::Transform* t = &object; t; t = t->parent()) {
        for (const auto& component : t->gameObject().Components()) {
            if (auto* panel = dynamic_cast<const IInterfacePanel*>(component.get()))
                return panel->GetUIPanelType() == shown;
        }
    }
    return false;
}
