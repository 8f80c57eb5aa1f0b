/*
 * Swaps a RectTransform between its own portrait values and a landscape set as the screen turns.
 * The orientation is polled on enable and at each late update, but the rectangle is written only
 * when it differs from the one last applied.
 */
#include "engine/ui/LandscapeRect.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool ScreenIsLandscape() {
    const Camera* camera = Camera::main();
    // Without a main camera the screen counts as portrait.
    return camera && Canvas::IsLandscape(Vec2(camera->pixelWidth, camera->pixelHeight));
}

}  // namespace

void LandscapeRect::OnEnable() {
    Apply(ScreenIsLandscape());
}

void LandscapeRect::LateUpdate() {
    Apply(ScreenIsLandscape());
}

void LandscapeRect::Apply(bool landscape) {
    const Orientation wanted = landscape ? Orientation::Landscape : Orientation::Portrait;
    if (wanted == applied)
        return;
    auto* rect = gameObject().GetComponent<RectTransform>();
    // Leaves applied as it was, so the next call tries again.
    if (!rect)
        return;
    if (landscape) {
        portrait = Read(*rect);
        Write(*rect, {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta});
    } else if (applied == Orientation::Landscape) {
        // Not reached from Unknown, when no portrait values have been saved yet.
        Write(*rect, portrait);
    }
    applied = wanted;
}

LandscapeRect::Values LandscapeRect::Read(const RectTransform& rect) {
    return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
}

void LandscapeRect::Write(RectTransform& rect, const Values& values) {
    rect.anchorMin = values.anchorMin;
    rect.anchorMax = values.anchorMax;
    rect.pivot = values.pivot;
    rect.anchoredPosition = values.anchoredPosition;
    rect.sizeDelta = values.sizeDelta;
}

}  // namespace engine
