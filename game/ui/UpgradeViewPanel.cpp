/*
 * Deals store rows from a pool that grows on demand and never shrinks here. Load frees all rows by
 * hiding them, then takes, places and shows one for each property type that has a set.
 */
#include "game/ui/UpgradeViewPanel.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/GameStorage.h"
#include "game/ui/UpgradeItem.h"

void UpgradeViewPanel::OnCreate() {
    // Three rows are made ahead; GetFreeItem adds more when a longer list needs them.
    for (int i = 0; i < 3; ++i)
        CreateNewItem();
}

void UpgradeViewPanel::Load() {
    for (UpgradeItem* item : upgradeItems)
        item->Hide();
    if (!gameStorageSO)
        return;
    const Balance& balance = gameStorageSO->GameParameters().Balance;
    int shown = 0;
    for (PropertyType type : propertyTypes) {
        const PropertySet* set = balance.GetPropertySet(type);
        if (!set) {
            // A row without its property set would show nothing sensible: leave it out.
            engine::Log::Warning(std::string("No property set for ") + ToString(type));
            continue;
        }
        UpgradeItem* item = GetFreeItem();
        // Counting only dealt rows leaves no gap for a skipped type: at a spacing of 240 the third
        // row sits at y = -480.
        if (auto* rect = item->gameObject().GetComponent<engine::RectTransform>())
            rect->anchoredPosition = engine::Vec2(0.f, -rowSpacing * static_cast<float>(shown));
        ++shown;
        item->Show(set, this);
    }
}

UpgradeItem* UpgradeViewPanel::GetFreeItem() {
    return engine::FirstFree(upgradeItems, [this] { return CreateNewItem(); });
}

UpgradeItem* UpgradeViewPanel::CreateNewItem() {
    engine::GameObject* made = scene().Instantiate(upgradeItemPrefab, contentContainer);
    UpgradeItem* item = made ? made->GetComponent<UpgradeItem>() : nullptr;
    if (!item)
        throw std::runtime_error("the row template \"" + upgradeItemPrefab +
                                 "\" has no UpgradeItem");
    // Hidden at once, so a new row counts as free until Show activates it.
    item->Hide();
    upgradeItems.push_back(item);
    return item;
}
