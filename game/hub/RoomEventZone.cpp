/*
 * Fills in a sale label and animates its price. The price text is itself the state of the count:
 * SetPrice starts from the number ShownPrice parses out of it, and each tween step writes a new
 * number back.
 */
#include "game/hub/RoomEventZone.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Ease;
using engine::Tweens;

void RoomEventZone::Config(std::string_view icon, std::string_view title, int targetLevel,
                           bool lockLevel) {
    if (imageIcon)
        imageIcon->sprite = std::string(icon);
    if (titleText)
        titleText->text = std::string(title);
    if (levelLockText)
        levelLockText->text = "Level " + std::to_string(targetLevel);
    if (levelLockContainer)
        levelLockContainer->gameObject().SetActive(lockLevel);
    if (priceContainer)
        priceContainer->gameObject().SetActive(!lockLevel);
}

int RoomEventZone::ShownPrice() const {
    if (!priceText)
        return 0;
    const std::string& s = priceText->text;
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    (void)end;
    // Parsing stops at the first character that is not part of the number, so "550 x" gives 550;
    // an empty text, or a number too large for int, gives 0.
    return error == std::errc() ? value : 0;
}

void RoomEventZone::SetPrice(int price) {
    if (!priceText)
        return;
    engine::Transform* label = &priceText->transform();
    Tweens::Kill(label);
    Tweens::Scale(*label, 1.2f, 0.2f).SetEase(Ease::Flash).OnComplete([label] {
        Tweens::Scale(*label, 1.f, 0.1f);
    });
    // Stopping the old count leaves a single writer of the text. A call made while 300 is shown,
    // on the way from 550 to 0, counts on from 300.
    tweenChangeCount.Kill();
    engine::Text* text = priceText;
    tweenChangeCount =
        Tweens::To([this] { return ShownPrice(); },
                   [text](int value) { text->text = std::to_string(value); }, price, 0.3f)
            .SetEase(Ease::Flash)
            .SetTarget(priceText);
}
