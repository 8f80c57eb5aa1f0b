/*
 * Drives one store row from a property set and the player's data. Show stores the set and the
 * owning panel, then UpdateInfo derives every label, colour and the button's state from the
 * current level and the amount held. A press on the button runs OnClick, which pays, raises the
 * level and has the panel deal its rows again. A refused press goes to OnRefused. The active flag
 * of the object doubles as the pool's in-use mark.
 */
#include "game/ui/UpgradeItem.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/PropertySet.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerStorage.h"
#include "game/progress/SaturatingMath.h"
#include "game/resources/ResourcesStorage.h"
#include "game/ui/RefusalFeedback.h"
#include "game/ui/TextFormat.h"
#include "game/ui/UpgradeViewPanel.h"

void UpgradeItem::OnCreate() {
    // Has to be read before the first UpdateInfo, which may overwrite the label's colour with the
    // warning colour.
    if (priceText)
        priceColor = priceText->color;
    if (!buttonBuy)
        return;
    buttonBuy->onClick.RemoveAllListeners();
    buttonBuy->onClick.AddListener([this] {
        OnClick();
        // OnClick already refreshes the row through the panel's Load; this call covers a row that
        // was shown without a panel.
        UpdateInfo();
        VibrationController::Vibrate(15);
    });
    buttonBuy->onRefused.RemoveAllListeners();
    buttonBuy->onRefused.AddListener([this] { OnRefused(); });
}

bool UpgradeItem::CannotPay() const {
    const PropertySet* set = currencyPropertySet;
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!set || !data)
        return false;
    const int32_t level = Level();
    // At the top level the first comparison fails, so a maxed property never counts as too dear.
    return set->GetValueByLevel(level) < set->GetMaxValue() &&
           data->Inventory.GetResourceCount(set->NeedResourceType) < set->GetPrice(level);
}

void UpgradeItem::OnRefused() {
    // The top level says "max" and needs no telling off.
    if (CannotPay())
        RefusalFeedback::Play(priceText);
}

bool UpgradeItem::IsBusy() const {
    return gameObject().activeSelf();
}

void UpgradeItem::Show(const PropertySet* propertySet, UpgradeViewPanel* view) {
    currencyPropertySet = propertySet;
    upgradeView = view;
    gameObject().SetActive(true);
    if (canvasGroup)
        canvasGroup->alpha = 1.f;
    UpdateInfo();
}

void UpgradeItem::Hide() {
    gameObject().SetActive(false);
    if (canvasGroup)
        canvasGroup->alpha = 0.f;
}

// Falls back to level 1 when there is no player data or no set.
int32_t UpgradeItem::Level() const {
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!data || !currencyPropertySet)
        return 1;
    return data->PlayerPropertiesValues.GetPropertyLevel(currencyPropertySet->PlayerPropertyType);
}

void UpgradeItem::UpdateInfo() {
    const PropertySet* set = currencyPropertySet;
    if (!set)
        return;
    if (imageIcon)
        imageIcon->sprite = set->PropertyIcon;
    if (titleText)
        titleText->text = set->Title;

    const int32_t level = Level();
    const int32_t price = set->GetPrice(level);
    const float value = set->GetValueByLevel(level);
    // A plain level + 1 would overflow at the largest int32_t, hence SaturatingAdd.
    const float next = set->GetValueByLevel(SaturatingAdd(level, 1));
    const float max = set->GetMaxValue();
    const float min = set->GetMinValue();

    if (priceIcon) {
        const Resource* resource =
            resourcesStorageSO ? resourcesStorageSO->Resources.GetResource(set->NeedResourceType)
                               : nullptr;
        if (resource)
            priceIcon->sprite = resource->Icon;
        // The icon shows only beside a number: "max", "Free" and an unknown resource all hide it.
        priceIcon->gameObject().SetActive(resource && value < max && price > 0);
    }
    if (priceText) {
        if (!(value < max))
            priceText->text = "max";
        else if (price <= 0)
            priceText->text = "Free";
        else
            priceText->text = std::to_string(price);
    }

    float a = 0.f;
    float b = 0.f;
    // Equal bounds would divide by zero; both shares then stay 0 and the gain reads +0%.
    if (min != max) {
        a = std::clamp((value - min) / (max - min), 0.f, 1.f);
        b = std::clamp((next - min) / (max - min), 0.f, 1.f);
    }

    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    const int32_t held = data ? data->Inventory.GetResourceCount(set->NeedResourceType) : 0;
    // A price of 0 or less passes with nothing held, so a free level can be bought with an empty
    // inventory.
    const bool canBuy = data && value < max && held >= price;
    if (buttonBuy)
        buttonBuy->interactable = canBuy;
    if (priceText) {
        const bool tooDear = value < max && held < price;
        priceText->color =
            tooDear ? RefusalFeedback::WarningColor(playerStorageSO, priceColor) : priceColor;
    }
    if (valueText) {
        valueText->gameObject().SetActive(canBuy);
        // With a range of 100 to 300, a value of 150 and a next value of 200, the shares are 0.25
        // and 0.5, giving "+25%". The cast drops the fraction, so a gain under one percent reads
        // "+0%".
        valueText->text = FormatText("+{0}%", static_cast<int32_t>((b - a) * 100.f));
    }
}

// Whether the price can be paid is settled beforehand, by UpdateInfo through the button's
// interactable flag. Level and price are read afresh here, not taken from the labels.
void UpgradeItem::OnClick() {
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    const PropertySet* set = currencyPropertySet;
    if (!data || !set)
        return;
    const int32_t level = Level();
    // A price below 0 is free as well: dropping a negative amount would add to the inventory.
    const int32_t price = std::max(0, set->GetPrice(level));
    data->Inventory.DropResource(set->NeedResourceType, price);
    data->PlayerPropertiesValues.UpgradeProperty(set->PlayerPropertyType, SaturatingAdd(level, 1));
    // The payment changes what the other rows can afford, so the whole list is dealt again, not
    // just this row.
    if (upgradeView)
        upgradeView->Load();
}
