#include "game/combat/HitPointObject.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "engine/tween/Easing.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointController.h"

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
    SetBusy(true);
    if (ContentContainer) {
        // The label drifts upwards while it shows. Only the label moves its content.
        ContentContainer->localPosition = engine::Vec3(0.f);
        rising = true;
        riseFrame = engine::Clock::frameCount;
        riseElapsed = 0.0;
    }
    // Hidden once ShowDuration of game time has passed (a countdown, so that a shown label
    // costs no routine).
    hideAt = engine::Clock::time + ShowDuration;
    hiding = true;
}

void HitPointObject::SetBusy(bool busy) {
    isBusy = busy;
    if (HitPointController* controller = pool.Get())
        controller->LabelBusyChanged(poolIndex, busy);
}

void HitPointObject::Rise() {
    // The first frame counted is the one after the rise began in.
    if (engine::Clock::frameCount == riseFrame)
        return;
    riseElapsed += static_cast<double>(engine::Clock::deltaTime);
    float eased = 1.f;
    if (riseElapsed + kTimeEpsilon < ShowDuration) {
        eased = engine::Easing::Evaluate(engine::Ease::OutQuad,
                                         static_cast<float>(riseElapsed / ShowDuration));
    } else {
        rising = false;
    }
    ContentContainer->localPosition.y = RiseHeight * eased;
}

void HitPointObject::Update() {
    if (rising)
        Rise();
    if (!hiding || engine::Clock::time + kTimeEpsilon < hideAt)
        return;
    hiding = false;
    if (rising) {
        rising = false;  // it ends at its top, as the hidden label is left
        ContentContainer->localPosition.y = RiseHeight;
    }
    gameObject().SetActive(false);
    SetBusy(false);
}

}  // namespace HitPoints
