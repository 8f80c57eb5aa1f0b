/*
 * Describes the settings panel, the store panel and the inventory screen to a ComponentRegistry,
 * tying text keys to the members they stand for. Each chain starts with a component type and its
 * type name, and the calls after it pair one key with one member pointer. The store's run-time
 * state has no keys, since the row and its panel fill it themselves. The compiler checks the
 * member pointers but not the text, so a key changed here has to change in the content that uses
 * it too.
 */
#include "game/ui/UiContent.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/GameStorage.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcesStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/ui/AnimationImage.h"
#include "game/ui/HeroUpgradePanel.h"
#include "game/ui/InventoryItemView.h"
#include "game/ui/InventoryList.h"
#include "game/ui/InventoryScreenAnimation.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/UpgradeViewPanel.h"

// A call in a chain belongs to the Register that opened it, up to the semicolon. A new content
// field therefore needs both a member in its class and a call in the chain of that class.
void RegisterUiContent(ComponentRegistry& r) {
    r.Register<SettingsPanel>("SettingsPanel")
        .Field("UIPanelType", &SettingsPanel::uiPanelType)
        .Field("playerStorageSO", &SettingsPanel::playerStorageSO)
        .Field("container", &SettingsPanel::container)
        .Field("canvasGroup", &SettingsPanel::canvasGroup)
        .Field("buttonOpen", &SettingsPanel::buttonOpen)
        .Field("buttonClose", &SettingsPanel::buttonClose)
        .Field("buttonMusic", &SettingsPanel::buttonMusic)
        .Field("buttonSound", &SettingsPanel::buttonSound)
        .Field("buttonVibration", &SettingsPanel::buttonVibration)
        .Field("buttonFullscreen", &SettingsPanel::buttonFullscreen)
        .Field("buttonVolumeDown", &SettingsPanel::buttonVolumeDown)
        .Field("buttonVolumeUp", &SettingsPanel::buttonVolumeUp)
        .Field("buttonQuit", &SettingsPanel::buttonQuit)
        .Field("musicText", &SettingsPanel::musicText)
        .Field("soundText", &SettingsPanel::soundText)
        .Field("vibrationText", &SettingsPanel::vibrationText)
        .Field("fullscreenText", &SettingsPanel::fullscreenText)
        .Field("volumeText", &SettingsPanel::volumeText)
        .Field("onString", &SettingsPanel::onString)
        .Field("offString", &SettingsPanel::offString)
        .Field("PauseDelay", &SettingsPanel::PauseDelay);
    // The key UIPanelType and the member uiPanelType differ in case, here as in SettingsPanel;
    // content goes by the spelling of the key.
    r.Register<HeroUpgradePanel>("HeroUpgradePanel")
        .Field("UIPanelType", &HeroUpgradePanel::uiPanelType)
        .Field("container", &HeroUpgradePanel::container)
        .Field("canvasGroup", &HeroUpgradePanel::canvasGroup)
        .Field("upgradeViewPanel", &HeroUpgradePanel::upgradeViewPanel)
        .Field("buttonClose", &HeroUpgradePanel::buttonClose);
    // upgradeItemPrefab goes through TemplateName because the member is a string that
    // CreateNewItem hands to Instantiate, not a pointer to an object. The order of propertyTypes
    // is the order of the rows on screen. upgradeItems has no key, as CreateNewItem fills it.
    r.Register<UpgradeViewPanel>("UpgradeViewPanel")
        .Field("gameStorageSO", &UpgradeViewPanel::gameStorageSO)
        .TemplateName("upgradeItemPrefab", &UpgradeViewPanel::upgradeItemPrefab)
        .Field("contentContainer", &UpgradeViewPanel::contentContainer)
        .Field("propertyTypes", &UpgradeViewPanel::propertyTypes)
        .Field("rowSpacing", &UpgradeViewPanel::rowSpacing);
    // currencyPropertySet and upgradeView have no keys because Show sets both each time the row is
    // dealt. The normal price colour has none either: OnCreate reads it from priceText.
    r.Register<UpgradeItem>("UpgradeItem")
        .Field("playerStorageSO", &UpgradeItem::playerStorageSO)
        .Field("canvasGroup", &UpgradeItem::canvasGroup)
        .Field("imageIcon", &UpgradeItem::imageIcon)
        .Field("titleText", &UpgradeItem::titleText)
        .Field("priceText", &UpgradeItem::priceText)
        .Field("priceIcon", &UpgradeItem::priceIcon)
        .Field("resourcesStorageSO", &UpgradeItem::resourcesStorageSO)
        .Field("valueText", &UpgradeItem::valueText)
        .Field("buttonBuy", &UpgradeItem::buttonBuy);

    // inventoryItems is a content field, unlike the store's list of rows, which is built from a
    // template at run time.
    r.Register<InventoryList>("InventoryList")
        .Field("playerStorageSO", &InventoryList::playerStorageSO)
        .Field("inventoryItems", &InventoryList::inventoryItems);
    r.Register<InventoryItemView>("InventoryItemView")
        .Field("resourcesStorageSO", &InventoryItemView::resourcesStorageSO)
        .Field("ResourceType", &InventoryItemView::ResourceType)
        .Field("iconImage", &InventoryItemView::iconImage)
        .Field("countText", &InventoryItemView::countText)
        .Field("RectTarget", &InventoryItemView::RectTarget)
        .Field("countFormat", &InventoryItemView::countFormat);
    // animationImagePrefab is registered as a template name, in the same way as the store's
    // upgradeItemPrefab.
    r.Register<InventoryScreenAnimation>("InventoryScreenAnimation")
        .Field("resourcesStorageSO", &InventoryScreenAnimation::resourcesStorageSO)
        .Field("inventoryList", &InventoryScreenAnimation::inventoryList)
        .Field("containerImages", &InventoryScreenAnimation::containerImages)
        .TemplateName("animationImagePrefab", &InventoryScreenAnimation::animationImagePrefab);
    r.Register<AnimationImage>("AnimationImage")
        .Field("rectTransform", &AnimationImage::rectTransform)
        .Field("image", &AnimationImage::image);
}
