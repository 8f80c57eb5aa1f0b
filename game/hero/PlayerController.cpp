/*
 * Drives the hero: joystick movement, preparation for a level, moves between hub and battle, and
 * the reactions to damage and death. LateUpdate runs Move only while the hero is alive, IsMove is
 * set and the character mover is enabled; SetActiveControl sets the last two together.
 * PrepareToLevel restores control, animation and stats, and so undoes what OnDeath switched off.
 * ChangePlayerPostion takes control away, tweens the transform to its target and gives control
 * back when that tween ends.
 */
#include "game/hero/PlayerController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/HeroStats.h"
#include "game/combat/Level.h"
#include "game/combat/MobRagdoll.h"
#include "game/combat/Persons.h"
#include "game/frame/GameManager.h"
#include "game/frame/GameStorage.h"
#include "game/frame/Installer.h"
#include "game/frame/Tags.h"
#include "game/frame/UIController.h"
#include "game/hero/AnimationController.h"
#include "game/hero/HeroBody.h"
#include "game/hero/HeroTools.h"
#include "game/hub/Hub.h"
#include "game/presentation/CineCameraController.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/PickUpObject.h"
#include "game/ui/LevelResultPanel.h"

namespace {

// Compared with squared lengths, so it stands for a length of 1e-5 and saves a square root.
constexpr float kMinSquaredLength = 1e-10f;
// Below this (1 mm/s) the mover's resolution against the ground is not movement.
constexpr float kStandingSquaredSpeed = 1e-6f;
// The rates are multiplied by the frame time to give the share of the remaining gap closed in a
// frame: 15 at 1/60 s closes a quarter of it. Clamp01 keeps a long frame from overshooting: 0.1 s
// would give 1.5 and is cut to 1.
constexpr float kTurnRate = 15.f;
constexpr float kFaceRate = 50.f;
constexpr float kMoveStateRate = 30.f;
constexpr float kRegenerationDelay = 2.5f;
constexpr float kDeathImpulse = 80.f;
constexpr float kLostLevelDelay = 3.f;
constexpr float kReturnDelay = 0.2f;

float Clamp01(float v) {
    return std::min(1.f, std::max(0.f, v));
}

// Normalised linear interpolation, the shortest way round.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
    // A quaternion and its negative are the same rotation; flipping one when the dot product is
    // negative keeps the blend on the shorter arc.
    if (glm::dot(from, to) < 0.f)
        to = -to;
    return glm::normalize(from * (1.f - t) + to * t);
}

}  // namespace

void PlayerController::Construct(engine::Joystick* joystick, CineCameraController* camera,
                                 Hub* hub) {
    joystickRef = joystick;
    cameraControllerRef = camera;
    hubRef = hub;
}

void PlayerController::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &PlayerController::Construct);
}

engine::Transform* PlayerController::Transform() const {
    return &transform();
}

// Runs on PrepareLevelAction, after the hero's collider and detector references are set, and makes
// the hero known to both Persons and its own detector.
void PlayerController::InitPerson() {
    if (Persons* persons = Installer::Get<Persons>())
        persons->Add(this, mainCollider);
    if (EnemiesDetector)
        EnemiesDetector->Init(this);
}

bool PlayerController::CanDamage() const {
    // A hero without stats counts as alive, so it can still move.
    return !heroStats || !heroStats->IsDead;
}

float PlayerController::CollisionRadius() const {
    return characterController ? characterController->radius : 0.f;
}

engine::Vec3 PlayerController::CollisionOffset() const {
    return characterController ? characterController->center : engine::Vec3(0.f);
}

float PlayerController::MoveSpeed() const {
    return glm::length(moveVelocity);
}

bool PlayerController::IsRegenerating() const {
    // The handle stays set after the routine has finished by itself, so the scheduler is asked as
    // well.
    return regenerationRoutine && scene().Routines().IsRunning(regenerationRoutine);
}

