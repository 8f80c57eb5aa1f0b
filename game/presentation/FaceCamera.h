#pragma once

#include "engine/core/Component.h"

class CineCameraController;

// Keeps its object turned like the rendering camera, so that a world canvas under it lies in a
// plane parallel to the screen: its rows keep their spacing and its icons their shape from any
// camera angle and whichever way the object's parents are turned.
class FaceCamera : public engine::Component {
public:
    void LateUpdate() override;

private:
    CineCameraController* getCameraController();
    CineCameraController* cameraController = nullptr;
};
