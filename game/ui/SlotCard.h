#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "game/ui/SlotPreset.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine
class BodiesStorage;
class InventoryList;
class InventoryScreenAnimation;
class ObjectRenderer;
class PlayerStorage;
class TutorialController;
class UpgradeMutantsPanel;

// The one card of the mutant panel. A closed training slot is sold on it for money; an opened
// slot with a recruited mutant shows the mutant's kind, level stars, preview body and DNA bar,
// and its button pays DNA towards the next level, in as many instalments as it takes. A price
// that cannot be paid (the slot's money, or no DNA at all for the mutant) is written in the
// warning colour, and a press on the switched-off button then shakes it and sounds a refusal.
class SlotCard : public engine::Component {
public:
    // The last level; a mutant there shows "MAX".
    static constexpr int MaxLevel = 4;
    // The DNA icons that fly from the counter to the card on a payment.
    static constexpr int FlightIcons = 5;
    static constexpr float HideSeconds = 0.2f;
    static constexpr float ShowSeconds = 0.3f;
    static constexpr float SliderSeconds = 0.3f;

    // Set in the scene.
    PlayerStorage* playerStorageSO = nullptr;
    // Looked up in the scene when not set.
    BodiesStorage* bodiesStorageSO = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* collectedText = nullptr;
    engine::Text* buttonInteractText = nullptr;
    engine::Slider* sliderProgress = nullptr;
    engine::Image* buttonIcon = nullptr;
    engine::Transform* containerMutant = nullptr;
    engine::Transform* containerAddSlot = nullptr;
    std::vector<engine::Image*> activeStarImages;
    engine::Image* handImage = nullptr;
    engine::Transform* imageDNATransform = nullptr;
    engine::Button* buttonInteract = nullptr;
    // Sprite names of the two button icons.
    std::string iconDNA;
    std::string iconMoney;

    engine::Tween tweenCanvasGroup;
    // The page on show; none before the first Config.
    const SlotPreset* currencySlot = nullptr;

    ObjectRenderer* objectRenderer = nullptr;
    UpgradeMutantsPanel* upgradeMutantsPanel = nullptr;
    TutorialController* tutorialController = nullptr;
    InventoryScreenAnimation* inventoryScreenAnimation = nullptr;

    // Raised after every press of the action button.
    engine::Event<> OnChangeCard;

    // The counter row, looked up in the service registry on every access.
    InventoryList* inventoryList() const;

    void Construct(ObjectRenderer* renderer, TutorialController* tutorial,
                   InventoryScreenAnimation* inventoryAnimation);
    void InjectFrom(engine::inject::Container& container) override;
    void Prepare(UpgradeMutantsPanel* panel) { upgradeMutantsPanel = panel; }

    // Shows a page: at once, or (withHide) after fading the card out over 0.2 s, then fading it
    // in over 0.3 s.
    void Config(const SlotPreset& slotPreset, bool withHide);
    // Shows no page (a training zone without slots): both faces hidden, nothing to press.
    void Clear();
    // The face the page asks for: the mutant's when it is a recruited kind, else the slot's.
    void Configed();
    void ShowSlotData();
    void ShowMutantData();
    // Lights level - 1 stars (level 1 none, level 4 three).
    void SetLevel(int level);
    // The action button's press: buys the slot or pays DNA to the mutant.
    void OnInteract();
    // A press on the switched-off action button: the refusal when the price cannot be paid.
    void OnRefused();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    BodiesStorage* Bodies();
    void BuySlot();
    void PayDNA();
    void PlayDNAFlight();
    void SetHand(bool shown);
    void SetInteractable(bool value);
    void SetButtonText(const std::string& text);
    // Writes `label` in the warning colour when `tooDear`, else in its own colour `normal`.
    void MarkPrice(engine::Text* label, bool tooDear, engine::Color normal);

    // The price shown on the page, when it cannot be paid: the slot's price on the button or
    // the mutant's "collected/price"; null when the page can be paid or sells nothing.
    engine::Text* RefusedPrice() const;
    // The labels' own colours from content.
    engine::Color buttonTextColor{1.f, 1.f, 1.f, 1.f};
    engine::Color collectedColor{1.f, 1.f, 1.f, 1.f};
};
