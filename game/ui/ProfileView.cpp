/*
 * Keeps the hero's level and experience bar in step with the record and shows a badge for each
 * gain. HeroData::ChangedXP leads to OnChangedXP, which puts up a pooled badge in a free row and
 * leaves the bar alone until the badge calls back into UpdateInfo. The subscription lasts from
 * enable to disable. UpdateInfo reads the current record, not the added amount, so overlapping
 * badges cannot count a gain twice.
 */
#include "game/ui/ProfileView.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frame/GameStorage.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/TextFormat.h"
#include "game/ui/TitleXPItem.h"

void ProfileView::OnCreate() {
    for (int i = 0; i < InitialItems; ++i)
        CreateItem();
}

void ProfileView::OnEnable() {
    subscriptions.Add(HeroData::ChangedXP, [this](int32_t added) { OnChangedXP(added); });
    // Zero means no gain: it brings the view up to date with changes made while it was disabled,
    // without a badge.
    OnChangedXP(0);
}

void ProfileView::OnDisable() {
    subscriptions.Clear();
}

void ProfileView::OnChangedXP(int32_t added) {
    if (added <= 0) {
        UpdateInfo();
        return;
    }
    TitleXPItem* item = GetTitleXPItem();
    // With no badge there is no callback to wait for, so the bar is updated at once.
    if (!item) {
        UpdateInfo();
        return;
    }
    item->Show(added, [this] { UpdateInfo(); });
    PlaceInFreeRow(*item);
}

void ProfileView::PlaceInFreeRow(TitleXPItem& item) {
    if (!item.rectTransform)
        return;
    const float height = item.rectTransform->sizeDelta.y;
    // The height is a divisor below; the negated test turns away NaN as well as zero and negative
    // values.
    if (!(height > 0.f))
        return;
    // Rows are a badge's height apart, downwards from the container; every badge that is up
    // keeps the row it was given, so the badge takes the first row none of them holds.
    uint64_t taken = 0;
    for (const TitleXPItem* other : titleXPItems) {
        if (!other || other == &item || !other->IsBusy() || !other->rectTransform)
            continue;
        // Rows go down, so y is negated: with a height of 40, y = -80 is row 2. Rounding absorbs
        // small float errors, and the range check keeps the shift within the 64 bits of the mask.
        const long row = std::lround(-other->rectTransform->anchoredPosition.y / height);
        if (row >= 0 && row < 64)
            taken |= uint64_t{1} << row;
    }
    // Counts the run of ones from the lowest bit: rows 0, 1 and 3 taken give binary 1011, a run of
    // two, so the badge gets row 2. An empty mask gives row 0.
    const int row = std::countr_one(taken);
    item.rectTransform->anchoredPosition.y = -static_cast<float>(row) * height;
}

TitleXPItem* ProfileView::GetTitleXPItem() {
    return engine::FirstFree(titleXPItems, [this] { return CreateItem(); });
}

TitleXPItem* ProfileView::CreateItem() {
    engine::GameObject* built = scene().Instantiate(titleXPItemPrefab, titleXPContainer);
    TitleXPItem* item = built ? built->GetComponent<TitleXPItem>() : nullptr;
    if (!item)
        return nullptr;
    item->Reserve();
    titleXPItems.push_back(item);
    return item;
}

void ProfileView::WriteXPCounter() {
    // The numbers come from the slider and not from the record, so the text runs along with the
    // bar; the casts drop the fraction of values in mid-tween.
    if (xpCounterText && sliderProgress)
        xpCounterText->text = FormatText("{0}/{1}", static_cast<long long>(sliderProgress->value()),
                                         static_cast<long long>(sliderProgress->maxValue()));
}

void ProfileView::UpdateInfo() {
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!data)
        return;  // nothing to show before the record is loaded
    if (sliderProgress) {
        // The maximum is set before the counter is written, so its second number is already the
        // new one.
        if (gameStorageSO)
            sliderProgress->SetMaxValue(
                static_cast<float>(gameStorageSO->GameParameters().Balance.GetNeedXP()));
        // Stops an earlier tween on this slider, which would otherwise keep writing its own value
        // against the new one.
        engine::Tweens::Kill(sliderProgress);
        // Written now as well: a tween that does not move the value never steps.
        WriteXPCounter();
        engine::Tweens::Value(*sliderProgress, static_cast<float>(data->HeroData.XP), 0.3f)
            .OnUpdate([this] { WriteXPCounter(); });
    }
    if (levelText)
        levelText->text = FormatText(levelTextFormat, data->HeroData.Level);
    if (mainContainer) {
        // The callbacks capture this pointer by value and so do not reach through the view.
        engine::Transform* shaken = mainContainer;
        engine::Tweens::Kill(shaken);
        engine::Tweens::ShakeScale(*shaken, 0.4f, 0.05f, 10, 90.f, true,
                                   engine::ShakeRandomness::Full)
            .OnComplete([shaken] {
                // The shake is followed by a return to scale 1 and an exact write of 1 on all
                // axes, so leftovers of an interrupted shake do not add up over repeated gains.
                engine::Tweens::Scale(*shaken, 1.f, 0.3f).OnComplete([shaken] {
                    shaken->SetLocalScale(engine::Vec3(1.f));
                });
            });
    }
}