void PlayerController::OnEnable() {
    subscriptions.Add(GameManager::PrepareLevelAction, [this] { PrepareToLevel(); });
    subscriptions.Add(GameManager::PrepareLevelAction, [this] { InitPerson(); });
    if (heroStats) {
        subscriptions.Add(heroStats->OnDamagedAction, [this](::HeroStats* d) { OnDamaged(d); });
        subscriptions.Add(heroStats->OnDeathAction, [this](::HeroStats* d) { OnDeath(d); });
    }
}

void PlayerController::OnDisable() {
    subscriptions.Clear();
}

void PlayerController::LateUpdate() {
    if (CanDamage() && IsMove && characterController && characterController->enabled()) {
        Move();
    } else {
        // Without this MoveSpeed would go on reporting the last speed after control is taken away.
        moveVelocity = engine::Vec3(0.f);
    }
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(Tags::PickUp))
        return;
    if (auto* pickUp = other.gameObject().GetComponent<PickUpObject>())
        pickUp->PickUp(&transform());
}

void PlayerController::Move() {
    const float dt = engine::Clock::deltaTime;
    engine::Transform& self = transform();

    // 1. Input.
    if (isDizzed || !joystickRef) {
        horizontal = 0.f;
        vertical = 0.f;
    } else {
        horizontal = joystickRef->Horizontal();
        vertical = joystickRef->Vertical();
    }

    // 2. Ground.
    groundedPlayer = characterController->isGrounded();
    // Stops fall speed from piling up while standing; an upward speed is left alone.
    if (groundedPlayer && playerVelocity.y < 0.f)
        playerVelocity.y = 0.f;

    // 3. Camera basis: the camera's right, and its forward flattened onto the ground.
    engine::Camera* camera = cameraControllerRef ? cameraControllerRef->CurrencyCamera() : nullptr;
    rightCamera = camera ? camera->transform().right() : engine::kVecRight;
    // A cross product with the up axis has no vertical part, so the camera's pitch does not push
    // the hero into or off the ground.
    forwardCamera = glm::cross(rightCamera, engine::kVecUp);

    // 4. Direction and turning.
    moveVector = rightCamera * horizontal + forwardCamera * vertical;
    if (glm::dot(moveVector, moveVector) >= kMinSquaredLength) {
        const engine::Quat look = engine::QuatLookRotation(moveVector, engine::kVecUp);
        self.SetRotation(Nlerp(self.rotation(), look, Clamp01(dt * kTurnRate)));
    }

    // 5. Velocity; a diagonal is not faster.
    moveVector = (rightCamera * horizontal + forwardCamera * vertical) * baseSpeed;
    // Full input on both axes gives about 1.41 times baseSpeed and is scaled back to it; a
    // half-tilted stick stays at half speed.
    const float length = glm::length(moveVector);
    if (length > baseSpeed && length > 0.f)
        moveVector *= baseSpeed / length;

    // 6. Move.
    moveVector *= dt;
    characterController->Move(moveVector);
    // Read before the separate fall move in step 9, so that move does not enter the speed used for
    // the animation.
    moveVelocity = characterController->velocity();
    if (glm::dot(moveVelocity, moveVelocity) < kStandingSquaredSpeed)
        moveVelocity = engine::Vec3(0.f);

    // 7. Animate.
    if (HeroBody && HeroBody->AnimationController) {
        ::AnimationController* animation = HeroBody->AnimationController;
        const float s = animation->CurrencyMoveState();
        const float target = MoveSpeed() > 0.f ? 1.f : 0.f;
        // At 1/60 s half the gap closes each frame: from standing, the state goes 0, 0.5, 0.75 and
        // so on towards 1.
        animation->SetState(s + (target - s) * Clamp01(dt * kMoveStateRate));
    }

    // 8. Face the frame's displacement.
    const engine::Vec2 stick = joystickRef ? joystickRef->Direction() : engine::Vec2(0.f);
    if (glm::dot(moveVector, moveVector) >= kMinSquaredLength &&
        glm::dot(stick, stick) >= kMinSquaredLength) {
        // The displacement is short beside the unit forward vector, so it bends the facing only
        // partly until the share reaches 1, at frames of 0.02 s or longer; then the hero faces
        // straight along the move.
        const engine::Vec3 facing = glm::mix(self.forward(), moveVector, Clamp01(dt * kFaceRate));
        if (glm::dot(facing, facing) >= kMinSquaredLength)
            self.SetForward(facing);
    }

    // 9. Fall.
    playerVelocity.y += gravityValue * dt;
    characterController->Move(engine::Vec3(0.f, playerVelocity.y * dt, 0.f));
}

