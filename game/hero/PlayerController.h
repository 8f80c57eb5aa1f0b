#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"
#include "game/combat/IPerson.h"
#include "game/frame/PropertyType.h"
#include "game/frame/TeamType.h"
#include "game/frame/WorldType.h"

namespace engine {
class CharacterMover;
class Collider;
class Joystick;
class Transform;
namespace inject {
class Container;
}
}  // namespace engine

class GameStorage;
class PlayerStorage;
class HeroBody;
class HeroStats;
class EnemiesDetector;
class MobRagdoll;
class PlayerTargetArrow;
class ResourcesStack;
class CineCameraController;
class Hub;

// The hero: joystick movement relative to the active camera, moves between the hub and the
// battle worlds, level preparation, damage, regeneration and death, and pick-up collection.
// It is also the player's combatant (team Union).
class PlayerController : public engine::Component, public IPerson {
public:
    // Editor-set references.
    GameStorage* gameStorageSO = nullptr;
    PlayerStorage* playerStorageSO = nullptr;
    engine::CharacterMover* characterController = nullptr;
    engine::Transform* bodyContainer = nullptr;
    ::HeroBody* HeroBody = nullptr;
    engine::Collider* mainCollider = nullptr;
    ::EnemiesDetector* EnemiesDetector = nullptr;
    MobRagdoll* mobRagdoll = nullptr;
    ::PlayerTargetArrow* PlayerTargetArrow = nullptr;
    ::ResourcesStack* ResourcesStack = nullptr;
    // The person's health (IPerson::HeroStats) and team (IPerson::Team).
    ::HeroStats* heroStats = nullptr;
    TeamType team = TeamType::Union;

    // State.
    bool IsMove = false;
    WorldType CurrencyWorld = WorldType::Hub;
    float baseSpeed = 0.f;
    bool isDizzed = false;
    static constexpr float gravityValue = -9.81f;
    engine::Vec3 playerVelocity{0.f};
    float horizontal = 0.f;
    float vertical = 0.f;
    engine::Vec3 rightCamera{0.f};
    engine::Vec3 forwardCamera{0.f};
    engine::Vec3 moveVector{0.f};
    bool groundedPlayer = false;

    // Raised whenever the hero is moved to another location.
    inline static engine::StaticEvent<WorldType> ChangedPlayerPositionAction;

    void Construct(engine::Joystick* joystick, CineCameraController* camera, Hub* hub);
    void InjectFrom(engine::inject::Container& c) override;

    // IPerson
    ::HeroStats* HeroStats() const override { return heroStats; }
    TeamType Team() const override { return team; }
    engine::Transform* Transform() const override;
    void InitPerson() override;

    // True while the hero is not dead.
    bool CanDamage() const;
    // The mover's radius and centre.
    float CollisionRadius() const;
    engine::Vec3 CollisionOffset() const;
    // Speed of the hero's own running: the mover's velocity in the horizontal move of the last
    // movement step (the fall is a separate move and does not count; a standing mover's
    // rounding residue reads as 0). 0 while the hero is not under control.
    float MoveSpeed() const;

    void PrepareToLevel();
    void OnUpgradePlayerProperty(PropertyType type);
    void ChangePlayerPostion(engine::Transform* target, float duration, WorldType worldType,
                             bool activeControl, std::function<void()> callback);
    void ReturnToHun();
    void SetActiveControl(bool isMove, bool active);
    void EndAttack();

    engine::Joystick* joystick() const { return joystickRef; }
    CineCameraController* cameraController() const { return cameraControllerRef; }
    Hub* hub() const { return hubRef; }
    // The pending regeneration routine is running.
    bool IsRegenerating() const;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Move();
    void OnDamaged(::HeroStats* damager);
    void OnDeath(::HeroStats* damager);
    void StopRegeneration();
    engine::Routine Regeneration();
    engine::Routine EndLocation();
    engine::Routine ReturnToHubRoutine();

    engine::Joystick* joystickRef = nullptr;
    CineCameraController* cameraControllerRef = nullptr;
    Hub* hubRef = nullptr;
    engine::Vec3 moveVelocity{0.f};
    engine::RoutineHandle regenerationRoutine;
    engine::Subscriptions subscriptions;
};
