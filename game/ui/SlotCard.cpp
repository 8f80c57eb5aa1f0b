/*
 * Shows one training slot page at a time and carries out its purchase. Config remembers the page,
 * and Configed picks the slot face or the mutant face, which reads prices and the player's
 * resources afresh and sets the button, colours and preview. A press goes through OnInteract to
 * BuySlot or PayDNA, which change the player's data first and then call Config again to redraw. A
 * press on the switched-off button goes to OnRefused instead. Injected services, scene references
 * and the panel given to Prepare may be null, and each use is guarded.
 */
#include "game/ui/SlotCard.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/BodiesStorage.h"
#include "game/combat/BodyRenderer.h"
#include "game/combat/DummyBody.h"
#include "game/combat/TrainingSlot.h"
#include "game/frame/EnumNames.h"
#include "game/frame/Installer.h"
#include "game/hub/RoomPart.h"
#include "game/presentation/VibrationController.h"
#include "game/progress/PlayerStorage.h"
#include "game/progress/RoomPartData.h"
#include "game/tutorial/BuyNewSlotTutorialTarget.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/UpgradeMutantTutorialTarget.h"
#include "game/ui/InventoryItemView.h"
#include "game/ui/InventoryList.h"
#include "game/ui/InventoryScreenAnimation.h"
#include "game/ui/ObjectRenderer.h"
#include "game/ui/RefusalFeedback.h"
#include "game/ui/UiSpace.h"
#include "game/ui/UpgradeMutantsPanel.h"

namespace {
// Where the preview camera stands relative to the body.
const engine::Vec3 kPreviewCamera(0.f, 1.75f, -2.5f);
}  // namespace

InventoryList* SlotCard::inventoryList() const {
    return Installer::Get<InventoryList>();
}

// A found storage is cached. A failed search leaves the pointer null and is repeated on the next
// call, so callers test the result.
BodiesStorage* SlotCard::Bodies() {
    // The storage stands later in the scene than the interface, out of reach of the content's
    // references when the panel is built.
    if (!bodiesStorageSO)
        bodiesStorageSO = scene().FindObjectOfType<BodiesStorage>(true);
    return bodiesStorageSO;
}

void SlotCard::Construct(ObjectRenderer* renderer, TutorialController* tutorial,
                         InventoryScreenAnimation* inventoryAnimation) {
    objectRenderer = renderer;
    tutorialController = tutorial;
    inventoryScreenAnimation = inventoryAnimation;
}

void SlotCard::InjectFrom(engine::inject::Container& container) {
    container.Call(this, &SlotCard::Construct);
}

void SlotCard::OnCreate() {
    // The labels' own colours have to be read before the first page is shown, because MarkPrice
    // overwrites them and a warning colour could be saved as the normal one.
    if (buttonInteractText)
        buttonTextColor = buttonInteractText->color;
    if (collectedText)
        collectedColor = collectedText->color;
    if (!buttonInteract)
        return;
    buttonInteract->onClick.RemoveAllListeners();
    buttonInteract->onClick.AddListener([this] { OnInteract(); });
    buttonInteract->onRefused.RemoveAllListeners();
    buttonInteract->onRefused.AddListener([this] { OnRefused(); });
}

void SlotCard::OnEnable() {
    // Starts invisible, so a first Config with a fade has nothing old to show while it fades out.
    if (canvasGroup)
        canvasGroup->alpha = 0.f;
}

void SlotCard::OnDestroy() {
    // The running tweens and their callbacks use this card and its parts, so they are stopped
    // before it goes.
    tweenCanvasGroup.Kill();
    if (sliderProgress)
        engine::Tweens::Kill(sliderProgress);
}

