#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

// A flying "+N XP" badge of the profile. Busy while its scene object is active; it frees itself
// once its fade-out has ended.
class TitleXPItem : public engine::Component {
public:
    // Seconds of the three stages of a badge's fade: in, hold, out.
    static constexpr float FadeInDuration = 0.2f;
    static constexpr float HoldDuration = 0.4f;
    static constexpr float FadeOutDuration = 0.2f;

    engine::Text* xpText = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    // The amount in the cyan of the XP icon.
    std::string xpTextFormat = "+<color=#4FD8F7>{0}</color><size=26>XP</size>";

    // Shows the badge with the amount; `callback` runs once it has faded out and been freed.
    void Show(int xpCount, std::function<void()> callback);
    // Frees the badge (deactivates it).
    void Reserve();
    bool IsBusy() const;

    void OnDestroy() override;

private:
    void Stage(float alpha, float duration, bool flash, std::function<void()> next);

    engine::Tween tweenShow;
};
