#include "game/presentation/CineCameraController.h"

#include "engine/render/Camera.h"

engine::Camera* CineCameraController::CurrencyCamera() const {
    if (engine::Camera* camera = currencyCamera.Get())
        return camera;
    return engine::Camera::main();
}

void CineCameraController::SetCurrencyCamera(engine::Camera* camera) {
    currencyCamera = camera;
}
