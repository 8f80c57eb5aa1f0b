#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/render/VirtualCamera.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"
#include "game/frame/CameraType.h"
#include "game/frame/FollowType.h"
#include "game/presentation/ShakeType.h"

namespace engine {
class Camera;
class CameraDirector;
class Transform;
}  // namespace engine

// A virtual camera of a type (set in the scene).
struct CameraSetting {
    CameraType cameraType = CameraType::GameCamera;
    engine::VirtualCamera* virtualCamera = nullptr;
};

// The noise of a shake (set in the scene).
struct ShakeSetting {
    ::ShakeType ShakeType = ::ShakeType::InAim;
    std::string NoiseSettings;
    float AmplitudeGain = 1.f;
    float FrequencyGain = 1.f;
};

// The one place that talks to the virtual cameras; the rest of the game raises its events.
// Switches make the chosen camera outrank every earlier one; the director on the rendering
// camera blends to it.
class CineCameraController : public engine::Component {
public:
    inline static engine::StaticEvent<::ShakeType, float> PlayShakeAction;
    inline static engine::StaticEvent<CameraType, engine::Vec3> ChangeCameraOffsetAction;
    inline static engine::StaticEvent<CameraType, float> ChangeCameraOrphograhicSizeAction;
    // Camera type, blend time in seconds, completion callback or none.
    inline static engine::StaticEvent<CameraType, float, std::function<void()>> ChangeCameraAction;
    // Camera type, target, what of the camera is bound to it.
    inline static engine::StaticEvent<CameraType, engine::Transform*, FollowType>
        ChangeCameraTargetAction;
    inline static engine::StaticEvent<CameraType, engine::Vec3> ChangeCameraPositionAction;

    // The live virtual camera (replaced by every switch).
    engine::VirtualCamera* virtualCamera = nullptr;
    std::vector<ShakeSetting> shakeProfile;
    std::vector<CameraSetting> cameraSettings;
    // The noise of the live camera.
    engine::CameraNoise* noiseSetting = nullptr;
    // The calm noise, captured when the controller is created.
    std::string defaultNoiseSetting;
    float defaultAmplitudeGain = 0.f;
    float defaultFrequencyGain = 0.f;
    int currencyCameraPriority = 1;

    // The real rendering camera: the one set, else the scene's main camera.
    engine::Camera* CurrencyCamera() const;
    void SetCurrencyCamera(engine::Camera* camera);
    CameraType CurrencyCameraType() const { return currencyCameraType; }
    engine::CameraDirector* Director() const { return director.Get(); }
    // The first camera of the type, or none.
    engine::VirtualCamera* CameraOf(CameraType type) const;

    void ChangeCamera(CameraType cameraType, float blend, std::function<void()> callback);
    void ChangeCameraTarget(CameraType cameraType, engine::Transform* target,
                            FollowType followType);
    void ChangeCameraPosition(CameraType cameraType, engine::Vec3 position);
    void ChangeCameraOrphograhicSize(CameraType cameraType, float size);
    void ChangeCameraOffset(CameraType cameraType, engine::Vec3 offset);
    void PlayShake(::ShakeType shakeType, float duration);

    void OnCreate() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Finds the rendering camera and its director, makes the game camera live and captures the
    // calm noise; once.
    void Init();
    // Finds the rendering camera and its director once they exist.
    void FindDirector();
    engine::Routine Shake(ShakeSetting setting, float duration);

    bool initialized = false;
    engine::Ref<engine::Camera> currencyCamera;
    engine::Ref<engine::CameraDirector> director;
    CameraType currencyCameraType = CameraType::GameCamera;
    engine::Tween offsetTween;
    engine::Subscriptions subscriptions;
};
