#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/IInterfacePanel.h"
#include "game/frame/WorldType.h"

namespace engine {
class CanvasGroup;
class Joystick;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine
class LevelProgressionPanel;
class LevelStorage;
class TutorialController;

// The panel of normal play: the joystick, the level progression strip, a hint that teaches
// moving (shown when play starts and after every change of location, gone at the first touch
// of the joystick after it) and a hint that teaches attacking (faded in while the hero's attacker
// asks for it).
class GamePanelController : public engine::Component, public IInterfacePanel {
public:
    // Seconds of the moving hint's fade.
    static constexpr float MoveHintFade = 0.5f;
    // How fast the attacking hint follows its wish, per second of game time.
    static constexpr float AttackHintRate = 10.f;

    LevelStorage* levelStorageSO = nullptr;
    UIPanelType uiPanelType = UIPanelType::Game;
    engine::Transform* panelContainer = nullptr;
    engine::CanvasGroup* moveTutorialContainer = nullptr;
    engine::CanvasGroup* attackTutorialContainer = nullptr;
    LevelProgressionPanel* levelProgressionPanel = nullptr;
    // Whether the attacking hint is wanted.
    bool showAttackTutorial = false;
    // Raised by the hero's attacker every detector tick: true while, in a started battle, an
    // enemy is in reach and the joystick is pushed away from centre.
    inline static engine::StaticEvent<bool> ShowAttackTutorialAction;
    // The moving hint has been dismissed since the last change of location.
    bool moveHided = false;

    void Construct(engine::Joystick* joystick, TutorialController* tutorial);
    void InjectFrom(engine::inject::Container& c) override;
    engine::Joystick* GetJoystick() const { return joystick; }
    TutorialController* GetTutorialController() const { return tutorialController; }

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;

    void ShowMoveTutorial(bool show);
    void HideMoveTutorial();
    void ShowAttackTutorial(bool show);
    void ChangedPlayerPosition(WorldType worldType);
    void OnAddLevel();
    void PrepareToLevel();

    void OnCreate() override { Init(); }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SubscribeJoystick();

    engine::Joystick* joystick = nullptr;
    TutorialController* tutorialController = nullptr;
    engine::Subscriptions subscriptions;
    engine::Subscription joystickDown;
};
