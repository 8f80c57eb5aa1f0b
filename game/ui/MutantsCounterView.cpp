/*
 * Writes the recruited count against the open slots and starts two 0.3 s tweens, one for the text
 * colour and one for the group's opacity. Missing player data counts as zero recruits.
 */
#include "game/ui/MutantsCounterView.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/TextFormat.h"

void MutantsCounterView::Set(int slotsCount) {
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    int recruited = data ? data->MutantsData.Count() : 0;
    if (mutantsCounterText) {
        mutantsCounterText->text = FormatText("{0}/{1}", recruited, slotsCount);
        // Ends the colour tween of an earlier call, which would otherwise compete with the new
        // one.
        engine::Tweens::Kill(mutantsCounterText);
        // 3/3 turns red and 2/3 white; 0/0 also counts as equal, but fades out.
        engine::Color target = recruited == slotsCount ? engine::Color{1.f, 0.f, 0.f, 1.f}
                                                       : engine::Color{1.f, 1.f, 1.f, 1.f};
        engine::Tweens::Color(*mutantsCounterText, target, 0.3f).SetEase(engine::Ease::Flash);
    }
    tweenAlpha.Kill();
    if (canvasGroup)
        tweenAlpha = engine::Tweens::Fade(*canvasGroup, slotsCount != 0 ? 1.f : 0.f, 0.3f)
                         .SetEase(engine::Ease::Flash);
}

void MutantsCounterView::OnDestroy() {
    tweenAlpha.Kill();
}
