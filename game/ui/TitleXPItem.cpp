/*
 * Runs a badge through fade-in, hold and fade-out while two moves slide it sideways. Show
 * activates the object, and each stage starts the next from its end callback until the last one
 * frees the badge. The stages take 0.2 + 0.4 + 0.2 = 0.8 s, longer than the 0.7 s of movement.
 */
#include "game/ui/TitleXPItem.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/TextFormat.h"

void TitleXPItem::Show(int xpCount, std::function<void()> callback) {
    gameObject().SetActive(true);
    if (rectTransform)
        rectTransform->anchoredPosition = engine::Vec2(0.f, 0.f);
    if (xpText)
        xpText->text = FormatText(xpTextFormat, xpCount);
    if (canvasGroup)
        canvasGroup->alpha = 0.f;

    tweenShow.Kill();
    // The outer lambdas are mutable so that they can move the callback onwards; a const capture
    // would be copied.
    Stage(1.f, FadeInDuration, true, [this, callback = std::move(callback)]() mutable {
        Stage(1.f, HoldDuration, false, [this, callback = std::move(callback)]() mutable {
            Stage(0.f, FadeOutDuration, false, [this, callback = std::move(callback)] {
                // Freed first, so a callback that asks for a badge can already get this one.
                Reserve();
                if (callback)
                    callback();
            });
        });
    });

    if (rectTransform) {
        engine::Tweens::Kill(rectTransform);
        engine::RectTransform* rect = rectTransform;
        engine::Tweens::AnchorPosX(*rect, 100.f, 0.35f)
            .SetEase(engine::Ease::InExpo)
            .OnComplete([rect] {
                engine::Tweens::AnchorPosX(*rect, -135.f, 0.35f).SetEase(engine::Ease::InExpo);
            });
    }
}

// One stage of the fade, kept in tweenShow while it runs; `next` runs when it ends. Without a
// canvas group the stage is a plain wait of the same length.
void TitleXPItem::Stage(float alpha, float duration, bool flash, std::function<void()> next) {
    engine::Tween tween = canvasGroup ? engine::Tweens::Fade(*canvasGroup, alpha, duration)
                                      : engine::Tweens::Interval(duration).SetTarget(this);
    if (flash)
        tween.SetEase(engine::Ease::Flash);
    tweenShow = tween.OnComplete(std::move(next));
}

void TitleXPItem::Reserve() {
    gameObject().SetActive(false);
}

bool TitleXPItem::IsBusy() const {
    return gameObject().activeSelf();
}

// The stage callbacks capture this, so the chain must end with the badge.
void TitleXPItem::OnDestroy() {
    tweenShow.Kill();
}
