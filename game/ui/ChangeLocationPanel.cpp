/*
 * Plays the location change as one chain started by Show: fade in, long first stage of the bar, a
 * one-frame routine, short second stage, fade out, then a request for the game panel. Each step is
 * started by the end of the one before, so a missing part has to pass control on for the chain to
 * finish.
 */
#include "game/ui/ChangeLocationPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/UIController.h"

void ChangeLocationPanel::OnCreate() {
    Init();
}

void ChangeLocationPanel::OnDestroy() {
    if (canvasGroup)
        engine::Tweens::Kill(canvasGroup);
    if (loadingFill)
        engine::Tweens::Kill(loadingFill);
    UIController::Unregister(this);
}

void ChangeLocationPanel::Init() {
    UIController::Register(this);
}

void ChangeLocationPanel::Show() {
    if (panelContainer)
        panelContainer->gameObject().SetActive(true);
    if (canvasGroup) {
        engine::Tweens::Kill(canvasGroup);
        // Starts from transparent even if an earlier fade was stopped halfway.
        canvasGroup->alpha = 0.f;
        engine::Tweens::Fade(*canvasGroup, 1.f, 0.3f).SetEase(engine::Ease::Flash);
    }
    WaitHide();
}

void ChangeLocationPanel::Hide() {
    if (panelContainer)
        panelContainer->gameObject().SetActive(false);
}

void ChangeLocationPanel::WaitHide() {
    // With the defaults, the bar grows from 0 to 512 - 32 = 480 in 1 + 0.3 = 1.3 s.
    SetLoadingBar(0.f, fillFullWidth - 32.f, waitForHide + 0.3f,
                  [this] { StartRoutine(WaitLoadedLocation()); });
}

engine::Routine ChangeLocationPanel::WaitLoadedLocation() {
    // Lets the first stage's completion callback return before the second stage kills the tweens
    // on the same bar.
    co_await engine::NextFrame();
    SetLoadingBar(fillFullWidth - 32.f, fillFullWidth, 0.3f, [this] {
        auto finish = [] { UIController::RequestShowAlone(UIPanelType::Game); };
        if (!canvasGroup) {
            finish();
            return;
        }
        engine::Tweens::Kill(canvasGroup);
        engine::Tweens::Fade(*canvasGroup, 0.f, 0.3f)
            .SetEase(engine::Ease::Flash)
            .OnComplete(finish);
    });
}

void ChangeLocationPanel::SetLoadingBar(float from, float to, float duration,
                                        std::function<void()> callback) {
    // Without a bar the stage counts as done at once, so the panel still reaches its closing
    // request.
    if (!loadingFill) {
        if (callback)
            callback();
        return;
    }
    loadingFill->sizeDelta.x = from;
    engine::Tweens::Kill(loadingFill);
    engine::Tween bar = engine::Tweens::SizeDeltaX(*loadingFill, to, duration);
    if (callback)
        bar.OnComplete(std::move(callback));
}
