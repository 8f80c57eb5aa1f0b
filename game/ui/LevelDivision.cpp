/*
 * Switches the look of one level mark and uses the active flag of its own scene object as the
 * in-use flag, so Show makes it busy and Hide makes it free for reuse.
 */
#include "game/ui/LevelDivision.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

void LevelDivision::Show() {
    gameObject().SetActive(true);
}

void LevelDivision::Hide() {
    gameObject().SetActive(false);
}

bool LevelDivision::IsBusy() const {
    return gameObject().activeSelf();
}

void LevelDivision::SetComplete(bool complete, bool isCurrencyLevel) {
    if (imageDivision)
        imageDivision->gameObject().SetActive(complete);
    if (imageCurrency)
        imageCurrency->gameObject().SetActive(isCurrencyLevel);
    // By default a current level gets 76 and another level 64, whether or not it is complete.
    float height = static_cast<float>(isCurrencyLevel ? heightActive : heightDefault);
    if (layoutElement)
        layoutElement->preferredHeight = height;
    // Without a layout group the element's own rectangle carries the height it asks for.
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta.y = height;
}
