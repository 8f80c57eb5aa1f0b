#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/frame/MutantType.h"

class BodyRenderer;
class DummyBody;

// One preview body per mutant kind and the placeholder of a closed training slot.
class BodiesStorage : public engine::Component {
public:
    ::DummyBody* DummyBody = nullptr;
    std::vector<BodyRenderer*> bodyRenderers;

    // The first body of that kind; none when missing.
    BodyRenderer* GetBody(MutantType type) const;
};
