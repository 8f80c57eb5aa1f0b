/*
 * Stores each new fade in the caller's handle, which is what lets the next call stop it midway,
 * whichever way it runs.
 */
#include "game/ui/PanelFade.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

void FadePanel(engine::Tween& running, engine::CanvasGroup* group, bool show,
               std::function<void()> callback) {
    running.Kill();
    if (!group) {
        if (callback) callback();
        return;
    }
    running = engine::Tweens::Fade(*group, show ? 1.f : 0.f, 0.3f).SetEase(engine::Ease::Flash);
    if (callback) running.OnComplete(std::move(callback));
}
