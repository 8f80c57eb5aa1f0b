/*
 * Draws the base zone's countdown by sliding a rectangle, and scales its canvas as the hero comes
 * and goes. Emptying is tweened, while the fill during the countdown is set directly on each
 * update. Earlier tweens on an object are killed before it is animated or placed, so no two
 * compete.
 */
#include "game/hub/BarEventZoneRectangle.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

using engine::Ease;
using engine::Tweens;

void BarEventZoneRectangle::OnDestroy() {
    if (canvasContainer)
        Tweens::Kill(canvasContainer);
}

void BarEventZoneRectangle::DropFill(float scale) {
    BarEventZone::DropFill(scale);
    if (canvasContainer) {
        Tweens::Kill(canvasContainer);
        Tweens::Scale(*canvasContainer, scale, 0.3f);
    }
    if (fillTransform) {
        Tweens::Kill(fillTransform);
        Tweens::AnchorPosY(*fillTransform, emptyYPosition, 0.3f).SetEase(Ease::Flash);
    }
}

void BarEventZoneRectangle::PlayPulsation() {
    if (!canvasContainer)
        return;
    Tweens::Kill(canvasContainer);
    engine::Transform* container = canvasContainer;
    // The swing between 1 and 1.2 has a fixed leg of 0.3; pulsationDuration has no effect here.
    Tweens::Scale(*container, 1.f, 0.2f).SetEase(Ease::Flash).OnComplete([container] {
        Tweens::Scale(*container, 1.2f, 0.3f)
            .SetEase(Ease::Flash)
            .SetLoops(-1, engine::LoopType::Yoyo);
    });
}

void BarEventZoneRectangle::ChangeFilling(float fillAmount) {
    if (!fillTransform)
        return;
    Tweens::Kill(fillTransform);
    // With emptyYPosition at -792, a fill of 0.25 gives -792 + 0.25 * 792 = -594, and a fill of 1
    // gives 0.
    float y = emptyYPosition + std::clamp(fillAmount, 0.f, 1.f) * (0.f - emptyYPosition);
    fillTransform->anchoredPosition = engine::Vec2(0.f, y);
}

void BarEventZoneRectangle::RevertFilling(std::function<void()> onCompleted) {
    if (!fillTransform)
        return;
    Tweens::Kill(fillTransform);
    Tweens::AnchorPosY(*fillTransform, emptyYPosition, 0.6f)
        .SetEase(Ease::Flash)
        .OnKill(std::move(onCompleted));
}
