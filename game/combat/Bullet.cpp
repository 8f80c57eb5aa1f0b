#include "game/combat/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/combat/HeroStats.h"
#include "game/combat/IPerson.h"
#include "game/combat/Persons.h"
#include "game/frame/Installer.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/SoundsStorage.h"

bool Bullet::IsBusy() const {
    return gameObject().activeSelf();
}

void Bullet::OnCreate() {
    saveParent = transform().parent();
}

void Bullet::OnDestroy() {
    StopFlight();
}

void Bullet::StopFlight() {
    // Only the bullet moves its transform: its own flight is killed, without a search through
    // every tween by target.
    if (flight.IsActive())
        flight.Kill();
    flight = {};
}

void Bullet::Release(engine::Vec3 beginPosition, IPerson* origin, IPerson* target) {
    originPerson = origin;
    originLife = dynamic_cast<engine::Component*>(origin);
    gameObject().SetActive(true);
    transform().SetParent(nullptr, true);
    StopFlight();
    transform().SetPosition(beginPosition);

    // The flight follows the line between the two persons, not from the muzzle.
    engine::Vec3 direction(0.f);
    if (origin && target && origin->Transform() && target->Transform()) {
        const engine::Vec3 line = target->Transform()->position() - origin->Transform()->position();
        const float length = glm::length(line);
        if (length > 0.00001f)
            direction = line / length;
    }
    flight =
        engine::Tweens::Move(transform(), beginPosition + direction * shotDistance, flyDuration)
            .SetEase(engine::Ease::Flash)
            .OnComplete([this] { Reserve(); });
}

void Bullet::Reserve() {
    gameObject().SetActive(false);
    StopFlight();
    if (saveParent.Ended()) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    transform().SetParent(saveParent.Get(), true);
}

void Bullet::OnTriggerEnter(engine::Collider& other) {
    if (!IsBusy())
        return;
    if (!persons)
        persons = Installer::Get<Persons>();
    IPerson* person = persons ? persons->Get(&other) : nullptr;
    if (!person)
        return;  // scenery: the bullet flies on
    // The muzzle may sit inside the shooter's own body: a round never hurts whoever fired it.
    if (person == originPerson)
        return;
    if (ParticleController::PlayParticleAction.HasListeners())
        ParticleController::PlayParticleAction.Invoke(transform().position(), particleTypeHit);
    SoundsStorage::SomeSoundPlayAt(SoundType::BulletHit, transform().position());
    IPerson* shooter = originLife.Ended() ? nullptr : originPerson;
    if (::HeroStats* stats = person->HeroStats())
        stats->Damage(shooter ? shooter->HeroStats() : nullptr, damage);
    Reserve();
}
