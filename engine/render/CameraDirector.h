#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"

namespace engine {

class Camera;
class VirtualCamera;

// Sits on the rendering camera: every late frame it picks the live virtual camera (highest
// priority), blends from the previous view over defaultBlend seconds when the live one changes,
// adds the live camera's noise, and places its own transform and lens accordingly.
class CameraDirector : public Component {
public:
    // Blend time of the next switch, seconds (scaled time).
    float defaultBlend = 0.f;

    VirtualCamera* Live() const { return live.Get(); }
    bool IsBlending() const { return blendDuration > 0.f && blendElapsed < blendDuration; }
    // The live camera's pose with its noise, before blending.
    Vec3 NoiseOffset() const { return noiseOffset; }

    // Chooses and applies the view (LateUpdate calls it; tests may call it directly).
    void Apply(float dt);
    void LateUpdate() override;

private:
    static VirtualCamera* Choose();

    Ref<VirtualCamera> live;
    // The camera on this object, looked up until one is found.
    Ref<Camera> lens;
    Vec3 fromPosition{0.f};
    Quat fromRotation = QuatIdentity();
    float fromSize = 10.f;
    float blendDuration = 0.f;
    float blendElapsed = 0.f;
    float noiseTime = 0.f;
    Vec3 noiseOffset{0.f};
};

}  // namespace engine
