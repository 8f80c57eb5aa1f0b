/*
 * Finds the named look of a mutant or soldier by scanning lists in order, so the first match wins
 * when a kind is listed twice. Results point into the presets themselves and go stale when those
 * lists change; null means no match.
 */
#include "game/combat/MaterialsStorage.h"

namespace {

const std::string* FindLook(const std::vector<MutantMaterial>& looks, MaterialType type) {
    for (const MutantMaterial& look : looks) {
        if (look.MaterialType == type)
            return &look.Material;
    }
    return nullptr;
}

}  // namespace

const std::string* MutantMaterialsPreset::GetMaterialByType(::MaterialType type) const {
    return FindLook(mutantMaterials, type);
}

const std::string* MutantMaterialsPreset::GetMaterialByLevel(int level) const {
    // With three entries, levels 1 to 3 map to indexes 0 to 2, while 0 and 4 give null. Testing
    // for less than 1 first keeps a negative level away from the unsigned cast.
    if (level < 1 || static_cast<size_t>(level) > levelMaterials.size())
        return nullptr;
    return &levelMaterials[static_cast<size_t>(level) - 1];
}

const MutantMaterialsPreset* MutantsMaterials::GetPresetByType(::MutantType type) const {
    for (const MutantMaterialsPreset& preset : presets) {
        if (preset.MutantType == type)
            return &preset;
    }
    return nullptr;
}

const std::string* SoldierMaterialPreset::Get(::MaterialType type) const {
    return FindLook(materials, type);
}

const std::string* SoldiersMaterials::GetMaterial(::SoldierType type,
                                                  ::MaterialType materialType) const {
    for (const SoldierMaterialPreset& preset : soldierMaterialPresets) {
        if (preset.SoldierType == type)
            return preset.Get(materialType);
    }
    return nullptr;
}

const std::string* SoldiersMaterials::GetBodyMaterial(::SoldierType type) const {
    for (const SoldierMaterialPreset& preset : soldierMaterialPresets) {
        if (preset.SoldierType == type)
            return &preset.BodyMaterial;
    }
    return nullptr;
}
