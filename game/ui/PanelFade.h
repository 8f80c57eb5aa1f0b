#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

// The usual panel fade: the running one is killed, the canvas group fades in or out over
// 0.3 s with easing Flash, and the callback runs when the fade ends (at once without a group).
void FadePanel(engine::Tween& running, engine::CanvasGroup* group, bool show,
               std::function<void()> callback);
