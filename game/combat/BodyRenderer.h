#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/frame/MaterialType.h"
#include "game/frame/MutantType.h"
#include "game/ui/IObjectRender.h"

namespace engine {
class MeshRenderer;
}
class PlayerStorage;
class MaterialsStorage;

// A mutant's body whose material shows its level, the enemy colour or death.
class BodyRenderer : public engine::Component, public IObjectRender {
public:
    PlayerStorage* playerStorageSO = nullptr;
    // Looked up in the service registry when not set.
    MaterialsStorage* materialsStorageSO = nullptr;
    engine::MeshRenderer* mainMeshRenderer = nullptr;
    ::MutantType MutantType = ::MutantType::None;

    // The kind's level look; a missing look logs a warning and leaves the body as it is.
    void SetMutantMaterial(int level);
    void SetMutantMaterial(MaterialType type);

    engine::GameObject* Object() override;
    // The level look of the save's record of the kind.
    void Config() override;

private:
    MaterialsStorage* Materials();
    void Apply(const std::string* material, const char* what);
};
