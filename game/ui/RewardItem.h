#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One line of the result panel's rewards: "+count" and an icon. Busy while active.
class RewardItem : public engine::Component {
public:
    engine::Text* countText = nullptr;
    engine::Image* iconImage = nullptr;

    void Config(int count, const std::string& icon);
    void Hide();
    bool IsBusy() const;
};
