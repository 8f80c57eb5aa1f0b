#pragma once

#include "engine/core/Component.h"
#include "game/ui/IObjectRender.h"

// The placeholder body in the preview of a closed training slot.
class DummyBody : public engine::Component, public IObjectRender {
public:
    engine::GameObject* Object() override;
    void Config() override {}
};
