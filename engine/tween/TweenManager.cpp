#include "engine/tween/TweenManager.h"

namespace engine {

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    (void)scaledDelta;
    (void)unscaledDelta;
}

}  // namespace engine
