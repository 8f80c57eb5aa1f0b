#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class LayoutElement;
}  // namespace engine

// One level of the progression strip: a reached mark, a current-level marker and a height that
// grows for the current level. Busy while its scene object is active.
class LevelDivision : public engine::Component {
public:
    // Shown for a reached level.
    engine::Image* imageDivision = nullptr;
    // Shown for the current level.
    engine::Image* imageCurrency = nullptr;
    engine::LayoutElement* layoutElement = nullptr;
    int heightDefault = 64;
    int heightActive = 76;

    void Show();
    void Hide();
    bool IsBusy() const;
    void SetComplete(bool complete, bool isCurrencyLevel);
};
