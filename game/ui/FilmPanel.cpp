/*
 * Opens and closes the film bars by tweening their heights: Show drives them to 256 and Hide back
 * to 0, with the container active for as long as the bars move.
 */
#include "game/ui/FilmPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/UIController.h"

void FilmPanel::OnCreate() {
    Init();
}

void FilmPanel::OnDestroy() {
    UIController::Unregister(this);
}

void FilmPanel::Init() {
    UIController::Register(this);
}

void FilmPanel::Show() {
    if (panelContainer)
        panelContainer->gameObject().SetActive(true);
    SetBlackPanelsHeight(256.f, nullptr);
}

void FilmPanel::Hide() {
    SetBlackPanelsHeight(0.f, [this] {
        if (panelContainer)
            panelContainer->gameObject().SetActive(false);
    });
}

void FilmPanel::SetBlackPanelsHeight(float height, std::function<void()> callback) {
    for (engine::RectTransform* bar : blackFilmContainers) {
        if (!bar)
            continue;
        // Stops a slide the other way, so that two tweens don't pull one height apart.
        engine::Tweens::Kill(bar);
        engine::Tween tween =
            engine::Tweens::SizeDeltaY(*bar, height, 1.f).SetEase(engine::Ease::Flash);
        // Copied, not moved, as the next bar needs it too. Hide's callback can take the repeats,
        // since it only sets inactive again.
        if (callback)
            tween.OnComplete(callback);
    }
}
