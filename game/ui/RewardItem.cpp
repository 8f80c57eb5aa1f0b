/*
 * Fills and shows one reward line. Config activates the object and Hide deactivates it, and that
 * active flag alone is what IsBusy reads.
 */
#include "game/ui/RewardItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TextFormat.h"

void RewardItem::Config(int count, const std::string& icon) {
    gameObject().SetActive(true);
    if (countText)
        countText->text = FormatText("+{0}", count);
    if (iconImage)
        iconImage->sprite = icon;
}

void RewardItem::Hide() {
    gameObject().SetActive(false);
}

bool RewardItem::IsBusy() const {
    return gameObject().activeSelf();
}
