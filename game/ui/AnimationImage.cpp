/*
 * Flies an icon across the interface and hides it on arrival. The world-space Release converts its
 * two ends to canvas points and hands them to the canvas-space one, which activates the object,
 * starts the flight on the outer rectangle and shakes the picture inside it. When the flight
 * completes, Reserve ends the shake and deactivates the object, which is also what marks it as
 * free.
 */
#include "game/ui/AnimationImage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/InventoryItemView.h"
#include "game/ui/UiSpace.h"

engine::RectTransform* AnimationImage::Picture() const {
    // The picture shakes on its own rectangle; on the moving one it would stop the flight.
    engine::RectTransform* picture =
        image ? image->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // Yields none when the image sits on the moving rectangle itself; the callers then skip the
    // shake and the reset.
    return picture == rectTransform ? nullptr : picture;
}

void AnimationImage::OnCreate() {
    // The rest position is taken once, before any shake can have displaced the picture.
    if (engine::RectTransform* picture = Picture())
        pictureRest = picture->anchoredPosition;
}

bool AnimationImage::IsBusy() const {
    return gameObject().activeSelf();
}

void AnimationImage::Release(const std::string& icon, engine::Vec3 worldPosition,
                             InventoryItemView* view) {
    if (!rectTransform)
        return;
    // Without a main camera the flight starts at the canvas origin; without a target rectangle it
    // ends where it began, yet still runs its full time.
    engine::Vec2 from(0.f);
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vec3 screen = camera->WorldToScreenPoint(worldPosition);
        from = UiSpace::ScreenToCanvas(*rectTransform, engine::Vec2(screen.x, screen.y));
    }
    engine::Vec2 to = from;
    if (view && view->RectTarget) {
        if (auto* target = view->RectTarget->gameObject().GetComponent<engine::RectTransform>())
            to = UiSpace::CenterInCanvas(*target);
    }
    Release(icon, from, to);
}

void AnimationImage::Release(const std::string& icon, engine::Vec2 from, engine::Vec2 to) {
    gameObject().SetActive(true);
    if (image)
        image->sprite = icon;
    if (!rectTransform)
        return;
    rectTransform->anchoredPosition = UiSpace::AnchoredPositionFor(*rectTransform, from);

    // An icon released again in mid-flight drops its old flight first, so two tweens never pull at
    // the same rectangle.
    engine::Tweens::Kill(rectTransform);
    engine::Tweens::AnchorPos(*rectTransform, UiSpace::AnchoredPositionFor(*rectTransform, to),
                              FlightSeconds)
        .SetEase(engine::Ease::Flash)
        .OnComplete([this] { Reserve(); });

    if (engine::RectTransform* picture = Picture()) {
        engine::Tweens::Kill(picture);
        // The shake loops without end, so it has to be killed explicitly, as Reserve does.
        engine::Tweens::ShakeAnchorPos(*picture, 0.5f, 100.f, 5, 90.f, false, true,
                                       engine::ShakeRandomness::Full)
            .SetEase(engine::Ease::InBounce)
            .SetLoops(-1);
    }
}

void AnimationImage::Reserve() {
    if (engine::RectTransform* picture = Picture()) {
        engine::Tweens::Kill(picture);
        // A shake stopped midway leaves the picture off its place; the next flight starts clean.
        picture->anchoredPosition = pictureRest;
    }
    gameObject().SetActive(false);
}
