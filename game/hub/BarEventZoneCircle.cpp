/*
 * Draws a zone's fill on two targets: the canvas scale, for arrival and pulsing, and the image's
 * fill amount. Each drawing method kills the tweens running on a target before changing it, so the
 * latest call decides what is seen.
 */
#include "game/hub/BarEventZoneCircle.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

using engine::Ease;
using engine::Tweens;

void BarEventZoneCircle::OnDestroy() {
    if (canvasContainer)
        Tweens::Kill(canvasContainer);
}

float BarEventZoneCircle::RestScale() {
    // Read once, before a tween here changes the scale; a later reading would compound the
    // factors. A canvas at 0.01 with factor 1.3 goes to 0.013 every time.
    if (restScale <= 0.f && canvasContainer)
        restScale = canvasContainer->localScale().x > 0.f ? canvasContainer->localScale().x : 1.f;
    return restScale > 0.f ? restScale : 1.f;
}

void BarEventZoneCircle::DropFill(float scale) {
    BarEventZone::DropFill(scale);
    if (canvasContainer) {
        const float rest = RestScale();
        Tweens::Kill(canvasContainer);
        Tweens::Scale(*canvasContainer, rest * scale, 0.3f);
    }
    if (fillImage) {
        Tweens::Kill(fillImage);
        Tweens::FillAmount(*fillImage, 0.f, 0.3f).SetEase(Ease::Flash);
    }
}

void BarEventZoneCircle::PlayPulsation() {
    if (!canvasContainer)
        return;
    const float rest = RestScale();
    Tweens::Kill(canvasContainer);
    engine::Transform* container = canvasContainer;
    float leg = pulsationDuration;
    Tweens::Scale(*container, rest, 0.2f).SetEase(Ease::Flash).OnComplete([container, leg, rest] {
        // Starting once the container is back at rest makes the endless yoyo swing between rest
        // and 1.2 times rest, until a kill on the container ends it.
        Tweens::Scale(*container, rest * 1.2f, leg)
            .SetEase(Ease::Flash)
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void BarEventZoneCircle::ChangeFilling(float fillAmount) {
    if (!fillImage)
        return;
    // A running fade to empty would overwrite the fill drawn while the hero stands.
    Tweens::Kill(fillImage);
    fillImage->fillAmount = fillAmount;
}

void BarEventZoneCircle::RevertFilling(std::function<void()> onCompleted) {
    if (!fillImage)
        return;
    Tweens::Kill(fillImage);
    Tweens::FillAmount(*fillImage, 0.f, 0.6f).SetEase(Ease::Flash).OnKill(std::move(onCompleted));
}
