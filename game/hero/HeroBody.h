#pragma once

#include "engine/core/Component.h"
#include "game/ui/IObjectRender.h"

class AnimationController;
class HeroTools;

// The hero's visible body: its animation and its tool holder.
class HeroBody : public engine::Component, public IObjectRender {
public:
    ::AnimationController* AnimationController = nullptr;
    ::HeroTools* HeroTools = nullptr;

    engine::GameObject* Object() override { return &gameObject(); }
    void Config() override {}
};
