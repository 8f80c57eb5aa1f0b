/*
 * Tells the content registry which combat types exist and which content keys fill which C++
 * members. Components go in through Register and the plain values nested inside them through
 * Record. Nothing is built here: the calls only describe types, and the last one hooks in
 * CombatContentCheck to run after loading. That check reads the same keys from the raw JSON, so a
 * key renamed here has to be renamed there and in the content too.
 */
#include "game/combat/CombatContent.h"

#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/combat/Angel.h"
#include "game/combat/BodiesStorage.h"
#include "game/combat/BodyRenderer.h"
#include "game/combat/CombatContentCheck.h"
#include "game/combat/DummyBody.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HealthBar.h"
#include "game/combat/HeroStats.h"
#include "game/combat/MaterialsStorage.h"
#include "game/combat/MobRagdoll.h"
#include "game/combat/MutantLevelBar.h"
#include "game/combat/MutantStorage.h"
#include "game/combat/OffScreenIndicator.h"
#include "game/combat/Persons.h"
#include "game/combat/Storm.h"
#include "game/combat/Target.h"
#include "game/combat/Wolverine.h"
#include "game/frame/GameStorage.h"
#include "game/hero/AnimationController.h"
#include "game/hub/BarEventZone.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"

namespace {

// The fields every kind shares, in declaration order.
template <typename T>
TypeBuilder<T> MutantFields(TypeBuilder<T> b) {
    // The strings are the keys content uses and need not match the member: "Team" fills team and
    // "HeroStats" fills heroStats. Most members come from the bases Bot and Mutant, but
    // DetectorView is taken from T, so a new kind must have a member of that name to compile.
    b.Field("mainCollider", &Bot::mainCollider)
        .Field("mobRagdoll", &Bot::mobRagdoll)
        .Field("AnimationController", &Bot::AnimationController)
        .Field("EnemiesDetector", &Bot::EnemiesDetector)
        .Field("Team", &Bot::team)
        .Field("HeroStats", &Bot::heroStats)
        .Field("Type", &Mutant::Type)
        .Field("playerStorageSO", &Mutant::playerStorageSO)
        .Field("isTraining", &Mutant::isTraining)
        .Field("navMeshAgent", &Mutant::navMeshAgent)
        .Field("recruitingEventZone", &Mutant::recruitingEventZone)
        .Field("recrutingTarget", &Mutant::recrutingTarget)
        .Field("mutantLevelBar", &Mutant::mutantLevelBar)
        .Field("offscreenTarget", &Mutant::offscreenTarget)
        .Field("BodyRenderer", &Mutant::BodyRenderer)
        .Field("DetectorView", &T::DetectorView);
    // Handed back so that a kind can go on with fields of its own, as Storm does with
    // particleAttack.
    return b;
}

}  // namespace

