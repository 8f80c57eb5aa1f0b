#include "game/combat/SoldierAttackState.h"

#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "game/combat/EnemiesDetector.h"
#include "game/combat/Gun.h"
#include "game/combat/Soldier.h"
#include "game/frame/Countdown.h"
#include "game/hero/AnimationController.h"

void SoldierAttackState::Enter() {
    currencyDurationShot = soldier->Gun->FrequencyShot;
    currencyDurationReload = soldier->Gun->ReloadDuration;
}

void SoldierAttackState::LogicUpdate() {
    Gun& gun = *soldier->Gun;
    const float dt = engine::Clock::deltaTime;
    engine::Transform& self = soldier->transform();
    EnemiesDetector* detector = soldier->EnemiesDetector;
    if (detector && detector->Avialable()) {
        // Nothing below moves the soldier before the turn is made: one look at where he is.
        const engine::Vec3 here = self.position();
        IPerson* target = detector->GetNearPerson(here);
        engine::Transform* targetTransform = target ? target->Transform() : nullptr;
        if (targetTransform) {
            targetPosition = targetTransform->position();
            targetPosition.y = here.y;
            // The running turn starts over towards the new point, as a new turn would; a new
            // one is made when it has ended (or a hit stopped it).
            if (!engine::Tweens::LookAgain(turn, self, targetPosition)) {
                turn.Kill();
                turn = engine::Tweens::LookAt(self, targetPosition, kTurnDuration, true)
                           .SetEase(engine::Ease::Flash);
            }
        }
        if (gun.Bullets > 0) {
            currencyDurationShot -= dt;
            if (Countdown::Elapsed(currencyDurationShot, gun.FrequencyShot)) {
                currencyDurationShot = gun.FrequencyShot;
                gun.Shot(soldier, target);
                if (soldier->AnimationController)
                    soldier->AnimationController->Punch("Attack");
            }
        }
    }
    if (gun.Bullets <= 0) {
        if (soldier->AnimationController)
            soldier->AnimationController->Reload(true);
        currencyDurationReload -= dt;
        if (Countdown::Elapsed(currencyDurationReload, gun.ReloadDuration)) {
            gun.Bullets = gun.MagazineSize;
            if (soldier->AnimationController)
                soldier->AnimationController->Reload(false);
            currencyDurationReload = gun.ReloadDuration;
        }
    }
}
