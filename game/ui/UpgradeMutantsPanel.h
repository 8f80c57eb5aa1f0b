#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/frame/IInterfacePanel.h"
#include "game/frame/MutantType.h"
#include "game/ui/MutantBalanceSet.h"
#include "game/ui/SlotPreset.h"

namespace engine {
class Button;
class Image;
class Transform;
}  // namespace engine
class BuyNewSlotTutorialTarget;
class MutantData;
class PlayerStorage;
class SlotCard;
class TrainingZone;
class TutorialController;
class UpgradeMutantTutorialTarget;

// The mutant panel: pages through the training zone's slots one card at a time, selling closed
// slots for money and taking DNA for the mutants that train in opened ones.
class UpgradeMutantsPanel : public engine::Component, public IInterfacePanel {
public:
    // Set in the scene.
    PlayerStorage* playerStorageSO = nullptr;
    UIPanelType uiPanelType = UIPanelType::UpgradeMutants;
    engine::Transform* container = nullptr;
    std::vector<MutantBalanceSet> mutantBalanceSets;
    // Rebuilt on every show.
    std::vector<SlotPreset> slotPresets;
    SlotCard* slotCard = nullptr;
    engine::Button* buttonNextSlot = nullptr;
    engine::Button* buttonPreviousSlot = nullptr;
    engine::Button* buttonClose = nullptr;
    engine::Image* rightHandImage = nullptr;
    // Injected.
    TrainingZone* trainingZone = nullptr;
    TutorialController* tutorialController = nullptr;
    int currencySlotIndex = 0;

    void Construct(TrainingZone* zone, TutorialController* tutorial);
    void InjectFrom(engine::inject::Container& container) override;

    UIPanelType GetUIPanelType() const override { return uiPanelType; }
    void Init() override;
    // Opens on the first slot with the pages built from the save and the training zone.
    void Show() override;
    void Hide() override;

    // The DNA price of a kind's next level by the first balance set of that kind; 0 without
    // one.
    int GetMutantPrice(MutantType type, int level) const;
    // One page per training slot, in the zone's order; then the page at currencySlotIndex.
    void Load();
    // The first recruited save record not yet on a page; a placeholder (kind None, level 0)
    // when there is none.
    MutantData& GetFreeMutantData();
    void ChangeCard(const SlotPreset& preset, bool withHide);
    // The card's report of a press: the page on show again, without fading.
    void OnChangeCard();
    // Pages forward or back, wrapping round.
    void ShowNextSlot();
    void ShowPreviousSlot();

    // The current tutorial step when the tutorial is not completed and the step is of that
    // kind; none otherwise (also without a controller).
    static BuyNewSlotTutorialTarget* BuySlotStep(TutorialController* controller);
    static UpgradeMutantTutorialTarget* UpgradeStep(TutorialController* controller);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PrepareButtons();
    MutantData& NewPlaceholder();

    // The placeholders of the pages on show, owned here since no save holds them.
    std::vector<std::unique_ptr<MutantData>> placeholders;
    engine::Subscriptions subscriptions;
};