void RegisterCombatContent(ComponentRegistry& r) {
    // The content check demands a non-empty "gameStorageSO" string wherever a HeroStats is written
    // on an object that uses no template.
    r.Register<HeroStats>("HeroStats")
        .Field("gameStorageSO", &HeroStats::gameStorageSO)
        .Field("IsPlayer", &HeroStats::IsPlayer)
        .Field("MaxHealth", &HeroStats::MaxHealth)
        .Field("Health", &HeroStats::Health)
        .Field("IsDead", &HeroStats::IsDead)
        .Field("canPlayHit", &HeroStats::canPlayHit)
        .Field("canHideBar", &HeroStats::canHideBar)
        .Field("XpDamage", &HeroStats::XpDamage)
        .Field("XpKill", &HeroStats::XpKill)
        .Field("MoneyKill", &HeroStats::MoneyKill)
        .Field("healthBar", &HeroStats::healthBar)
        .Field("heartSprite", &HeroStats::heartSprite);
    // A record is a value held in another type's field, here the entries of healthBarSets. This
    // list keeps each record ahead of the type that holds it.
    r.Record<HealthBarSet>("HealthBarSet")
        .Field("Team", &HealthBarSet::Team)
        .Field("Color", &HealthBarSet::Color);
    // Keys are matched as spelled, "healthSliderDublicate" included.
    r.Register<HealthBar>("HealthBar")
        .Field("healthBarSets", &HealthBar::healthBarSets)
        .Field("mainContainer", &HealthBar::mainContainer)
        .Field("healthSliderMain", &HealthBar::healthSliderMain)
        .Field("healthSliderDublicate", &HealthBar::healthSliderDublicate);
    // Registered without fields: content can name the component but has nothing to set on it.
    r.Register<Persons>("Persons");
    // One detector type serves two roles on a mutant: EnemiesDetector decides whom it can hit,
    // DetectorView guides its walking.
    r.Register<EnemiesDetector>("EnemiesDetector")
        .Field("sphereCollider", &EnemiesDetector::sphereCollider);
    r.Register<MobRagdoll>("MobRagdoll")
        .Field("mainRigidbody", &MobRagdoll::mainRigidbody)
        .Field("rigidbodies", &MobRagdoll::rigidbodies);
    r.Register<Target>("Target")
        .Field("targetColor", &Target::targetColor)
        .Field("needBoxIndicator", &Target::needBoxIndicator)
        .Field("needArrowIndicator", &Target::needArrowIndicator)
        .Field("needDistanceText", &Target::needDistanceText);
    r.Register<OffScreenIndicator>("OffScreenIndicator");
    r.Register<DummyBody>("DummyBody");

    // These three names are repeated in IsMutantComponent, and the matching kinds in kKinds, both
    // in the content check. A kind added only here would load without having its catalogue entry
    // and materials checked.
    MutantFields(r.Register<Angel>("Angel"));
    MutantFields(r.Register<Wolverine>("Wolverine"));
    MutantFields(r.Register<Storm>("Storm")).Field("particleAttack", &Storm::particleAttack);
    r.Register<MutantLevelBar>("MutantLevelBar")
        .Field("container", &MutantLevelBar::container)
        .Field("activeStarImages", &MutantLevelBar::activeStarImages);
    // Type is what the content check collects to learn which kinds can be created.
    r.Record<MutantTemplate>("MutantTemplate")
        .Field("Type", &MutantTemplate::Type)
        .TemplateName("Template", &MutantTemplate::Template)
        .Field("Icon", &MutantTemplate::Icon);
    // The check refuses a storage whose list lacks Angel, Storm or Wolverine.
    r.Register<MutantStorage>("MutantStorage").Field("mutants", &MutantStorage::mutants);

    // The material records nest: MaterialsStorage holds MutantsMaterials, whose presets hold one
    // kind's looks in mutantMaterials and its level looks in levelMaterials. The check walks the
    // same path by key.
    r.Record<MutantMaterial>("MutantMaterial")
        .Field("MaterialType", &MutantMaterial::MaterialType)
        .Field("Material", &MutantMaterial::Material);
    r.Record<MutantMaterialsPreset>("MutantMaterialsPreset")
        .Field("MutantType", &MutantMaterialsPreset::MutantType)
        .Field("mutantMaterials", &MutantMaterialsPreset::mutantMaterials)
        .Field("levelMaterials", &MutantMaterialsPreset::levelMaterials);
    r.Record<MutantsMaterials>("MutantsMaterials").Field("presets", &MutantsMaterials::presets);
    // The check wants a body material plus Red and Dead looks in each preset listed.
    r.Record<SoldierMaterialPreset>("SoldierMaterialPreset")
        .Field("SoldierType", &SoldierMaterialPreset::SoldierType)
        .Field("BodyMaterial", &SoldierMaterialPreset::BodyMaterial)
        .Field("materials", &SoldierMaterialPreset::materials);
    r.Record<SoldiersMaterials>("SoldiersMaterials")
        .Field("soldierMaterialPresets", &SoldiersMaterials::soldierMaterialPresets);
    r.Register<MaterialsStorage>("MaterialsStorage")
        .Field("MutantsMaterials", &MaterialsStorage::MutantsMaterials)
        .Field("SoldiersMaterials", &MaterialsStorage::SoldiersMaterials);
    // materialsStorageSO may be left out, as the body then looks it up in the service registry.
    // MutantType stays None unless content sets it.
    r.Register<BodyRenderer>("BodyRenderer")
        .Field("playerStorageSO", &BodyRenderer::playerStorageSO)
        .Field("materialsStorageSO", &BodyRenderer::materialsStorageSO)
        .Field("mainMeshRenderer", &BodyRenderer::mainMeshRenderer)
        .Field("MutantType", &BodyRenderer::MutantType);
    r.Register<BodiesStorage>("BodiesStorage")
        .Field("DummyBody", &BodiesStorage::DummyBody)
        .Field("bodyRenderers", &BodiesStorage::bodyRenderers);
    // Hooked in along with the types, so whoever registers the combat content gets the check as
    // well. It works from the loader's files, not from built objects.
    r.AfterLoad([](const ContentLoader& loader) { CombatContentCheck::Check(loader); });
}
