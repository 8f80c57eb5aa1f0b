#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

// The refill bar of a resting mining point.
class RestoreProgress : public engine::Component {
public:
    // Editor-set references.
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Image* fillImage = nullptr;

    static constexpr float FadeDuration = 0.3f;

    // Shows the bar, fills it over `duration`, then hides it.
    void Play(float duration);
    // Fades the bar in or out.
    void Show(bool show);
    // Fills the image from 0 to 1 over `duration`; `callback` runs when it is full.
    void Fill(float duration, std::function<void()> callback);

    void OnCreate() override;

private:
    engine::Tween fadeTween;
};
