/*
 * Describes the camera components and their setting records to the component registry, tying each
 * name used in content to a member or setter. The names are lookup keys, so renaming one here
 * means changing the content that uses it.
 */
#include "game/presentation/CameraContent.h"

#include "engine/core/Transform.h"
#include "engine/render/CameraDirector.h"
#include "engine/render/VirtualCamera.h"
#include "game/presentation/CineCameraController.h"
#include "game/presentation/FaceCamera.h"
#include "game/scene/ComponentRegistry.h"

void RegisterCameraContent(ComponentRegistry& r) {
    // Plain values are bound to their members, while the three noise values go through setters of
    // the virtual camera.
    r.Register<engine::VirtualCamera>("VirtualCamera")
        .Field("priority", &engine::VirtualCamera::priority)
        .Field("follow", &engine::VirtualCamera::follow)
        .Field("lookAt", &engine::VirtualCamera::lookAt)
        .Field("followOffset", &engine::VirtualCamera::followOffset)
        .Field("lookAtOffset", &engine::VirtualCamera::lookAtOffset)
        .Field("orthographicSize", &engine::VirtualCamera::orthographicSize)
        .Property("noiseProfile", &engine::VirtualCamera::SetNoiseProfile)
        .Property("amplitudeGain", &engine::VirtualCamera::SetAmplitudeGain)
        .Property("frequencyGain", &engine::VirtualCamera::SetFrequencyGain);
    r.Register<engine::CameraDirector>("CameraDirector")
        .Field("defaultBlend", &engine::CameraDirector::defaultBlend);
    // These two are plain structs, not components; they are the elements of the controller's
    // cameraSettings and shakeProfile lists.
    r.Record<CameraSetting>("CameraSetting")
        .Field("cameraType", &CameraSetting::cameraType)
        .Field("virtualCamera", &CameraSetting::virtualCamera);
    r.Record<ShakeSetting>("ShakeSetting")
        .Field("ShakeType", &ShakeSetting::ShakeType)
        .Field("NoiseSettings", &ShakeSetting::NoiseSettings)
        .Field("AmplitudeGain", &ShakeSetting::AmplitudeGain)
        .Field("FrequencyGain", &ShakeSetting::FrequencyGain);
    // Just the two lists come from content; the live camera and the calm noise are found at run
    // time.
    r.Register<CineCameraController>("CineCameraController")
        .Field("shakeProfile", &CineCameraController::shakeProfile)
        .Field("cameraSettings", &CineCameraController::cameraSettings);
    r.Register<FaceCamera>("FaceCamera");
}
