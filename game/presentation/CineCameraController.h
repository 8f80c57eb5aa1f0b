#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/frame/CameraType.h"
#include "game/frame/FollowType.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

// The one place that talks to the virtual cameras; the rest of the game raises its events.
class CineCameraController : public engine::Component {
public:
    // Camera type, blend time in seconds, completion callback or none.
    inline static engine::StaticEvent<CameraType, float, std::function<void()>> ChangeCameraAction;
    // Camera type, target, what of the camera is bound to it.
    inline static engine::StaticEvent<CameraType, engine::Transform*, FollowType>
        ChangeCameraTargetAction;

    // The real rendering camera: the one set, else the scene's main camera.
    engine::Camera* CurrencyCamera() const;
    void SetCurrencyCamera(engine::Camera* camera);

private:
    engine::Ref<engine::Camera> currencyCamera;
};