void SlotCard::Config(const SlotPreset& slotPreset, bool withHide) {
    // Only the address is kept: the preset must stay alive and in place for as long as its page is
    // shown.
    currencySlot = &slotPreset;
    // The hand goes at once, even when the rest of the card fades; the new face switches it on
    // again if its tutorial step asks for it.
    SetHand(false);
    if (!withHide || !canvasGroup) {
        Configed();
        return;
    }
    // The fade-out is kept too, so that a page turned during it replaces it.
    tweenCanvasGroup.Kill();
    // The face is swapped at the end of the fade-out, while the card is invisible, and Configed
    // reads `currencySlot` at that moment. The fade-in takes over the same handle, so Clear and
    // OnDestroy stop whichever of the two is running.
    tweenCanvasGroup = engine::Tweens::Fade(*canvasGroup, 0.f, HideSeconds).OnComplete([this] {
        Configed();
        tweenCanvasGroup =
            engine::Tweens::Fade(*canvasGroup, 1.f, ShowSeconds).SetEase(engine::Ease::Flash);
    });
}

void SlotCard::Clear() {
    // Stopped first, since a fade-out left to finish would start a fade-in on the emptied card.
    tweenCanvasGroup.Kill();
    currencySlot = nullptr;
    SetHand(false);
    if (containerMutant)
        containerMutant->gameObject().SetActive(false);
    if (containerAddSlot)
        containerAddSlot->gameObject().SetActive(false);
    SetInteractable(false);
    SetButtonText("");
    if (objectRenderer)
        objectRenderer->SetObjectRenderer(kPreviewCamera, nullptr);
    // Makes the card opaque again after a fade cut short or the zero alpha set by OnEnable.
    if (canvasGroup)
        canvasGroup->alpha = 1.f;
}

void SlotCard::Configed() {
    if (!currencySlot)
        return;
    // All three conditions are needed for the mutant face; a null mutant, kind None or one not yet
    // available falls back to the slot face.
    const MutantData* mutant = currencySlot->Mutant;
    if (mutant && mutant->MutantType != MutantType::None && mutant->Avialable)
        ShowMutantData();
    else
        ShowSlotData();
}

void SlotCard::ShowSlotData() {
    if (containerMutant)
        containerMutant->gameObject().SetActive(false);
    if (containerAddSlot)
        containerAddSlot->gameObject().SetActive(true);
    const TrainingSlot* slot = currencySlot ? currencySlot->TrainingSlot : nullptr;
    const int32_t price = slot ? slot->Price : 0;
    // The hand points only at a free slot, and only while the tutorial has its slot-buying step.
    SetHand(price == 0 && UpgradeMutantsPanel::BuySlotStep(tutorialController));

    if (objectRenderer)
        objectRenderer->SetObjectRenderer(kPreviewCamera, Bodies() ? Bodies()->DummyBody : nullptr);

    const bool opened = slot && slot->IsOpened();
    const PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    const int32_t money = data ? data->Inventory.GetResourceCount(ResourceType::Money) : 0;
    // A missing record counts as no money. With a price of 100, 100 money switches the button on,
    // while 99 switches it off and marks the price.
    SetInteractable(slot && !opened && money >= price);
    MarkPrice(buttonInteractText, slot && !opened && money < price, buttonTextColor);
    // Checked before the price, so an opened slot that cost nothing doesn't read "Free".
    if (opened)
        SetButtonText("Avialable");
    else if (price == 0)
        SetButtonText("Free");
    else
        SetButtonText(std::to_string(price));
    if (buttonIcon)
        buttonIcon->sprite = iconMoney;
}

