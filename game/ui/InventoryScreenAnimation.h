#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "game/frame/ResourceType.h"

namespace engine {
class Transform;
}
class AnimationImage;
class InventoryList;
class ResourcesStorage;

// The layer of flying resource icons: icons fly from a point of the world (or of the
// interface) to a counter of the inventory list, from a pool that grows when all are in flight.
class InventoryScreenAnimation : public engine::Component {
public:
    static constexpr int StartingImages = 10;

    ResourcesStorage* resourcesStorageSO = nullptr;
    InventoryList* inventoryList = nullptr;
    engine::Transform* containerImages = nullptr;
    std::string animationImagePrefab;  // template with an AnimationImage
    std::vector<AnimationImage*> animationImages;

    // `count` icons from a point of the 3D world to the counter of that type.
    void PlayAnimation(engine::Vec3 worldPosition, ResourceType resourceType, int count);
    // `count` icons between two points of the interface (canvas units), all starting together.
    void PlayAnimation(engine::Vec2 fromPosition, engine::Vec2 toPosition,
                       ResourceType resourceType, int count);
    // The sprite of the resource type ("" without a catalogue entry).
    std::string GetResourceIcon(ResourceType type) const;
    AnimationImage* GetAnimationImage();
    AnimationImage* CreateAnimationImage();

protected:
    void OnCreate() override;
};
