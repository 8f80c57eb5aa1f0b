#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class HeroBody;
class PlayerController;

// Removes a spare body when play begins.
class HeroSkin : public engine::Component {
public:
    // A spare body, or none.
    ::HeroBody* HeroBody = nullptr;
    PlayerController* playerController = nullptr;

    void Construct(PlayerController* player);
    void InjectFrom(engine::inject::Container& c) override;

    void OnEnable() override;
    void OnDisable() override;
    // Destroys the spare body once.
    void CheckSkin();

private:
    engine::Subscriptions subscriptions;
};
