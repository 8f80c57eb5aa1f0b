/*
 * Drives the virtual cameras in answer to static events, which are heard only while the controller
 * is enabled. Each handler looks up a camera by type in cameraSettings and changes its priority,
 * targets, position, size or offset. A switch also moves virtualCamera, currencyCameraType and
 * noiseSetting to the chosen camera, and shakes write through that noise pointer. Init has to run
 * before anything else, because it makes the first switch and captures the calm noise that a shake
 * ends with.
 */
#include "game/presentation/CineCameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraDirector.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr const char* kCameraNotFound = "Camera not find.";
}

// The fallback to the main camera is looked up on each call and not stored here; FindDirector is
// what stores it.
engine::Camera* CineCameraController::CurrencyCamera() const {
    if (engine::Camera* camera = currencyCamera.Get())
        return camera;
    return engine::Camera::main();
}

// Camera and director are replaced together, so the director belongs to the stored camera. A null
// camera clears both.
void CineCameraController::SetCurrencyCamera(engine::Camera* camera) {
    currencyCamera = camera;
    director = camera ? camera->gameObject().GetComponent<engine::CameraDirector>() : nullptr;
}

engine::VirtualCamera* CineCameraController::CameraOf(CameraType type) const {
    for (const CameraSetting& setting : cameraSettings) {
        if (setting.cameraType == type)
            return setting.virtualCamera;
    }
    return nullptr;
}

// Does nothing once a director is held, so it is cheap to call again. Start and each ChangeCamera
// retry it until a camera with a director turns up.
void CineCameraController::FindDirector() {
    if (director.Get())
        return;
    // Cameras join the main list when enabled: during the scene's first batch the rendering
    // camera may not be there yet when the controller is created.
    engine::Camera* camera = currencyCamera.Get() ? currencyCamera.Get() : engine::Camera::main();
    if (!camera)
        return;
    SetCurrencyCamera(camera);
}

void CineCameraController::Init() {
    if (initialized)
        return;
    initialized = true;
    // The switch has to come first: it points noiseSetting at the game camera, whose values are
    // captured next. If no game camera is listed, noiseSetting stays null and the defaults keep
    // their initial values.
    ChangeCamera(CameraType::GameCamera, 0.f, nullptr);
    if (noiseSetting) {
        defaultNoiseSetting = noiseSetting->profile;
        defaultAmplitudeGain = noiseSetting->amplitudeGain;
        defaultFrequencyGain = noiseSetting->frequencyGain;
    }
}

void CineCameraController::OnCreate() {
    Init();
}

void CineCameraController::Start() {
    FindDirector();
}

void CineCameraController::OnEnable() {
    // A repeat call returns at once through the initialized flag, so enabling again neither
    // switches back to the game camera nor recaptures the noise.
    Init();
    subscriptions.Add(PlayShakeAction, [this](::ShakeType t, float d) { PlayShake(t, d); });
    subscriptions.Add(ChangeCameraOffsetAction,
                      [this](CameraType t, engine::Vec3 o) { ChangeCameraOffset(t, o); });
    subscriptions.Add(ChangeCameraOrphograhicSizeAction,
                      [this](CameraType t, float s) { ChangeCameraOrphograhicSize(t, s); });
    subscriptions.Add(ChangeCameraAction,
                      [this](CameraType t, float blend, std::function<void()> callback) {
                          ChangeCamera(t, blend, std::move(callback));
                      });
    subscriptions.Add(ChangeCameraTargetAction,
                      [this](CameraType t, engine::Transform* target, FollowType f) {
                          ChangeCameraTarget(t, target, f);
                      });
    subscriptions.Add(ChangeCameraPositionAction,
                      [this](CameraType t, engine::Vec3 p) { ChangeCameraPosition(t, p); });
}

void CineCameraController::OnDisable() {
    subscriptions.Clear();
}

void CineCameraController::OnDestroy() {
    offsetTween.Kill();
}

