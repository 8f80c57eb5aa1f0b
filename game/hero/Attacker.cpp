/*
 * Lets the hero collect nearby props and throw them at detected enemies. Trigger contacts fill
 * detectedProps, and a per-frame detector routine drops props out of reach and drives the two
 * markers. Releasing the joystick in a started battle starts AttackRoutine, which sends props
 * through Throw; Landed then deals the damage and grants XP. The detector first starts with
 * PrepareLevelAction, and disabling the component stops both routines.
 */
#include "game/hero/Attacker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Joystick.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/combat/BattleZone.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/IPerson.h"
#include "game/combat/Props.h"
#include "game/combat/PropsManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/GameStorage.h"
#include "game/frame/Installer.h"
#include "game/frame/PropertyType.h"
#include "game/frame/Tags.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroBody.h"
#include "game/hero/PlayerController.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/GamePanelController.h"

namespace {

// Compared with a squared length, so a stick deflection below 0.00001 counts as released.
constexpr float kMinSquaredLength = 1e-10f;
constexpr float kLiftHeight = 5.f;
constexpr float kLiftScatter = 3.f;
constexpr float kLiftForward = 2.f;

// Moves at most maxStep and never past the goal: from 0 to 10 with step 4 gives 4, 8, 10. The
// zero-distance test also keeps the division below from dividing by zero.
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    const engine::Vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance <= maxStep || distance <= 0.f)
        return to;
    return from + delta * (maxStep / distance);
}

// Closer than this, a fade has arrived. The eased step alone stalls one float step short of
// 1, and a marker that never reads fully shown would never switch to its lagging follow.
constexpr float kFadeArrived = 1e-4f;

void Fade(engine::CanvasGroup* group, float target, float dt) {
    if (!group)
        return;
    float alpha = group->alpha;
    // Each step covers a share of the remaining gap: with a share of 0.25, alpha goes 0, 0.25,
    // 0.4375. Capping the share at 1 prevents overshoot after a long frame.
    alpha += (target - alpha) * std::min(1.f, std::max(0.f, dt * Attacker::MarkerFadeRate));
    if (std::abs(target - alpha) < kFadeArrived)
        alpha = target;
    group->alpha = alpha;
}

AnimationController* HeroAnimation(const PlayerController* player) {
    if (!player || !player->HeroBody)
        return nullptr;
    return player->HeroBody->AnimationController;
}

}  // namespace

void Attacker::Construct(::PropsManager* manager, engine::Joystick* stick, ::BattleZone* zone) {
    propsManagerRef = manager;
    joystickRef = stick;
    battleZoneRef = zone;
    // A late injection still reaches the joystick's events.
    if (isActiveAndEnabled())
        Subscribe();
}

void Attacker::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &Attacker::Construct);
}

void Attacker::Subscribe() {
    // Both OnEnable and Construct come here; clearing first keeps one release from starting
    // TryAttack twice.
    subscriptions.Clear();
    subscriptions.Add(GameManager::PrepareLevelAction, [this] { Prepare(); });
    if (joystickRef) {
        subscriptions.Add(joystickRef->OnPointerUp, [this] { TryAttack(); });
        subscriptions.Add(joystickRef->OnPointerDown, [this] { CancelAttack(); });
    }
}

void Attacker::OnEnable() {
    Subscribe();
    // Disabling stopped the detector; once prepared, an enabled attacker keeps detecting.
    if (prepared)
        StartDetector();
}

void Attacker::OnDisable() {
    subscriptions.Clear();
    StopDetector();
    if (attackRoutine)
        StopRoutine(attackRoutine);
    attackRoutine = {};
}

void Attacker::Prepare() {
    // The markers leave their parents because LateUpdate and DetectorTick place them; a moving
    // parent would add its own motion.
    if (circleCanvasGroup)
        circleCanvasGroup->transform().SetParent(nullptr, true);
    if (enemyTargetPointCanvas)
        enemyTargetPointCanvas->transform().SetParent(nullptr, true);
    prepared = true;
    StartDetector();
}

void Attacker::StartDetector() {
    // Stopping the old routine first keeps a repeated Prepare from running two detectors, which
    // would fade and move the markers twice a frame.
    StopDetector();
    detectorRoutine = StartRoutine(DetectorRoutine());
}

void Attacker::StopDetector() {
    if (detectorRoutine)
        StopRoutine(detectorRoutine);
    detectorRoutine = {};
}