void PlayerController::PrepareToLevel() {
    SetActiveControl(true, true);

    // Both cameras get the hero as target before the switch below, so whichever becomes active
    // already follows it.
    auto& target = CineCameraController::ChangeCameraTargetAction;
    if (target.HasListeners())
        target.Invoke(CameraType::GameCamera, &transform(), FollowType::All);
    if (target.HasListeners()) {
        target.Invoke(CameraType::BattleCamera, &transform(), FollowType::All);
    }
    auto& change = CineCameraController::ChangeCameraAction;
    if (change.HasListeners())
        change.Invoke(CameraType::GameCamera, 0.f, nullptr);

    if (heroStats)
        heroStats->Config(TeamType::Union);
    // Reverses OnDeath: the animator poses the body again and the ragdoll's bodies return to
    // kinematic.
    if (HeroBody && HeroBody->AnimationController) {
        HeroBody->AnimationController->SetActiveAnimator(true);
    }
    if (mobRagdoll)
        mobRagdoll->ChangeKinematic(true);
    // The argument makes no difference; the call sets health, base speed and the hand tool in one
    // go.
    OnUpgradePlayerProperty(PropertyType::Speed);
}

void PlayerController::OnUpgradePlayerProperty(PropertyType type) {
    (void)type;  // every property is applied again
    if (heroStats)
        heroStats->SetHealth(100);
    if (gameStorageSO) {
        baseSpeed =
            gameStorageSO->GameParameters().Balance.GetCurrencyProprtyValue(PropertyType::Speed);
    }
    if (HeroBody && HeroBody->HeroTools)
        HeroBody->HeroTools->ChangeTools(ToolType::Hand);
}

void PlayerController::ChangePlayerPostion(engine::Transform* target, float duration,
                                           WorldType worldType, bool activeControl,
                                           std::function<void()> callback) {
    auto& change = CineCameraController::ChangeCameraAction;
    if (change.HasListeners()) {
        change.Invoke(
            worldType != WorldType::Hub ? CameraType::BattleCamera : CameraType::GameCamera, 0.1f,
            nullptr);
    }

    CurrencyWorld = worldType;
    if (HeroBody && HeroBody->AnimationController && HeroBody->AnimationController->Animator) {
        HeroBody->AnimationController->Animator->Rebind();
    }

    // A move still under way ends first (handing control back and running its callback), so
    // that it cannot give control back in the middle of this one.
    engine::Transform& self = transform();
    engine::Tweens::Kill(&self);

    // IsMove stops the input at once, while activeControl decides whether the character mover
    // stays enabled during the move.
    SetActiveControl(false, activeControl);

    // Attached to the end of the move tween, so it also runs when a later call kills that tween
    // early.
    auto arrived = [this, callback = std::move(callback)] {
        SetActiveControl(true, true);
        if (callback)
            callback();
    };
    if (!target) {
        engine::Log::Warning("PlayerController: no target to move the hero to");
        // Without a target the hero stays put, but control comes back, the callback runs and the
        // world change is still announced.
        arrived();
    } else {
        engine::Tween rotate = engine::Tweens::Rotate(self, target->eulerAngles(), duration)
                                   .SetEase(engine::Ease::Flash);
        engine::Tween move = engine::Tweens::Move(self, target->position(), duration)
                                 .SetEase(engine::Ease::Flash)
                                 .OnKill(std::move(arrived));
        if (duration <= 0.f) {
            // A teleport: done in this frame.
            rotate.Complete();
            move.Complete();
        }
    }

    // Sent once the move has been started: a teleport has already arrived by now, while a move
    // with a duration is still under way.
    ChangedPlayerPositionAction.Invoke(worldType);
}

