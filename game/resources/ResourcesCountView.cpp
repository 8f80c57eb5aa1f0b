/*
 * Writes the count at once and lets the opacity follow, so 3 of 12 reads "3/12" while still fading
 * in.
 */
#include "game/resources/ResourcesCountView.h"

#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

void ResourcesCountView::Set(int count, int maxCount) {
    if (countText)
        countText->text = std::to_string(count) + "/" + std::to_string(maxCount);
    // Two running fades would compete over the opacity.
    fadeTween.Kill();
    if (canvasGroup) {
        fadeTween = engine::Tweens::Fade(*canvasGroup, count > 0 ? 1.f : 0.f, FadeDuration)
                        .SetEase(engine::Ease::Flash);
    }
}
