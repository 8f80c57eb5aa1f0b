/*
 * Answers a press that is turned down with a shake, a sound and a buzz, and supplies the colour
 * for prices out of reach. Both functions are static and keep no state, so a panel can call them
 * without owning anything.
 */
#include "game/ui/RefusalFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/GameStorage.h"
#include "game/presentation/SoundsStorage.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerStorage.h"

void RefusalFeedback::Play(engine::Text* price) {
    // Without a label or a rect only the shake is left out; the sound and the buzz still follow.
    if (price) {
        if (auto* rect = price->gameObject().GetComponent<engine::RectTransform>()) {
            engine::Tweens::Kill(rect, true);
            engine::Tweens::ShakeAnchorPos(*rect, ShakeSeconds, engine::Vec2(ShakeStrength, 0.f),
                                           18, 20.f, false, true,
                                           engine::ShakeRandomness::Harmonic);
        }
    }
    SoundsStorage::SomeSoundPlay(SoundType::Refused);
    VibrationController::Vibrate(15);
}

engine::Color RefusalFeedback::WarningColor(const PlayerStorage* storage, engine::Color fallback) {
    // A null storage is accepted as well and gives `fallback`.
    if (!storage || !storage->gameStorageSO)
        return fallback;
    const glm::vec4& c = storage->gameStorageSO->GameParameters().ColorWarrning;
    return engine::Color{c.x, c.y, c.z, c.w};
}
