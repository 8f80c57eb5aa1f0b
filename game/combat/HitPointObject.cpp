#include "game/combat/HitPointObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace HitPoints {

namespace {
// The tolerance of the game's timed waits.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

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
        // The label drifts upwards while it shows. Only the label moves its content.
        if (rise.IsActive())
            rise.Kill();
        ContentContainer->localPosition = engine::Vec3(0.f);
        rise = engine::Tweens::LocalMoveY(*ContentContainer, RiseHeight, ShowDuration)
                   .SetEase(engine::Ease::OutQuad);
    }
    // Hidden once ShowDuration of game time has passed (a countdown, so that a shown label
    // costs no routine).
    hideAt = engine::Clock::time + ShowDuration;
    hiding = true;
}

void HitPointObject::Update() {
    if (!hiding || engine::Clock::time + kTimeEpsilon < hideAt)
        return;
    hiding = false;
    gameObject().SetActive(false);
    isBusy = false;
}

}  // namespace HitPoints
