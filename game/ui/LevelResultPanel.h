#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "game/frame/IInterfacePanel.h"
#include "game/frame/LevelResult.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine
class LevelResultContent;
class PlayerController;

// The panel that closes a battle: "Win!" or "Lose!", the hero's level and the battle's rewards;
// its button takes the hero back to the hub.
class LevelResultPanel : public engine::Component, public IInterfacePanel {
public:
    ::UIPanelType UIPanelType = ::UIPanelType::LevelResult;
    engine::Color colorTextWin{1.f, 1.f, 1.f, 1.f};
    engine::Color colorTextLose{1.f, 1.f, 1.f, 1.f};
    engine::Transform* container = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* resultTitleText = nullptr;
    engine::Button* buttonGet = nullptr;
    LevelResultContent* resultContent = nullptr;

    void Construct(PlayerController* player);
    void InjectFrom(engine::inject::Container& c) override;

    void SetLevelResult(LevelResult result);
    LevelResult Result() const { return levelResult; }

    ::UIPanelType GetUIPanelType() const override { return UIPanelType; }
    void Init() override;
    void Show() override;
    void Hide() override;
    void ShowPanel(bool show, std::function<void()> callback);
    // The Get button: back to the hub.
    void OnGet();

    void OnCreate() override;
    void OnDestroy() override;

private:
    void PrepareButtons();

    engine::Tween tweenShow;
    LevelResult levelResult = LevelResult::Win;
    PlayerController* playerController = nullptr;
};
