#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/frame/ResourceType.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine
class InventoryItem;
class ResourcesStorage;

// The counter of one resource type on the interface; flying icons of that type land on
// RectTarget. Shown only while the player holds some of the resource.
class InventoryItemView : public engine::Component {
public:
    ResourcesStorage* resourcesStorageSO = nullptr;
    ::ResourceType ResourceType = ::ResourceType::Money;
    engine::Image* iconImage = nullptr;
    engine::Text* countText = nullptr;
    engine::Transform* RectTarget = nullptr;
    std::string countFormat = "<size=40>x</color>{0}";
    engine::Tween countTween;
    int32_t currencyCount = 0;
    int32_t countTarget = 0;  // where the running count tween is heading

    // Counts the label up or down to the record's count (0.3 s) and shows the view. A count
    // already on its way to that number is left to finish.
    void Config(const InventoryItem& inventoryItem);
    void Hide();

protected:
    void OnCreate() override;

private:
    void WriteCount(int32_t value);
};
