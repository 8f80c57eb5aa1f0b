/*
 * Binds the names used in content to the members of the mutant panel, its slot card, its price
 * sets and its preview stage. Each Field call pairs a string key with a member pointer on the type
 * opened by the preceding Record or Register call. The compiler checks the pointer but not the
 * string, so a mistyped key still builds.
 */
#include "game/ui/MutantPanelContent.h"

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/BodiesStorage.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/ui/MutantBalanceSet.h"
#include "game/ui/ObjectRenderer.h"
#include "game/ui/SlotCard.h"
#include "game/ui/UpgradeMutantsPanel.h"

void RegisterMutantPanelContent(ComponentRegistry& r) {
    // MutantBalanceSet is a plain struct without a Component base, which is why it goes through
    // Record while the others use Register.
    r.Record<MutantBalanceSet>("MutantBalanceSet")
        .Field("MutantType", &MutantBalanceSet::MutantType)
        .Field("priceCurve", &MutantBalanceSet::priceCurve);
    // Keys and members are independent: "UIPanelType" is bound to uiPanelType. Renaming a member
    // needs no change to its key, whereas changing a key also affects the content that uses it.
    r.Register<UpgradeMutantsPanel>("UpgradeMutantsPanel")
        .Field("playerStorageSO", &UpgradeMutantsPanel::playerStorageSO)
        .Field("UIPanelType", &UpgradeMutantsPanel::uiPanelType)
        .Field("container", &UpgradeMutantsPanel::container)
        .Field("mutantBalanceSets", &UpgradeMutantsPanel::mutantBalanceSets)
        .Field("slotCard", &UpgradeMutantsPanel::slotCard)
        .Field("buttonNextSlot", &UpgradeMutantsPanel::buttonNextSlot)
        .Field("buttonPreviousSlot", &UpgradeMutantsPanel::buttonPreviousSlot)
        .Field("buttonClose", &UpgradeMutantsPanel::buttonClose)
        .Field("rightHandImage", &UpgradeMutantsPanel::rightHandImage);
    // A member added to SlotCard is not picked up by itself; it needs its own Field entry here to
    // be bound to a content key.
    r.Register<SlotCard>("SlotCard")
        .Field("playerStorageSO", &SlotCard::playerStorageSO)
        .Field("bodiesStorageSO", &SlotCard::bodiesStorageSO)
        .Field("canvasGroup", &SlotCard::canvasGroup)
        .Field("nameText", &SlotCard::nameText)
        .Field("collectedText", &SlotCard::collectedText)
        .Field("buttonInteractText", &SlotCard::buttonInteractText)
        .Field("sliderProgress", &SlotCard::sliderProgress)
        .Field("buttonIcon", &SlotCard::buttonIcon)
        .Field("containerMutant", &SlotCard::containerMutant)
        .Field("containerAddSlot", &SlotCard::containerAddSlot)
        .Field("activeStarImages", &SlotCard::activeStarImages)
        .Field("handImage", &SlotCard::handImage)
        .Field("imageDNATransform", &SlotCard::imageDNATransform)
        .Field("buttonInteract", &SlotCard::buttonInteract)
        .Field("iconDNA", &SlotCard::iconDNA)
        .Field("iconMoney", &SlotCard::iconMoney);
    // Only the two transforms are bound. The copy on show and currencyObject are runtime state,
    // replaced on each SetObjectRenderer call.
    r.Register<ObjectRenderer>("ObjectRenderer")
        .Field("cameraTransform", &ObjectRenderer::cameraTransform)
        .Field("contentTransform", &ObjectRenderer::contentTransform);
}
