#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

// The "taken/total" label over an output shelf; shown only while something is taken.
class ResourcesCountView : public engine::Component {
public:
    static constexpr float FadeDuration = 0.3f;

    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* countText = nullptr;

    void Set(int count, int maxCount);

private:
    engine::Tween fadeTween;
};