void CineCameraController::ChangeCamera(CameraType cameraType, float blend,
                                        std::function<void()> callback) {
    // The counter only grows, so the newest choice outranks earlier ones: it starts at 1, the
    // switch in Init gives the game camera 2, and the next switch gives its camera 3. It also
    // rises when no camera is found, which merely leaves a gap.
    currencyCameraPriority += 1;
    FindDirector();
    if (engine::CameraDirector* d = director.Get())
        d->defaultBlend = blend;
    if (engine::VirtualCamera* camera = CameraOf(cameraType)) {
        camera->priority = currencyCameraPriority;
        virtualCamera = camera;
        currencyCameraType = cameraType;
        noiseSetting = &camera->noise;
    } else {
        // The previous camera stays live, but the timer below still starts, so the callback is not
        // lost and a caller waiting for it can go on.
        engine::Log::Warning(kCameraNotFound);
    }
    // The controller rests at height 0: this is a timer of `blend` seconds for the callback.
    engine::Transform& self = transform();
    // Drops the timer of an earlier switch, so that two timers do not run on this transform at
    // once.
    engine::Tweens::Kill(&self);
    engine::Tween timer = engine::Tweens::LocalMoveY(self, 0.f, blend);
    if (callback)
        timer.OnComplete(std::move(callback));
}

void CineCameraController::ChangeCameraTarget(CameraType cameraType, engine::Transform* target,
                                              FollowType followType) {
    engine::VirtualCamera* camera = CameraOf(cameraType);
    if (!camera) {
        engine::Log::Error(kCameraNotFound);
        return;
    }
    // Follow or LookAt alone leaves the other binding as it was; All sets both. The target is
    // stored as given, so null unbinds.
    if (followType == FollowType::All || followType == FollowType::Follow)
        camera->follow = target;
    if (followType == FollowType::All || followType == FollowType::LookAt)
        camera->lookAt = target;
}

void CineCameraController::ChangeCameraPosition(CameraType cameraType, engine::Vec3 position) {
    engine::VirtualCamera* camera = CameraOf(cameraType);
    if (!camera) {
        engine::Log::Error(kCameraNotFound);
        return;
    }
    camera->transform().SetPosition(position);
}

void CineCameraController::ChangeCameraOrphograhicSize(CameraType cameraType, float size) {
    engine::VirtualCamera* camera = CameraOf(cameraType);
    if (!camera) {
        engine::Log::Error(kCameraNotFound);
        return;
    }
    camera->orthographicSize = size;
}

void CineCameraController::ChangeCameraOffset(CameraType cameraType, engine::Vec3 offset) {
    engine::VirtualCamera* camera = CameraOf(cameraType);
    if (!camera) {
        engine::Log::Warning(kCameraNotFound);
        return;
    }
    // One tween is kept for all cameras, so a new offset request ends the one in progress, even if
    // that was for another camera type. The new tween starts from the offset reached so far and
    // takes one second.
    offsetTween.Kill();
    // The tween can outlive the camera, so both lambdas go through a Ref: once the camera is gone,
    // the getter gives zero and the setter does nothing.
    engine::Ref<engine::VirtualCamera> ref(camera);
    offsetTween = engine::Tweens::To(
                      [ref]() -> engine::Vec3 {
                          engine::VirtualCamera* c = ref.Get();
                          return c ? c->followOffset : engine::Vec3(0.f);
                      },
                      [ref](engine::Vec3 value) {
                          if (engine::VirtualCamera* c = ref.Get())
                              c->followOffset = value;
                      },
                      offset, 1.f)
                      .SetTarget(camera);
}

void CineCameraController::PlayShake(::ShakeType shakeType, float duration) {
    const ShakeSetting* setting = nullptr;
    for (const ShakeSetting& s : shakeProfile) {
        if (s.ShakeType == shakeType) {
            setting = &s;
            break;
        }
    }
    if (!setting) {
        engine::Log::Warning("No camera shake of that type.");
        return;
    }
    // Stopping the earlier shake also skips the part that would write the calm noise after its
    // wait, which would otherwise cut this shake short. The new shake ends with the defaults from
    // Init, not with the values of the one it replaced.
    StopAllRoutines();
    StartRoutine(Shake(*setting, duration));
}

// The setting is taken by value because the routine outlives the call to PlayShake.
engine::Routine CineCameraController::Shake(ShakeSetting setting, float duration) {
    if (noiseSetting) {
        noiseSetting->profile = setting.NoiseSettings;
        noiseSetting->amplitudeGain = setting.AmplitudeGain;
        noiseSetting->frequencyGain = setting.FrequencyGain;
    }
    co_await engine::WaitRealtime(duration);
    if (noiseSetting) {
        noiseSetting->profile = defaultNoiseSetting;
        noiseSetting->amplitudeGain = defaultAmplitudeGain;
        noiseSetting->frequencyGain = defaultFrequencyGain;
    }
}
