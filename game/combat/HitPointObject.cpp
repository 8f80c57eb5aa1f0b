#include "game/combat/HitPointObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace HitPoints {

void HitPointObject::Play(int count, std::string_view icon) {
    if (textMesh)
        textMesh->text = count > 0 ? "+" + std::to_string(count) : std::to_string(count);
    Show(icon);
}

void HitPointObject::Play(std::string_view text, std::string_view icon) {
    if (textMesh)
        textMesh->text.assign(text);
    Show(icon);
}

void HitPointObject::Show(std::string_view icon) {
    if (iconHit) {
        iconHit->sprite.assign(icon);
        iconHit->SetEnabled(!icon.empty());
    }
    isBusy = true;
    if (ContentContainer) {
        // The label drifts upwards while it shows.
        engine::Tweens::Kill(ContentContainer);
        ContentContainer->localPosition = engine::Vec3(0.f);
        engine::Tweens::LocalMoveY(*ContentContainer, RiseHeight, ShowDuration)
            .SetEase(engine::Ease::OutQuad);
    }
    StartRoutine(HideLater());
}

engine::Routine HitPointObject::HideLater() {
    co_await engine::Wait(ShowDuration);
    gameObject().SetActive(false);
    isBusy = false;
}

}  // namespace HitPoints
