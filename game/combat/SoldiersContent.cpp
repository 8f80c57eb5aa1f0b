/*
 * Tells the component registry which soldier, gun, bullet and training types exist and which
 * members can be filled by name. Each registration ties a type name to a C++ class, then chains
 * field names to member pointers. The strings are separate from the members: the compiler checks
 * the pointers but not the spelling of the names, so renaming a member leaves its registered name
 * as it was.
 */
#include "game/combat/SoldiersContent.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/AssaultRifle.h"
#include "game/combat/Bullet.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/Gun.h"
#include "game/combat/HeroStatsDummy.h"
#include "game/combat/MaterialsStorage.h"
#include "game/combat/MobRagdoll.h"
#include "game/combat/MutantStorage.h"
#include "game/combat/Soldier.h"
#include "game/combat/Target.h"
#include "game/combat/TrainingDummy.h"
#include "game/combat/TrainingSlot.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/GameStorage.h"
#include "game/hero/AnimationController.h"
#include "game/hub/RoomPart.h"
#include "game/progress/PlayerStorage.h"
#include "game/scene/ComponentRegistry.h"

namespace {

// Shared by the gun types so that their field lists can't drift apart. T must be Gun or derive
// from it, because the pointers are to members of Gun; a field added here reaches both
// registrations below.
template <typename T>
void GunFields(TypeBuilder<T> b) {
    // bulletPrefab goes through TemplateName rather than Field, unlike the plain values and
    // references after it.
    b.TemplateName("bulletPrefab", &Gun::bulletPrefab)
        .Field("FrequencyShot", &Gun::FrequencyShot)
        .Field("Bullets", &Gun::Bullets)
        .Field("MagazineSize", &Gun::MagazineSize)
        .Field("ReloadDuration", &Gun::ReloadDuration)
        .Field("shotPoint", &Gun::shotPoint)
        .Field("particleFlash", &Gun::particleFlash)
        .Field("mainRigidbody", &Gun::mainRigidbody);
}

}  // namespace

void RegisterSoldiersContent(ComponentRegistry& r) {
    // Takes in members inherited from Bot's side as well as the soldier's own. "Team" and
    // "HeroStats" are bound to the lower-case team and heroStats, so the names can't be derived
    // from the members. The states are left out because PrepareStateMachine creates them.
    r.Register<Soldier>("Soldier")
        .Field("mainCollider", &Soldier::mainCollider)
        .Field("mobRagdoll", &Soldier::mobRagdoll)
        .Field("AnimationController", &Soldier::AnimationController)
        .Field("EnemiesDetector", &Soldier::EnemiesDetector)
        .Field("Team", &Soldier::team)
        .Field("HeroStats", &Soldier::heroStats)
        .Field("Type", &Soldier::Type)
        .Field("Gun", &Soldier::Gun)
        .Field("skinnedMeshRenderer", &Soldier::skinnedMeshRenderer)
        .Field("meshes", &Soldier::meshes)
        .Field("materialsStorageSO", &Soldier::materialsStorageSO)
        .Field("offscreenTarget", &Soldier::offscreenTarget);
    GunFields(r.Register<Gun>("Gun"));
    // Registered under its own name with the same list: a registration for Gun alone would not
    // make the derived type known by this name.
    GunFields(r.Register<AssaultRifle>("AssaultRifle"));
    r.Register<Bullet>("Bullet")
        .Field("shotDistance", &Bullet::shotDistance)
        .Field("flyDuration", &Bullet::flyDuration)
        .Field("damage", &Bullet::damage)
        .Field("particleTypeHit", &Bullet::particleTypeHit);

    // The zone lists its slots, and a slot in turn refers to its dummy, so the three registrations
    // up to TrainingDummy describe one linked group.
    r.Register<TrainingZone>("TrainingZone")
        .Field("mutantStorageSO", &TrainingZone::mutantStorageSO)
        .Field("playerStorageSO", &TrainingZone::playerStorageSO)
        .Field("slots", &TrainingZone::slots);
    r.Register<TrainingSlot>("TrainingSlot")
        .Field("Price", &TrainingSlot::Price)
        .Field("ParentRoomPart", &TrainingSlot::ParentRoomPart)
        .Field("TrainingDummy", &TrainingSlot::TrainingDummy);
    // Uses the same "HeroStats", "Team" and "mainCollider" names as Soldier, so shared concepts
    // are spelled alike for both.
    r.Register<TrainingDummy>("TrainingDummy")
        .Field("mainCollider", &TrainingDummy::mainCollider)
        .Field("MutantPoint", &TrainingDummy::MutantPoint)
        .Field("HeroStats", &TrainingDummy::heroStats)
        .Field("Team", &TrainingDummy::team);
    // The fields are all named through HeroStats, from which the dummy's stats inherit them;
    // renaming one there breaks the build here, while its registered string stays put.
    r.Register<HeroStatsDummy>("HeroStatsDummy")
        .Field("gameStorageSO", &HeroStats::gameStorageSO)
        .Field("MaxHealth", &HeroStats::MaxHealth)
        .Field("Health", &HeroStats::Health)
        .Field("canPlayHit", &HeroStats::canPlayHit)
        .Field("canHideBar", &HeroStats::canHideBar);
}
