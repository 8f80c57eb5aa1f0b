/*
 * Carries a prop through lift, throw, hiding and regrowth by chaining tweens and one timed
 * routine. Up and MoveTo move the prop's own transform, while the shake and the regrowth act on
 * bodyContainer, so the two can run side by side. CanUse goes false in Up and returns in Restore,
 * so a prop whose BeginRestore is not called, or whose canRestore is off, stays unusable.
 */
#include "game/combat/Props.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/inject/Container.h"
#include "engine/tween/Tweens.h"
#include "game/combat/PropsManager.h"
#include "game/frame/Installer.h"
#include "game/presentation/SoundsStorage.h"

void Props::Construct(PropsManager* manager) {
    propsManager = manager;
}

void Props::InjectFrom(engine::inject::Container& c) {
    c.Call(this, &Props::Construct);
}

// The return place is fixed at creation; moving the prop later doesn't change where it regrows.
void Props::OnCreate() {
    restorePosition = transform().position();
    restoreEuler = transform().eulerAngles();
}

void Props::OnDestroy() {
    // A destroyed level's props must not be found by the hero's attack any more.
    if (propsManager && mainCollider && propsManager->Get(mainCollider) == this)
        propsManager->Remove(mainCollider);
    // The tween callbacks capture this, so none may outlive the prop.
    engine::Tweens::Kill(&transform());
    if (bodyContainer)
        engine::Tweens::Kill(bodyContainer);
}

void Props::Prepare() {
    // Falls back to the installer when the container has not supplied a manager.
    if (!propsManager)
        propsManager = Installer::Get<PropsManager>();
    if (propsManager)
        propsManager->Add(this, mainCollider);
}

void Props::Up(engine::Vec3 position, float delay, std::function<void()> callback) {
    CanUse = false;
    PlayShake();
    SoundsStorage::SomeSoundPlayAt(SoundType::PropLift, transform().position());
    engine::Transform& self = transform();
    // Ends earlier movement first, so that two tweens don't pull at the same transform.
    engine::Tweens::Kill(&self);
    engine::Tweens::Move(self, position, 0.3f)
        .OnComplete([this, delay, callback = std::move(callback)]() mutable {
            engine::Transform& t = transform();
            // A move to where the prop already is serves as a timer: with a delay of 0.5 the
            // callback comes 0.8 s after the lift began.
            engine::Tween hold = engine::Tweens::Move(t, t.position(), delay);
            if (callback)
                hold.OnComplete(std::move(callback));
        });
}

void Props::MoveTo(engine::Vec3 position, std::function<void()> callback) {
    engine::Transform& self = transform();
    // Also ends the hold begun by Up. It must come before the scale and move below, which run on
    // this same transform and would be killed with it.
    engine::Tweens::Kill(&self);
    engine::Tweens::Scale(self, 0.4f, 0.3f);
    SoundsStorage::SomeSoundPlayAt(SoundType::PropThrow, self.position());
    engine::Tweens::Move(self, position, 0.3f)
        .SetEase(engine::Ease::Flash)
        .OnComplete([this, callback = std::move(callback)] {
            SoundsStorage::SomeSoundPlayAt(SoundType::PropHit, transform().position());
            // Hidden before the callback, which therefore finds the shake stopped and the body
            // inactive.
            Hide();
            if (callback)
                callback();
        });
}

void Props::Hide() {
    StopShake();
    if (bodyContainer)
        bodyContainer->gameObject().SetActive(false);
}

void Props::BeginRestore() {
    if (canRestore)
        StartRoutine(Restore());
}

void Props::PlayShake() {
    if (!bodyContainer)
        return;
    // Only the previous shake: a prop lifted while it regrows must still reach full size.
    shake.Kill();
    shake = engine::Tweens::ShakeRotation(*bodyContainer, 0.3f, 10.f, 10, 90.f, true,
                                          engine::ShakeRandomness::Full)
                .SetLoops(-1);
}

void Props::StopShake() {
    shake.Kill();
}

engine::Routine Props::Restore() {
    co_await engine::Wait(3.f);
    engine::Transform& self = transform();
    if (bodyContainer) {
        // Shrunk to nothing before it is shown, so the body doesn't appear at full size for a
        // moment.
        bodyContainer->SetLocalScale(engine::Vec3(0.f));
        bodyContainer->gameObject().SetActive(true);
        engine::Tweens::Kill(bodyContainer);
    }
    engine::Tweens::Kill(&self);
    if (bodyContainer) {
        // MoveTo left the prop's own scale at 0.4; it goes back to 1 when the body's 0.2 s
        // regrowth completes.
        engine::Tweens::Scale(*bodyContainer, 1.f, 0.2f)
            .SetEase(engine::Ease::Flash)
            .OnComplete([this] { transform().SetLocalScale(engine::Vec3(1.f)); });
    } else {
        self.SetLocalScale(engine::Vec3(1.f));
    }
    self.SetPosition(restorePosition);
    self.SetEulerAngles(restoreEuler);
    // Set without waiting for the regrowth, so the prop can be lifted while its body is still
    // growing.
    CanUse = true;
}
