#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The label next to a payment zone: what is for sale, its resource icon and the price still
// owed, or the level the hero needs first.
class RoomEventZone : public engine::Component {
public:
    // Editor-set parts of the label.
    engine::RectTransform* priceContainer = nullptr;
    engine::Image* imageIcon = nullptr;
    engine::Text* titleText = nullptr;
    // The price still to pay; always holds an integer.
    engine::Text* priceText = nullptr;
    engine::RectTransform* levelLockContainer = nullptr;
    engine::Text* levelLockText = nullptr;

    // The running price count-down.
    engine::Tween tweenChangeCount;

    // Sets the icon (sprite name) and the title, the lock text to "Level {targetLevel}", and
    // shows the lock container exactly when lockLevel is set, the price container otherwise.
    void Config(std::string_view icon, std::string_view title, int targetLevel, bool lockLevel);
    // Punches the price label and counts it from the integer shown to `price` in 0.3 s.
    void SetPrice(int price);

    // The integer the price label shows now (0 when it does not hold one).
    int ShownPrice() const;
};