void SlotCard::ShowMutantData() {
    if (containerMutant)
        containerMutant->gameObject().SetActive(true);
    if (containerAddSlot)
        containerAddSlot->gameObject().SetActive(false);
    // Needs a page with a mutant; Configed has checked both pointers before it comes here.
    MutantData& mutant = *currencySlot->Mutant;
    const int32_t price = upgradeMutantsPanel
                              ? upgradeMutantsPanel->GetMutantPrice(mutant.MutantType, mutant.Level)
                              : 0;
    const int32_t collected = mutant.GetCollectedResource(ResourceType::DNA).Count;

    SetLevel(mutant.Level);
    if (nameText)
        nameText->text = ToString(mutant.MutantType);
    if (collectedText)
        collectedText->text = std::to_string(collected) + "/" + std::to_string(price);
    if (buttonIcon)
        buttonIcon->sprite = iconDNA;
    const bool belowMax = mutant.Level < MaxLevel;
    SetButtonText(belowMax ? "Upgrade" : "MAX");

    const PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    const int32_t dna = data ? data->Inventory.GetResourceCount(ResourceType::DNA) : 0;
    // A single DNA is enough, whatever the price, because PayDNA accepts part payments.
    SetInteractable(dna >= 1 && belowMax);
    // The same label carries the slot's price on other pages, so a warning colour left from there
    // is taken off.
    MarkPrice(buttonInteractText, false, buttonTextColor);
    MarkPrice(collectedText, dna < 1 && belowMax, collectedColor);

    const UpgradeMutantTutorialTarget* step = UpgradeMutantsPanel::UpgradeStep(tutorialController);
    // The hand appears only on the page of the mutant kind that the tutorial step names.
    SetHand(step && step->TargetMutant == mutant.MutantType);

    if (sliderProgress) {
        engine::Tweens::Kill(sliderProgress);
        // A zero price gives an empty bar and avoids the division. Otherwise 30 of 120 gives 0.25,
        // and 150 of 120 is held at 1.
        const float fraction =
            price == 0
                ? 0.f
                : std::clamp(static_cast<float>(collected) / static_cast<float>(price), 0.f, 1.f);
        engine::Tweens::Value(*sliderProgress, fraction, SliderSeconds)
            .SetEase(engine::Ease::Flash);
    }

    if (objectRenderer)
        objectRenderer->SetObjectRenderer(
            kPreviewCamera, Bodies() ? Bodies()->GetBody(mutant.MutantType) : nullptr);
}

void SlotCard::SetLevel(int level) {
    // All stars go out first, so a page of a lower level keeps none from the page before.
    for (engine::Image* star : activeStarImages) {
        if (star)
            star->SetEnabled(false);
    }
    // Level 3 with three images lights the first two. Level 0 lights none, and a level beyond the
    // list lights what there is without reading past its end.
    const int stars = std::clamp(level - 1, 0, static_cast<int>(activeStarImages.size()));
    for (int i = 0; i < stars; ++i) {
        if (engine::Image* star = activeStarImages[static_cast<size_t>(i)])
            star->SetEnabled(true);
    }
}

void SlotCard::OnInteract() {
    VibrationController::Vibrate(15);
    if (currencySlot && currencySlot->Mutant) {
        if (currencySlot->Mutant->MutantType == MutantType::None)
            BuySlot();
        else
            PayDNA();
    }
    // Raised last, so listeners see the player's data after the payment.
    OnChangeCard.Invoke();
}

// Repeats the face choice of Configed and the price tests of ShowSlotData and ShowMutantData.
// Change them together, or the label that shakes will not be the one written in the warning
// colour.
engine::Text* SlotCard::RefusedPrice() const {
    if (!currencySlot || !currencySlot->Mutant)
        return nullptr;
    const PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    const MutantData& mutant = *currencySlot->Mutant;
    if (mutant.MutantType != MutantType::None && mutant.Avialable) {
        const int32_t dna = data ? data->Inventory.GetResourceCount(ResourceType::DNA) : 0;
        // With no DNA, a level 2 mutant gives its "collected/price" label, while one at level 4
        // gives null because nothing more is sold.
        return dna < 1 && mutant.Level < MaxLevel ? collectedText : nullptr;
    }
    const TrainingSlot* slot = currencySlot->TrainingSlot;
    if (!slot || slot->IsOpened())
        return nullptr;
    const int32_t money = data ? data->Inventory.GetResourceCount(ResourceType::Money) : 0;
    return money < slot->Price ? buttonInteractText : nullptr;
}

void SlotCard::OnRefused() {
    // "Avialable" and "MAX" are not for sale and need no telling off.
    if (engine::Text* price = RefusedPrice())
        RefusalFeedback::Play(price);
}

