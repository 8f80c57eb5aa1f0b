/*
 * Declares the battle pop-up, which is both a component with a create and destroy cycle and a
 * panel that UIController can show or hide by its type. Its public pointers are the scene parts,
 * each checked for null before use.
 */
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/frame/IInterfacePanel.h"

namespace engine {
class Button;
class CanvasGroup;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine
class BattleZone;
class PlayerController;

// Asks the player to start the next battle level; accepting loads it and sends the hero there.
class BattleTriggerPopUp : public engine::Component, public IInterfacePanel {
public:
    ::UIPanelType UIPanelType = ::UIPanelType::BattlePopUp;
    engine::Transform* container = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Button* buttonClose = nullptr;
    engine::Button* buttonAccept = nullptr;
    engine::Button* buttonCancel = nullptr;

    void Construct(BattleZone* battleZone, PlayerController* player);
    void InjectFrom(engine::inject::Container& c) override;

    ::UIPanelType GetUIPanelType() const override { return UIPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;
    void ShowPanel(bool show, std::function<void()> callback);

    void OnAccept();
    void OnClose();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void PrepareButtons();

    // Kept as a member so that OnDestroy can stop a fade that is still running.
    engine::Tween tweenShow;
    // Set by Construct; OnAccept looks up whichever of the two is still null.
    PlayerController* playerController = nullptr;
    BattleZone* battleZone = nullptr;
};
