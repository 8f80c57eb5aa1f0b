/*
 * Shows a mutant's level as lit stars and keeps the badge turned with the camera. SetLevel acts
 * only when called, while LateUpdate copies the camera's facing every frame.
 */
#include "game/combat/MutantLevelBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/frame/Installer.h"
#include "game/presentation/CineCameraController.h"

CineCameraController* MutantLevelBar::getCameraController() {
    // A failed lookup is not remembered, so the next call tries again.
    if (!cameraController)
        cameraController = Installer::Get<CineCameraController>();
    return cameraController;
}

void MutantLevelBar::SetLevel(int level) {
    if (container)
        container->gameObject().SetActive(level > 1);
    // All stars go dark first, so a drop in level leaves none lit.
    for (engine::Image* star : activeStarImages) {
        if (star)
            star->gameObject().SetActive(false);
    }
    // With three images, level 1 lights none, level 3 two and level 9 all three.
    const int stars = std::clamp(level - 1, 0, static_cast<int>(activeStarImages.size()));
    for (int i = 0; i < stars; ++i) {
        if (engine::Image* star = activeStarImages[static_cast<size_t>(i)])
            star->gameObject().SetActive(true);
    }
}

void MutantLevelBar::LateUpdate() {
    CineCameraController* controller = getCameraController();
    engine::Camera* camera = controller ? controller->CurrencyCamera() : nullptr;
    if (!camera)
        return;
    // The camera seldom turns: its look rotation is worked out again only when it does.
    const engine::Vec3 forward = camera->transform().forward();
    // The flag forces the first calculation, before any facing has been stored.
    if (!facingKnown || forward != facedForward) {
        facedForward = forward;
        facedRotation = engine::QuatLookRotation(forward);
        facingKnown = true;
    }
    // Set even when the camera is still, since a turning parent would carry the badge with it.
    transform().SetRotation(facedRotation);
}
