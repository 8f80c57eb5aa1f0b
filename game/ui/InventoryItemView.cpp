/*
 * Shows one resource's icon and count, starting hidden until Config is called. Config runs the
 * number to its new value over 0.3 s through WriteCount, which keeps currencyCount equal to the
 * number on display.
 */
#include "game/ui/InventoryItemView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/Inventory.h"
#include "game/resources/ResourcesStorage.h"

void InventoryItemView::OnCreate() {
    gameObject().SetActive(false);
}

void InventoryItemView::WriteCount(int32_t value) {
    currencyCount = value;
    if (!countText)
        return;
    std::string text = countFormat;
    // A format of "x{0}" with 25 gives "x25"; a format without the placeholder is shown unchanged.
    const std::string::size_type at = text.find("{0}");
    if (at != std::string::npos)
        text.replace(at, 3, std::to_string(value));
    countText->text = std::move(text);
}

void InventoryItemView::Config(const InventoryItem& inventoryItem) {
    // While 10 runs to 25, currencyCount may be 14; another Config with 25 then lets the running
    // tween finish instead of restarting it.
    const bool underway = countTween.IsActive() && countTarget == inventoryItem.Count;
    if (inventoryItem.Count != currencyCount && !underway) {
        countTween.Kill();
        countTarget = inventoryItem.Count;
        countTween =
            engine::Tweens::To([this] { return currencyCount; },
                               [this](int value) { WriteCount(value); }, inventoryItem.Count, 0.3f)
                .SetTarget(this);
        if (countText) {
            engine::Transform& label = countText->transform();
            // Killing the earlier shake resets the scale to 1, so shakes do not build on a
            // distorted size.
            engine::Tweens::Kill(&label);
            engine::Tweens::ShakeScale(label, 0.3f, 0.15f, 10, 90.f, true,
                                       engine::ShakeRandomness::Full)
                .OnKill([&label] { label.SetLocalScale(engine::Vec3(1.f)); });
        }
    }
    if (iconImage && resourcesStorageSO) {
        if (const Resource* resource = resourcesStorageSO->Resources.GetResource(ResourceType))
            iconImage->sprite = resource->Icon;
    }
    gameObject().SetActive(true);
}

void InventoryItemView::Hide() {
    gameObject().SetActive(false);
}
