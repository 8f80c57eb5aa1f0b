/*
 * Launches batches of flying icons from a pool that is filled on creation and extended on demand.
 * Both PlayAnimation overloads resolve the sprite once, then take one pooled image per icon and
 * hand it over with Release. They differ in the target: the world version passes the counter view
 * found in the inventory list, the interface version passes a fixed end point and needs no list.
 */
#include "game/ui/InventoryScreenAnimation.h"

#include "engine/core/Log.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "game/resources/ResourcesStorage.h"
#include "game/ui/AnimationImage.h"
#include "game/ui/InventoryList.h"

void InventoryScreenAnimation::OnCreate() {
    for (int i = 0; i < StartingImages; ++i)
        CreateAnimationImage();
}

std::string InventoryScreenAnimation::GetResourceIcon(ResourceType type) const {
    const Resource* resource =
        resourcesStorageSO ? resourcesStorageSO->Resources.GetResource(type) : nullptr;
    // A missing catalogue and a missing entry both give an empty name, which the callers pass on
    // without a check.
    return resource ? resource->Icon : std::string();
}

AnimationImage* InventoryScreenAnimation::GetAnimationImage() {
    return engine::FirstFree(animationImages, [this] { return CreateAnimationImage(); });
}

AnimationImage* InventoryScreenAnimation::CreateAnimationImage() {
    engine::GameObject* made = scene().Instantiate(animationImagePrefab, containerImages);
    AnimationImage* image = made ? made->GetComponent<AnimationImage>() : nullptr;
    if (!image) {
        // Bad content must not take the game down: the icons just do not fly.
        engine::Log::Error("InventoryScreenAnimation: the icon template \"" + animationImagePrefab +
                           "\" has no AnimationImage");
        // The object was built but cannot serve as an icon, and no pointer to it is kept, so it is
        // destroyed here instead of staying under the container.
        if (made)
            engine::Object::Destroy(made);
        return nullptr;
    }
    animationImages.push_back(image);
    image->Reserve();
    return image;
}

void InventoryScreenAnimation::PlayAnimation(engine::Vec3 worldPosition, ResourceType resourceType,
                                             int count) {
    const std::string icon = GetResourceIcon(resourceType);
    // Without a list or a counter of this type the view is null, and it goes to Release as it is.
    InventoryItemView* view =
        inventoryList ? inventoryList->GetInventoryItemView(resourceType) : nullptr;
    for (int i = 0; i < count; ++i) {
        // A null image skips one icon and the loop goes on; a count of zero or less launches
        // nothing.
        if (AnimationImage* image = GetAnimationImage())
            image->Release(icon, worldPosition, view);
    }
}

void InventoryScreenAnimation::PlayAnimation(engine::Vec2 fromPosition, engine::Vec2 toPosition,
                                             ResourceType resourceType, int count) {
    const std::string icon = GetResourceIcon(resourceType);
    for (int i = 0; i < count; ++i) {
        if (AnimationImage* image = GetAnimationImage())
            image->Release(icon, fromPosition, toPosition);
    }
}