void PlayerController::ReturnToHun() {
    UIController::RequestShowAlone(UIPanelType::ChangeLocation);
    StartRoutine(ReturnToHubRoutine());
}

engine::Routine PlayerController::ReturnToHubRoutine() {
    co_await engine::Wait(kReturnDelay);
    // Restores the hero before the teleport, which then picks the hub camera. The mover is
    // disabled while the position is set, and arrival enables it again.
    PrepareToLevel();
    ChangePlayerPostion(hubRef ? hubRef->HeroSpawnPoint : nullptr, 0.f, WorldType::Hub, false,
                        nullptr);
}

void PlayerController::SetActiveControl(bool isMove, bool active) {
    IsMove = isMove;
    if (characterController)
        characterController->SetEnabled(active);
}

void PlayerController::EndAttack() {
    SetActiveControl(true, true);
}

void PlayerController::StopRegeneration() {
    if (regenerationRoutine)
        StopRoutine(regenerationRoutine);
    // Clearing the handle makes IsRegenerating false and keeps a later call from stopping an old
    // routine.
    regenerationRoutine = {};
}

// Health is not refilled gradually: it jumps to the maximum after 2.5 s without damage, since each
// hit restarts the wait.
engine::Routine PlayerController::Regeneration() {
    co_await engine::Wait(kRegenerationDelay);
    if (heroStats)
        heroStats->SetHealth(heroStats->MaxHealth);
}

void PlayerController::OnDamaged(::HeroStats* damager) {
    (void)damager;
    StopRegeneration();
    if (CanDamage())
        regenerationRoutine = StartRoutine(Regeneration());

    if (!bodyContainer)
        return;
    // Ending the previous shake resets the scale to 1, so that quick hits do not start from a
    // half-shaken size.
    engine::Tweens::Kill(bodyContainer);
    // A tween whose target is gone ends without callbacks, so the plain pointer is safe (and
    // small enough for the callback to hold without allocating).
    engine::Transform* container = bodyContainer;
    engine::Tweens::ShakeScale(*bodyContainer, 0.05f, 0.1f, 10, 90.f, true,
                               engine::ShakeRandomness::Full)
        .SetEase(engine::Ease::Flash)
        .OnKill([container] { container->SetLocalScale(engine::Vec3(1.f)); });
}

void PlayerController::OnDeath(::HeroStats* damager) {
    // A refill still waiting would otherwise give health back to a dead hero.
    StopRegeneration();
    SetActiveControl(false, false);
    StartRoutine(EndLocation());
    if (HeroBody && HeroBody->AnimationController) {
        // The animator goes off before the ragdoll is released, or both would drive the same
        // bones.
        HeroBody->AnimationController->SetActiveAnimator(false);
    }
    if (!mobRagdoll)
        return;
    mobRagdoll->ChangeKinematic(false);
    engine::Vec3 direction(0.f);
    if (damager) {
        const engine::Vec3 towards = damager->transform().position() - transform().position();
        const float length = glm::length(towards);
        // Guards the division when both stand at the same spot; the direction then stays zero, as
        // it does without a damager.
        if (length > 1e-5f)
            direction = towards / length;
    }
    mobRagdoll->AddBodyForce(direction, kDeathImpulse);
}

// Announces the end of the level and hides the panels at once, then waits 3 s before reporting the
// failed level and showing the result. The result is set to Lose before its panel is requested, so
// the panel does not open with an earlier outcome.
engine::Routine PlayerController::EndLocation() {
    if (Level::LevelFinish.HasListeners())
        Level::LevelFinish.Invoke();
    UIController::RequestShowAlone(UIPanelType::None);
    co_await engine::Wait(kLostLevelDelay);
    if (playerStorageSO && playerStorageSO->ConcretePlayerData()) {
        engine::Analytics::Current().LevelFailed(
            playerStorageSO->ConcretePlayerData()->BattleZone.Level);
    }
    if (LevelResultPanel* panel = Installer::Get<LevelResultPanel>()) {
        panel->SetLevelResult(LevelResult::Lose);
    }
    UIController::RequestShowAlone(UIPanelType::LevelResult);
}
