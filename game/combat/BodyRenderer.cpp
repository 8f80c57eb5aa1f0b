/*
 * Chooses a material for the body by level or by type and copies it to the mesh renderer. Both
 * overloads look up the preset of this body's kind and leave the missing cases to Apply, while
 * Config supplies the level from the save.
 */
#include "game/combat/BodyRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/MaterialsStorage.h"
#include "game/frame/EnumNames.h"
#include "game/frame/Installer.h"
#include "game/progress/PlayerStorage.h"

MaterialsStorage* BodyRenderer::Materials() {
    // A failed lookup is not remembered, so the next call tries again.
    if (!materialsStorageSO)
        materialsStorageSO = Installer::Get<MaterialsStorage>();
    return materialsStorageSO;
}

void BodyRenderer::Apply(const std::string* material, const char* what) {
    if (!mainMeshRenderer)
        return;
    // Null stands for any gap on the way: no storage, no preset for the kind, or no material in
    // the preset. `what` only words the warning.
    if (!material) {
        engine::Log::Warning(std::string("No ") + what + " material for " +
                             std::string(ToString(MutantType)));
        return;
    }
    // Each body holds its own copy of the look.
    mainMeshRenderer->material = *material;
}

void BodyRenderer::SetMutantMaterial(int level) {
    MaterialsStorage* storage = Materials();
    const MutantMaterialsPreset* preset =
        storage ? storage->MutantsMaterials.GetPresetByType(MutantType) : nullptr;
    Apply(preset ? preset->GetMaterialByLevel(level) : nullptr, "level");
}

void BodyRenderer::SetMutantMaterial(MaterialType type) {
    MaterialsStorage* storage = Materials();
    const MutantMaterialsPreset* preset =
        storage ? storage->MutantsMaterials.GetPresetByType(MutantType) : nullptr;
    Apply(preset ? preset->GetMaterialByType(type) : nullptr, ToString(type));
}

engine::GameObject* BodyRenderer::Object() {
    return &gameObject();
}

void BodyRenderer::Config() {
    // Without save data the body keeps its current material, and no warning is logged.
    if (!playerStorageSO || !playerStorageSO->ConcretePlayerData())
        return;
    SetMutantMaterial(
        playerStorageSO->ConcretePlayerData()->MutantsData.GetMutantData(MutantType).Level);
}
