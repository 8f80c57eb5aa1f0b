/*
 * Builds one page per training slot and shows the page at currencySlotIndex on a single shared
 * card. Load pairs opened slots with recruited mutants from the save and closed ones with
 * placeholders, and ChangeCard passes a pair to the card. The arrow buttons move the index, while
 * the card's OnChangeCard event redraws the same page. Pages point into the save and into
 * placeholders, so they hold only until the next Load. Construct supplies the zone and the
 * tutorial; without a zone there are no pages.
 */
#include "game/ui/UpgradeMutantsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/combat/TrainingSlot.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/UIController.h"
#include "game/presentation/SoundsStorage.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerStorage.h"
#include "game/tutorial/BuyNewSlotTutorialTarget.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/UpgradeMutantTutorialTarget.h"
#include "game/ui/SlotCard.h"

namespace {
// The dynamic_cast does the sorting by kind: a target of another type, or no target at all, comes
// out as null.
template <typename Step>
Step* CurrentStep(TutorialController* controller) {
    if (!controller || controller->IsTutorialCompleted())
        return nullptr;
    return dynamic_cast<Step*>(controller->GetTutorialTarget());
}
}  // namespace

BuyNewSlotTutorialTarget* UpgradeMutantsPanel::BuySlotStep(TutorialController* controller) {
    return CurrentStep<BuyNewSlotTutorialTarget>(controller);
}

UpgradeMutantTutorialTarget* UpgradeMutantsPanel::UpgradeStep(TutorialController* controller) {
    return CurrentStep<UpgradeMutantTutorialTarget>(controller);
}

// Both pointers are stored before the card receives the panel, so they are already set if the card
// reads them in Prepare.
void UpgradeMutantsPanel::Construct(TrainingZone* zone, TutorialController* tutorial) {
    trainingZone = zone;
    tutorialController = tutorial;
    if (slotCard)
        slotCard->Prepare(this);
}

void UpgradeMutantsPanel::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &UpgradeMutantsPanel::Construct);
}

void UpgradeMutantsPanel::OnCreate() {
    Init();
    PrepareButtons();
}

void UpgradeMutantsPanel::OnDestroy() {
    UIController::Unregister(this);
}

// Subscribing here and clearing in OnDisable keeps one subscription however often the panel is
// switched on and off.
void UpgradeMutantsPanel::OnEnable() {
    if (slotCard)
        subscriptions.Add(slotCard->OnChangeCard, [this] { OnChangeCard(); });
}

void UpgradeMutantsPanel::OnDisable() {
    subscriptions.Clear();
}

void UpgradeMutantsPanel::Init() {
    UIController::Register(this);
}

void UpgradeMutantsPanel::PrepareButtons() {
    if (buttonClose) {
        // Removing the old handlers first means a second run of PrepareButtons would not make one
        // press act twice.
        buttonClose->onClick.RemoveAllListeners();
        buttonClose->onClick.AddListener([] {
            VibrationController::Vibrate(15);
            SoundsStorage::SomeSoundPlay(SoundType::ButtonClick);
            // Closing asks UIController for the game panel instead of calling Hide directly.
            UIController::RequestShowAlone(UIPanelType::Game);
        });
    }
    if (buttonNextSlot) {
        buttonNextSlot->onClick.RemoveAllListeners();
        buttonNextSlot->onClick.AddListener([this] {
            VibrationController::Vibrate(15);
            SoundsStorage::SomeSoundPlay(SoundType::ButtonClick);
            ShowNextSlot();
        });
    }
    if (buttonPreviousSlot) {
        buttonPreviousSlot->onClick.RemoveAllListeners();
        buttonPreviousSlot->onClick.AddListener([this] {
            VibrationController::Vibrate(15);
            SoundsStorage::SomeSoundPlay(SoundType::ButtonClick);
            ShowPreviousSlot();
        });
    }
}

void UpgradeMutantsPanel::Show() {
    if (container)
        container->gameObject().SetActive(true);
    // Reset before Load, which otherwise keeps the index and would reopen the page last looked at.
    currencySlotIndex = 0;
    Load();
}

void UpgradeMutantsPanel::Hide() {
    if (container)
        container->gameObject().SetActive(false);
}

