#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Slider;
class Text;
class Transform;
}  // namespace engine
class GameStorage;
class PlayerStorage;
class TitleXPItem;

// The hero's profile on the info bar: level label, experience bar and counter, and a badge that
// flies up for every experience gain, each in a row of its own while others are up. The bar and
// labels change once a gain's badge has ended.
class ProfileView : public engine::Component {
public:
    // Badges made when the profile is created; more are made on demand.
    static constexpr int InitialItems = 5;

    PlayerStorage* playerStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    // Shaken on every update.
    engine::Transform* mainContainer = nullptr;
    engine::Text* levelText = nullptr;
    engine::Slider* sliderProgress = nullptr;
    engine::Text* xpCounterText = nullptr;
    engine::Transform* titleXPContainer = nullptr;
    // Template of a badge (its root holds a TitleXPItem).
    std::string titleXPItemPrefab;
    std::string levelTextFormat = "{0} lv.";
    // The badge pool; grows, never shrinks.
    std::vector<TitleXPItem*> titleXPItems;

    void OnChangedXP(int32_t added);
    void UpdateInfo();
    // The first free badge, or a new one.
    TitleXPItem* GetTitleXPItem();
    TitleXPItem* CreateItem();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WriteXPCounter();
    // Moves a badge that has just come up into the first row that no other badge that is up
    // holds, so that badges of quick gains sit one under another instead of over each other.
    void PlaceInFreeRow(TitleXPItem& item);

    engine::Subscriptions subscriptions;
};
