#pragma once

namespace engine {

// Advances every running tween; called once per frame by the scene.
class TweenManager {
public:
    static void Step(float scaledDelta, float unscaledDelta);
};

}  // namespace engine
