#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class PlayerStorage;
class PropertySet;
class UpgradeViewPanel;

// One row of the store panel: a property's icon and title, the price of its next level ("max"
// at the top, "Free" at no cost), the gain of that level as a share of the whole range, and the
// buy button.
class UpgradeItem : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* valueText = nullptr;
    engine::Button* buttonBuy = nullptr;
    const PropertySet* currencyPropertySet = nullptr;
    UpgradeViewPanel* upgradeView = nullptr;

    void Show(const PropertySet* propertySet, UpgradeViewPanel* view);
    void Hide();
    void UpdateInfo();
    // Buys the next level: takes the price and raises the saved level, then re-deals the list.
    void OnClick();
    // A row is in use while its object is active.
    bool IsBusy() const;

protected:
    void OnCreate() override;

private:
    int32_t Level() const;
};
