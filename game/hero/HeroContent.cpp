/*
 * Describes the hero's components to a ComponentRegistry, giving each type a text name and tying
 * text field names to C++ members. The string and the member pointer of an entry are independent,
 * so renaming a member does not rename its string. Enums come first, then plain records, then the
 * components that hold them: Foot, for one, is used by FootSet, which fills
 * ParticleSteps::footSets. A member without an entry keeps whatever the C++ code gives it.
 */
#include "game/hero/HeroContent.h"

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/MobRagdoll.h"
#include "game/combat/Persons.h"
#include "game/frame/GameStorage.h"
#include "game/hero/AnimationController.h"
#include "game/hero/Attacker.h"
#include "game/hero/HeroBody.h"
#include "game/hero/HeroChair.h"
#include "game/hero/HeroHealthBar.h"
#include "game/hero/HeroSkin.h"
#include "game/hero/HeroToolSet.h"
#include "game/hero/HeroTools.h"
#include "game/hero/ParticleSteps.h"
#include "game/hero/PlayerController.h"
#include "game/hero/PlayerTargetArrow.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcesStack.h"
#include "game/scene/ComponentRegistry.h"

void RegisterHeroContent(ComponentRegistry& r) {
    // Each pair carries its own enumerator, so a name depends neither on the numeric value nor on
    // the place in the list. A new enumerator has no name here until a pair is added for it.
    r.Enum<AnimationType>({{"Default", AnimationType::Default},
                           {"RunWithNet", AnimationType::RunWithNet},
                           {"IdleNet", AnimationType::IdleNet},
                           {"IdleRod", AnimationType::IdleRod}});
    r.Enum<Foot>({{"Left", Foot::Left}, {"Right", Foot::Right}});

    r.Record<AnimationSetValue>("AnimationSetValue")
        .Field("SetAnimationType", &AnimationSetValue::SetAnimationType)
        .Field("KeyValue", &AnimationSetValue::KeyValue);
    // The strings repeat the members' spelling exactly, PuchKey included; a corrected spelling on
    // one side only would make the two differ.
    r.Record<ToolAnimation>("ToolAnimation")
        .Field("ToolType", &ToolAnimation::ToolType)
        .Field("AnimationTypeIdle", &ToolAnimation::AnimationTypeIdle)
        .Field("AnimationTypeRun", &ToolAnimation::AnimationTypeRun)
        .Field("PuchKey", &ToolAnimation::PuchKey);
    // canPlaying is both a starting value and running state. Set to true, a foot that already
    // touches something puffs in the first LateUpdate; set to false, it stays quiet until its
    // probe has missed once.
    r.Record<FootSet>("FootSet")
        .Field("Foot", &FootSet::Foot)
        .Field("foorTransform", &FootSet::foorTransform)
        .Field("canPlaying", &FootSet::canPlaying);

    // The joystick, camera controller and hub have no entry because Construct receives them.
    // baseSpeed has none either: OnUpgradePlayerProperty loads it from the game parameters.
    r.Register<PlayerController>("PlayerController")
        .Field("gameStorageSO", &PlayerController::gameStorageSO)
        .Field("playerStorageSO", &PlayerController::playerStorageSO)
        .Field("characterController", &PlayerController::characterController)
        .Field("bodyContainer", &PlayerController::bodyContainer)
        .Field("HeroBody", &PlayerController::HeroBody)
        .Field("mainCollider", &PlayerController::mainCollider)
        .Field("EnemiesDetector", &PlayerController::EnemiesDetector)
        .Field("mobRagdoll", &PlayerController::mobRagdoll)
        .Field("PlayerTargetArrow", &PlayerController::PlayerTargetArrow)
        .Field("ResourcesStack", &PlayerController::ResourcesStack)
        .Field("heroStats", &PlayerController::heroStats)
        .Field("team", &PlayerController::team)
        .Field("isDizzed", &PlayerController::isDizzed);
    r.Register<AnimationController>("AnimationController")
        .Field("Animator", &AnimationController::Animator)
        .Field("attackChangeSmooth", &AnimationController::attackChangeSmooth)
        .Field("animationSetValues", &AnimationController::animationSetValues)
        .Field("toolAnimations", &AnimationController::toolAnimations);
    r.Register<Tools>("Tools")
        .Field("toolSets", &Tools::toolSets)
        .Field("CurrencyToolType", &Tools::CurrencyToolType);
    // HeroTools declares no members of its own, so these pointers name members inherited through
    // Tools; the fields are listed again for the derived type.
    r.Register<HeroTools>("HeroTools")
        .Field("toolSets", &HeroTools::toolSets)
        .Field("CurrencyToolType", &HeroTools::CurrencyToolType);
    r.Register<ToolSet>("ToolSet").Field("HeroToolType", &ToolSet::HeroToolType);
    r.Register<HeroToolSet>("HeroToolSet").Field("HeroToolType", &HeroToolSet::HeroToolType);
    r.Register<HeroBody>("HeroBody")
        .Field("AnimationController", &HeroBody::AnimationController)
        .Field("HeroTools", &HeroBody::HeroTools);
    r.Register<HeroSkin>("HeroSkin").Field("HeroBody", &HeroSkin::HeroBody);
    // lastPosition is left out as running state, rewritten at the end of each LateUpdate.
    r.Register<HeroChair>("HeroChair")
        .Field("wheelSpeedMultiplier", &HeroChair::wheelSpeedMultiplier)
        .Field("wheels", &HeroChair::wheels);
    // stepLength has no entry, so it stays at its default of 0.9 unless code changes it.
    r.Register<ParticleSteps>("ParticleSteps")
        .Field("checkDistance", &ParticleSteps::checkDistance)
        .Field("footSets", &ParticleSteps::footSets);
    // Only the public references are listed; the props manager, joystick and battle zone are
    // handed to Construct.
    r.Register<Attacker>("Attacker")
        .Field("playerStorageSO", &Attacker::playerStorageSO)
        .Field("gameStorageSO", &Attacker::gameStorageSO)
        .Field("sphereCollider", &Attacker::sphereCollider)
        .Field("detector", &Attacker::detector)
        .Field("parentPlayer", &Attacker::parentPlayer)
        .Field("circleCanvasGroup", &Attacker::circleCanvasGroup)
        .Field("enemyTargetPointCanvas", &Attacker::enemyTargetPointCanvas);
    r.Register<HeroHealthBar>("HeroHealthBar").Field("heroStats", &HeroHealthBar::heroStats);
    r.Register<PlayerTargetArrow>("PlayerTargetArrow")
        .Field("minDistanceView", &PlayerTargetArrow::minDistanceView)
        .Field("bodyTransfrom", &PlayerTargetArrow::bodyTransfrom);
}
