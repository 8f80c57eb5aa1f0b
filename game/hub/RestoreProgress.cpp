/*
 * Drives a progress bar with two separate tweens, the alpha of the canvas group and the fill of
 * the image; Play chains them so that the fade-out starts when the fill completes.
 */
#include "game/hub/RestoreProgress.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

void RestoreProgress::OnCreate() {
    Show(false);
}

void RestoreProgress::Play(float duration) {
    Show(true);
    Fill(duration, [this] { Show(false); });
}

void RestoreProgress::Show(bool show) {
    fadeTween.Kill();
    if (!canvasGroup)
        return;
    fadeTween = engine::Tweens::Fade(*canvasGroup, show ? 1.f : 0.f, FadeDuration)
                    .SetEase(engine::Ease::Flash);
}

void RestoreProgress::Fill(float duration, std::function<void()> callback) {
    // With no image to fill, the callback still runs at once, so that Play goes on to hide the
    // bar.
    if (!fillImage) {
        if (callback)
            callback();
        return;
    }
    engine::Tweens::Kill(fillImage);
    fillImage->fillAmount = 0.f;
    engine::Tweens::FillAmount(*fillImage, 1.f, duration)
        .SetEase(engine::Ease::Flash)
        .OnComplete(std::move(callback));
}