int UpgradeMutantsPanel::GetMutantPrice(MutantType type, int level) const {
    for (const MutantBalanceSet& set : mutantBalanceSets) {
        if (set.MutantType == type)
            return set.GetPrice(level);
    }
    return 0;
}

// Each placeholder has its own heap allocation, so references handed out earlier stay valid when
// the vector grows.
MutantData& UpgradeMutantsPanel::NewPlaceholder() {
    placeholders.push_back(std::make_unique<MutantData>(MutantType::None, 0));
    return *placeholders.back();
}

// Works only as a step of Load: a record counts as taken once its page is in slotPresets, so each
// result must be pushed before the next call. With records A (not recruited), B and C, three
// opened slots get B, C and a placeholder.
MutantData& UpgradeMutantsPanel::GetFreeMutantData() {
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (data) {
        for (const auto& record : data->MutantsData.MutantDatas()) {
            // A kind never recruited (an enemy met in battle) would show the slot face just as
            // a placeholder does, yet it would keep every later recruit off the pages.
            if (!record->Avialable)
                continue;
            bool held = false;
            // Compares addresses, not kinds, so two records of the same kind can each have a page.
            for (const SlotPreset& preset : slotPresets)
                held = held || preset.Mutant == record.get();
            if (!held)
                return *record;
        }
    }
    return NewPlaceholder();
}

void UpgradeMutantsPanel::Load() {
    // The pages go first because some of them point at the placeholders freed on the next line.
    slotPresets.clear();
    placeholders.clear();
    if (trainingZone) {
        for (TrainingSlot* slot : trainingZone->Slots()) {
            if (!slot)
                continue;
            // A closed slot takes a placeholder without searching the save, which leaves the
            // recruits for the opened slots after it.
            MutantData& mutant = slot->IsOpened() ? GetFreeMutantData() : NewPlaceholder();
            slotPresets.push_back(SlotPreset{slot, &mutant});
        }
    }
    if (!slotCard)
        return;
    // With no page to show, ChangeCard is not reached, so the card and the tutorial hand are
    // cleared here.
    if (slotPresets.empty()) {
        slotCard->Clear();
        if (rightHandImage)
            rightHandImage->SetEnabled(false);
        return;
    }
    // The index survives a reload while it still fits; an index of 3 with only 2 pages left goes
    // back to 0.
    if (currencySlotIndex < 0 || currencySlotIndex >= static_cast<int>(slotPresets.size()))
        currencySlotIndex = 0;
    ChangeCard(slotPresets[static_cast<size_t>(currencySlotIndex)], true);
}

void UpgradeMutantsPanel::ChangeCard(const SlotPreset& preset, bool withHide) {
    if (slotCard)
        slotCard->Config(preset, withHide);
    if (rightHandImage) {
        // The hand points at buying, so it needs both a slot with a price other than 0 and the
        // tutorial standing at its slot-buying step.
        const bool priced = preset.TrainingSlot && preset.TrainingSlot->Price != 0;
        rightHandImage->SetEnabled(priced && BuySlotStep(tutorialController) != nullptr);
    }
}

// Shows the existing pair again without rebuilding the pages. The range check also covers an empty
// list, where no index is valid.
void UpgradeMutantsPanel::OnChangeCard() {
    if (currencySlotIndex < 0 || currencySlotIndex >= static_cast<int>(slotPresets.size()))
        return;
    ChangeCard(slotPresets[static_cast<size_t>(currencySlotIndex)], false);
}

void UpgradeMutantsPanel::ShowNextSlot() {
    if (slotPresets.empty())
        return;
    // With 3 pages, index 2 becomes 3 and wraps to 0.
    ++currencySlotIndex;
    if (currencySlotIndex >= static_cast<int>(slotPresets.size()))
        currencySlotIndex = 0;
    ChangeCard(slotPresets[static_cast<size_t>(currencySlotIndex)], true);
}

void UpgradeMutantsPanel::ShowPreviousSlot() {
    if (slotPresets.empty())
        return;
    // With 3 pages, index 0 becomes -1 and wraps to 2.
    --currencySlotIndex;
    if (currencySlotIndex < 0)
        currencySlotIndex = static_cast<int>(slotPresets.size()) - 1;
    ChangeCard(slotPresets[static_cast<size_t>(currencySlotIndex)], true);
}