// Doesn't compare the price with the money; it relies on ShowSlotData having switched the button
// off when the money falls short.
void SlotCard::BuySlot() {
    TrainingSlot* slot = currencySlot->TrainingSlot;
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!slot || !slot->ParentRoomPart || !data)
        return;
    RoomPart* part = slot->ParentRoomPart;
    // The part's data may not be loaded yet, and the next step writes to it.
    if (!part->PartData)
        part->Load(RoomType::Training);
    part->PartData->SetPartState(RoomState::Unlocked);
    part->Open();
    // A price below zero takes nothing (it would add money).
    if (slot->Price > 0)
        data->Inventory.DropResource(ResourceType::Money, slot->Price);
    // Redrawn after the slot and the money have changed, since the slot face reads both.
    Config(*currencySlot, false);
    if (BuyNewSlotTutorialTarget* step = UpgradeMutantsPanel::BuySlotStep(tutorialController))
        step->SetCompleted(true);
}

void SlotCard::PayDNA() {
    MutantData& mutant = *currencySlot->Mutant;
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    if (!data)
        return;
    const int32_t price = upgradeMutantsPanel
                              ? upgradeMutantsPanel->GetMutantPrice(mutant.MutantType, mutant.Level)
                              : 0;
    // Held by reference, so the payment lands in the mutant's own record and the comparison with
    // the price below sees it.
    CollectedResource& collected = mutant.GetCollectedResource(ResourceType::DNA);
    // More already paid than the price asks (a cheaper curve) pays nothing more.
    const int32_t due = std::max(0, price - collected.Count);
    // Takes what is still due or what the player has, whichever is less. At price 10 with 4
    // collected, 3 DNA pays 3 and leaves 7 of 10; 8 DNA pays only 6 and completes the level.
    const int32_t pay = std::min(due, data->Inventory.GetResourceCount(ResourceType::DNA));
    if (pay > 0) {
        data->Inventory.DropResource(ResourceType::DNA, pay);
        collected.Add(pay);
    }
    // The flight and the tutorial step follow a part payment too, not just a finished level.
    PlayDNAFlight();
    if (UpgradeMutantTutorialTarget* step = UpgradeMutantsPanel::UpgradeStep(tutorialController))
        step->SetCompleted(true);

    if (collected.Count < price) {
        Config(*currencySlot, false);
        return;
    }
    mutant.AddLevel(1);
    // The next level starts counting from nothing. `collected` is not read after this.
    mutant.ClearCollected();
    // Off while the bar fills, so a second press can't pay towards the next level before the card
    // has been redrawn.
    SetInteractable(false);
    if (sliderProgress) {
        engine::Tweens::Kill(sliderProgress);
        engine::Tweens::Value(*sliderProgress, 1.f, SliderSeconds).OnComplete([this] {
            // Clear may have emptied the page while the bar was filling.
            if (currencySlot)
                Config(*currencySlot, false);
        });
    }
}

// Decoration only: the DNA has already been booked, so a missing view or rect simply skips the
// flight.
void SlotCard::PlayDNAFlight() {
    if (!inventoryScreenAnimation || !imageDNATransform)
        return;
    InventoryList* list = inventoryList();
    InventoryItemView* view = list ? list->GetInventoryItemView(ResourceType::DNA) : nullptr;
    if (!view || !view->RectTarget)
        return;
    auto* from = view->RectTarget->gameObject().GetComponent<engine::RectTransform>();
    auto* to = imageDNATransform->gameObject().GetComponent<engine::RectTransform>();
    if (!from || !to)
        return;
    // Both ends are given as centres in canvas space, so the two rects needn't share a parent.
    inventoryScreenAnimation->PlayAnimation(UiSpace::CenterInCanvas(*from),
                                            UiSpace::CenterInCanvas(*to), ResourceType::DNA,
                                            FlightIcons);
}

void SlotCard::SetHand(bool shown) {
    if (handImage)
        handImage->SetEnabled(shown);
}

void SlotCard::SetInteractable(bool value) {
    if (buttonInteract)
        buttonInteract->interactable = value;
}

void SlotCard::MarkPrice(engine::Text* label, bool tooDear, engine::Color normal) {
    // The label's own colour doubles as the fallback, so without a configuration a price out of
    // reach keeps its normal look.
    if (label)
        label->color = tooDear ? RefusalFeedback::WarningColor(playerStorageSO, normal) : normal;
}

void SlotCard::SetButtonText(const std::string& text) {
    if (buttonInteractText)
        buttonInteractText->text = text;
}
