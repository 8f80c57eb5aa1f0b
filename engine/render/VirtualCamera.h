#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Statics.h"
#include "engine/math/Vec.h"

namespace engine {

class Transform;

// The noise settings of a virtual camera: a named profile and its gains. Zero amplitude is calm.
struct CameraNoise {
    std::string profile;
    float amplitudeGain = 0.f;
    float frequencyGain = 0.f;
};

// A view the camera director can make live: the enabled virtual camera of highest priority
// wins (the one enabled last on a tie). With a follow target it stands at the target plus
// followOffset, else at its own transform; with a look-at target it faces the target, else it
// keeps its own rotation. A look-at target is aimed at lookAtOffset from its position.
class VirtualCamera : public Component {
public:
    int priority = 0;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vec3 followOffset{0.f};
    // Where on the look-at target the camera aims, relative to the target's position.
    Vec3 lookAtOffset{0.f};
    float orthographicSize = 10.f;
    CameraNoise noise;

    void SetNoiseProfile(std::string profile) { noise.profile = std::move(profile); }
    void SetAmplitudeGain(float gain) { noise.amplitudeGain = gain; }
    void SetFrequencyGain(float gain) { noise.frequencyGain = gain; }

    Vec3 DesiredPosition() const;
    Quat DesiredRotation() const;

    // The enabled virtual cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& Enabled() { return enabledCameras.Get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    inline static StaticValue<std::vector<VirtualCamera*>> enabledCameras{{}};
};

}  // namespace engine
