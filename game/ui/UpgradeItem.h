#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine
class PlayerStorage;
class PropertySet;
class UpgradeViewPanel;
class ResourcesStorage;

// One row of the store panel: a property's icon and title, the price of its next level ("max"
// at the top, "Free" at no cost), the gain of that level as a share of the whole range, and the
// buy button. A price the hero cannot pay is written in the warning colour; a press on it then
// shakes the price and sounds a refusal instead of buying.
class UpgradeItem : public engine::Component {
public:
    PlayerStorage* playerStorageSO = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* priceText = nullptr;
    // The coin or DNA beside the price (the resource catalogue's icon of what the level costs);
    // hidden at the top level.
    engine::Image* priceIcon = nullptr;
    ResourcesStorage* resourcesStorageSO = nullptr;
    engine::Text* valueText = nullptr;
    engine::Button* buttonBuy = nullptr;
    const PropertySet* currencyPropertySet = nullptr;
    UpgradeViewPanel* upgradeView = nullptr;

    void Show(const PropertySet* propertySet, UpgradeViewPanel* view);
    void Hide();
    void UpdateInfo();
    // Buys the next level: takes the price and raises the saved level, then re-deals the list.
    void OnClick();
    // A press on the switched-off buy button: the refusal when the price cannot be paid.
    void OnRefused();
    // Whether the next level is for sale but costs more than the hero holds.
    bool CannotPay() const;
    // A row is in use while its object is active.
    bool IsBusy() const;

protected:
    void OnCreate() override;

private:
    int32_t Level() const;

    // The price label's own colour from content, for a price that can be paid.
    engine::Color priceColor{1.f, 1.f, 1.f, 1.f};
};
