#pragma once

#include <cstdint>

#include "engine/math/Vec.h"
#include "game/frame/ResourceType.h"
#include "game/resources/PickUpObject.h"

class PlayerController;

// A ground pick-up of a resource: adds RewardedCount to the hero's pending list when collected
// and sends one token flying to the hero.
class PickUpResource : public PickUpObject {
public:
    // Pick-ups within this distance of the hero are collected as soon as they are configured.
    static constexpr float AutoCollectDistance = 20.f;

    engine::Transform* BodyTransform = nullptr;
    int32_t RewardedCount = 0;
    ::ResourceType ResourceType = ::ResourceType::Money;
    engine::Vec3 savePos{0.f};
    PlayerController* playerController = nullptr;
    bool jumpPlaying = false;

    void Construct(PlayerController* player);
    void InjectFrom(engine::inject::Container& container) override;

    // Active pick-ups are busy.
    bool IsBusy() const;

    void Config() override;
    void PickUp(engine::Transform* pointPickUp) override;
    // A small hop on the spot.
    void Jump();
};