bool Attacker::IsAttacking() const {
    // The handle stays set after the routine ends by itself, so the scheduler has to be asked as
    // well.
    return attackRoutine && scene().Routines().IsRunning(attackRoutine);
}

bool Attacker::IsDetecting() const {
    return detectorRoutine && scene().Routines().IsRunning(detectorRoutine);
}

int32_t Attacker::getDamageForce() const {
    if (!gameStorageSO)
        return 0;
    const float force =
        gameStorageSO->GameParameters().Balance.GetCurrencyProprtyValue(PropertyType::Force);
    // Drops the fraction: a force of 12.9 deals 12 damage.
    return static_cast<int32_t>(std::trunc(force));
}

bool Attacker::BattleStarted() const {
    return battleZoneRef && battleZoneRef->IsLevelStarted();
}

bool Attacker::Available() const {
    return BattleStarted() && detector && detector->Avialable();
}

bool Attacker::JoystickReleased() const {
    // Without a joystick nothing can be held, so the stick counts as released.
    if (!joystickRef)
        return true;
    const engine::Vec2 d = joystickRef->Direction();
    return glm::dot(d, d) < kMinSquaredLength;
}

void Attacker::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(Tags::Props))
        return;
    if (!propsManagerRef)
        propsManagerRef = Installer::Get<::PropsManager>();
    if (!propsManagerRef)
        return;
    Props* prop = propsManagerRef->Get(&other);
    if (!prop)
        return;
    // A prop already in the list is neither shaken again nor added twice, which would give it two
    // turns in a volley.
    for (const engine::Ref<Props>& known : detectedProps) {
        if (known.Get() == prop)
            return;
    }
    prop->PlayShake();
    detectedProps.emplace_back(prop);
}

engine::Routine Attacker::DetectorRoutine() {
    // Has no end of its own; StopDetector ends it.
    for (;;) {
        DetectorTick();
        co_await engine::NextFrame();
    }
}

void Attacker::DetectorTick() {
    const float dt = engine::Clock::deltaTime;
    const bool available = Available();
    const float target = available ? 1.f : 0.f;
    Fade(circleCanvasGroup, target, dt);
    Fade(enemyTargetPointCanvas, target, dt);

    auto& hint = GamePanelController::ShowAttackTutorialAction;
    // Sent on every tick, with false too, so listeners can hide the hint again. It is true only
    // while the stick is held and a target is available.
    if (hint.HasListeners())
        hint.Invoke(available && !JoystickReleased());

    const engine::Vec3 own = transform().position();
    if (enemyTargetPointCanvas) {
        // The marker heads for the nearest detected person while one is available, and otherwise
        // returns to the player, or to this object if no player is set.
        engine::Vec3 goal = parentPlayer ? parentPlayer->transform().position() : own;
        if (available) {
            IPerson* near = detector->GetNearPerson(own);
            if (near && near->Transform())
                goal = near->Transform()->position();
        }
        engine::Transform& marker = enemyTargetPointCanvas->transform();
        marker.SetPosition(MoveTowards(marker.position(), goal, dt * TargetPointSpeed));
    }

    // Release distance scales with the trigger radius: a radius of 4 and a factor of 1.5 would
    // keep props up to a distance of 6.
    const float reach = (sphereCollider ? sphereCollider->radius : 0.f) * ReleaseFactor;
    std::erase_if(detectedProps, [&](const engine::Ref<Props>& entry) {
        Props* prop = entry.Get();
        if (!prop)
            return true;  // its level is gone
        if (glm::distance(prop->transform().position(), own) <= reach)
            return false;
        prop->StopShake();
        return true;
    });
}

void Attacker::LateUpdate() {
    if (!circleCanvasGroup)
        return;
    const float dt = engine::Clock::deltaTime;
    const engine::Vec3 goal =
        parentPlayer ? parentPlayer->transform().position() : transform().position();
    // The circle uses the snap speed until its alpha is exactly 1, a value Fade sets once it is
    // close enough.
    const float speed = circleCanvasGroup->alpha < 1.f ? CircleSnapSpeed : CircleFollowSpeed;
    engine::Transform& circle = circleCanvasGroup->transform();
    circle.SetPosition(MoveTowards(circle.position(), goal, speed * dt));
}

void Attacker::TryAttack() {
    // A release in a started fight begins the attack even with nobody in reach: it keeps
    // trying, one pause apart, while the stick stays released, and throws once an enemy is
    // detected. The hero's own body and its allies are detected too and never count.
    if (!BattleStarted())
        return;
    // A new release replaces the running attack, so two volleys never overlap.
    if (attackRoutine)
        StopRoutine(attackRoutine);
    attackRoutine = StartRoutine(AttackRoutine());
}

