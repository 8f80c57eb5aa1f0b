#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/frame/PropertyType.h"

namespace engine {
class Transform;
}
class GameStorage;
class UpgradeItem;

// The rows of the store panel: one per entry of propertyTypes, dealt from a pool of rows.
class UpgradeViewPanel : public engine::Component {
public:
    GameStorage* gameStorageSO = nullptr;
    std::string upgradeItemPrefab;  // template with an UpgradeItem
    engine::Transform* contentContainer = nullptr;
    std::vector<PropertyType> propertyTypes;
    // Rows are laid out downwards from the container's anchor point, this far apart.
    float rowSpacing = 240.f;
    std::vector<UpgradeItem*> upgradeItems;

    // Hides every row, then shows one row per listed property type, in list order.
    void Load();
    // The first row not in use; a new one when all are.
    UpgradeItem* GetFreeItem();
    UpgradeItem* CreateNewItem();

protected:
    void OnCreate() override;
};
