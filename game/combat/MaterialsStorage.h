#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/frame/MaterialType.h"
#include "game/frame/MutantType.h"
#include "game/frame/SoldierType.h"

// A look of a body. Materials are the renderer's named looks.
struct MutantMaterial {
    ::MaterialType MaterialType = ::MaterialType::Red;
    std::string Material;
};

// The looks of one mutant kind: by MaterialType and by level (entry 0 is level 1).
struct MutantMaterialsPreset {
    using MaterialType = ::MaterialType;
    ::MutantType MutantType = ::MutantType::None;
    std::vector<MutantMaterial> mutantMaterials;
    std::vector<std::string> levelMaterials;

    // The first look of that type; null when missing.
    const std::string* GetMaterialByType(::MaterialType type) const;
    // Entry level - 1; null when out of range.
    const std::string* GetMaterialByLevel(int level) const;
};

struct MutantsMaterials {
    std::vector<MutantMaterialsPreset> presets;
    const MutantMaterialsPreset* GetPresetByType(::MutantType type) const;
};

struct SoldierMaterialPreset {
    ::SoldierType SoldierType{};
    std::string BodyMaterial;
    std::vector<MutantMaterial> materials;
    const std::string* Get(::MaterialType type) const;
};

struct SoldiersMaterials {
    std::vector<SoldierMaterialPreset> soldierMaterialPresets;
    const std::string* GetMaterial(::SoldierType type, ::MaterialType materialType) const;
    const std::string* GetBodyMaterial(::SoldierType type) const;
};

// The looks of mutants and soldiers, looked up by kind and by look.
class MaterialsStorage : public engine::Component {
public:
    // Highest mutant level that needs a look.
    static constexpr int MaxMutantLevel = 4;

    ::MutantsMaterials MutantsMaterials;
    ::SoldiersMaterials SoldiersMaterials;
};