bool Attacker::HasDetectedEnemy() const {
    if (!detector)
        return false;
    for (IPerson* person : detector->DetectedPersons()) {
        if (person && person->Team() == TeamType::Enemy)
            return true;
    }
    return false;
}

void Attacker::CancelAttack() {
    // Only the animation ends here. AttackRoutine goes on with its volley and tests the stick
    // after the pause that follows.
    if (AnimationController* animation = HeroAnimation(parentPlayer))
        animation->Attack(false);
}

engine::Routine Attacker::AttackRoutine() {
    do {
        // A volley: every usable collected prop, one throw apart, each at a random enemy.
        for (size_t i = 0; i < detectedProps.size() && HasDetectedEnemy(); ++i) {
            // Indexed access, with the size read anew each pass, because the detector and the
            // trigger can change the list during the waits below.
            Props* prop = detectedProps[i].Get();
            const bool heroAlive = !parentPlayer || parentPlayer->CanDamage();
            // Skipping comes before the wait, so an unusable prop costs no throw interval.
            if (!BattleStarted() || !heroAlive || !prop || !prop->CanUse)
                continue;
            // Rebuilt for every throw, since detection can change between throws. It can't be
            // empty: the loop condition has just found an enemy, and the routine has not been
            // suspended since.
            enemies.clear();
            for (IPerson* person : detector->DetectedPersons()) {
                if (person && person->Team() == TeamType::Enemy)
                    enemies.push_back(person);
            }
            IPerson* enemy = enemies[engine::Random::Range(0, static_cast<int>(enemies.size()))];
            Throw(*prop, *enemy);
            co_await engine::Wait(ThrowInterval);
        }
        co_await engine::Wait(VolleyPause);
    } while (BattleStarted() && JoystickReleased());
}

void Attacker::Throw(Props& prop, IPerson& enemy) {
    if (AnimationController* animation = HeroAnimation(parentPlayer))
        animation->Attack(true);
    // A tween still running on the body would compete with the lift.
    if (prop.bodyContainer)
        engine::Tweens::Kill(prop.bodyContainer);

    const engine::Vec3 lift = transform().position() + engine::kVecUp * kLiftHeight +
                              engine::Random::InsideUnitSphere() * kLiftScatter +
                              engine::kVecForward * kLiftForward;
    // The callbacks run later, when attacker, prop or enemy may be gone, so each is held through a
    // Ref. IPerson is followed through its component, and the raw target pointer is used only
    // after enemyLife has been checked.
    engine::Ref<Attacker> self(this);
    engine::Ref<Props> thrown(&prop);
    engine::Ref<engine::Component> enemyLife(dynamic_cast<engine::Component*>(&enemy));
    IPerson* target = &enemy;
    prop.Up(lift, LiftHold, [self, thrown, enemyLife, target] {
        Props* p = thrown.Get();
        if (!p)
            return;
        // The throw goes where the enemy stands now; one that is gone leaves the prop at rest.
        if (!enemyLife.Get() || !target->Transform()) {
            p->BeginRestore();
            return;
        }
        // The enemy's position is read once, after the lift; the flight does not follow later
        // movement.
        p->MoveTo(target->Transform()->position(), [self, thrown, enemyLife, target] {
            if (Attacker* a = self.Get())
                a->Landed(enemyLife, target);
            // Outside the attacker check, so the prop is restored even when the attacker no longer
            // exists.
            if (Props* landed = thrown.Get())
                landed->BeginRestore();
        });
    });
}

void Attacker::Landed(engine::Ref<engine::Component> enemyLife, IPerson* enemy) {
    if (!enemyLife.Get())
        return;
    HeroStats* stats = enemy->HeroStats();
    // Several props may be in flight at one enemy; those landing after its death give neither
    // damage nor XP.
    if (!stats || stats->IsDead)
        return;
    // Force is read at landing, so an upgrade made during the flight already counts.
    stats->Damage(parentPlayer ? parentPlayer->HeroStats() : nullptr, getDamageForce());
    if (!playerStorageSO)
        return;
    // A killing hit earns both amounts: with XpKill 10 and XpDamage 2 it adds 12, any other hit 2.
    if (stats->IsDead)
        playerStorageSO->AddXP(stats->XpKill);
    playerStorageSO->AddXP(stats->XpDamage);
}
