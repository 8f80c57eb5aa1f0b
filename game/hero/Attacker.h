#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"

namespace engine {
class CanvasGroup;
class Collider;
class Joystick;
class SphereCollider;
namespace inject {
class Container;
}
}  // namespace engine

class BattleZone;
class EnemiesDetector;
class GameStorage;
class IPerson;
class PlayerController;
class PlayerStorage;
class Props;
class PropsManager;

// The hero's attack in battle: props that enter the trigger sphere around the hero are
// collected (and shake); when the player lets go of the joystick in a started fight, every
// usable collected prop is lifted and thrown, 0.1 s apart, each at a random detected enemy. A
// landed throw hurts by the hero's Force and earns experience. While the joystick stays
// released the attack tries again every 0.5 s, so an enemy that walks up to a still hero is
// attacked too. Two ground markers show the
// attack: a circle that follows the hero and a point that glides to the nearest enemy.
class Attacker : public engine::Component {
public:
    static constexpr float MarkerFadeRate = 15.f;
    static constexpr float TargetPointSpeed = 25.f;
    static constexpr float CircleSnapSpeed = 500.f;
    static constexpr float CircleFollowSpeed = 6.f;
    // Collected props farther than this times the sphere's radius are let go.
    static constexpr float ReleaseFactor = 1.5f;
    static constexpr float ThrowInterval = 0.1f;
    static constexpr float VolleyPause = 0.5f;
    static constexpr float LiftHold = 0.2f;

    // Editor-set references.
    PlayerStorage* playerStorageSO = nullptr;
    GameStorage* gameStorageSO = nullptr;
    // The trigger around the hero; its radius is the collection range.
    engine::SphereCollider* sphereCollider = nullptr;
    // The hero's enemy detector.
    EnemiesDetector* detector = nullptr;
    PlayerController* parentPlayer = nullptr;
    // The circle marker around the hero and the point on the nearest enemy (alpha faded).
    engine::CanvasGroup* circleCanvasGroup = nullptr;
    engine::CanvasGroup* enemyTargetPointCanvas = nullptr;

    void Construct(::PropsManager* manager, engine::Joystick* stick, ::BattleZone* zone);
    void InjectFrom(engine::inject::Container& c) override;

    // Detaches the markers into world space and (re)starts the detector routine.
    void Prepare();
    // Starts (or restarts) the attack in a started fight; it throws while enemies are detected.
    void TryAttack();
    // Ends the attack animation; a running volley goes on.
    void CancelAttack();

    // The damage of one throw: the hero's Force, truncated toward zero.
    int32_t getDamageForce() const;
    // The collected props, in order of collection (an entry reads null once its prop is gone).
    const std::vector<engine::Ref<Props>>& DetectedProps() const { return detectedProps; }
    bool IsAttacking() const;
    bool IsDetecting() const;

    ::PropsManager* propsManager() const { return propsManagerRef; }
    engine::Joystick* joystick() const { return joystickRef; }
    ::BattleZone* battleZone() const { return battleZoneRef; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine DetectorRoutine();
    engine::Routine AttackRoutine();
    void DetectorTick();
    void Throw(Props& prop, IPerson& enemy);
    void Landed(engine::Ref<engine::Component> enemyLife, IPerson* enemy);
    void Subscribe();
    void StartDetector();
    void StopDetector();
    bool Available() const;
    bool BattleStarted() const;
    bool JoystickReleased() const;
    bool HasDetectedEnemy() const;

    ::PropsManager* propsManagerRef = nullptr;
    engine::Joystick* joystickRef = nullptr;
    ::BattleZone* battleZoneRef = nullptr;
    std::vector<engine::Ref<Props>> detectedProps;
    // Scratch list of the detected enemies of one throw (kept to avoid reallocating).
    std::vector<IPerson*> enemies;
    engine::RoutineHandle detectorRoutine;
    engine::RoutineHandle attackRoutine;
    bool prepared = false;
    engine::Subscriptions subscriptions;
};
