/*
 * Copies the rendering camera's rotation to the object's own transform in each late frame. The
 * controller is fetched through Installer on first need and kept; without a controller or camera
 * the rotation stays as it was.
 */
#include "game/presentation/FaceCamera.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/frame/Installer.h"
#include "game/presentation/CineCameraController.h"

CineCameraController* FaceCamera::getCameraController() {
    if (!cameraController)
        cameraController = Installer::Get<CineCameraController>();
    return cameraController;
}

void FaceCamera::LateUpdate() {
    CineCameraController* controller = getCameraController();
    engine::Camera* camera = controller ? controller->CurrencyCamera() : nullptr;
    if (camera)
        transform().SetRotation(camera->transform().rotation());
}
