/*
 * Fires pooled bullets and lets the gun fall when it is dropped. Creation switches the gun's
 * colliders off and fills the pool; each shot then takes a free bullet, releases it towards the
 * target and spends one round. Shot neither checks nor refills the magazine, so callers must look
 * at Bullets first.
 */
#include "game/combat/Gun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/BattleZone.h"
#include "game/combat/Bullet.h"
#include "game/combat/Level.h"
#include "game/frame/Installer.h"
#include "game/presentation/SoundsStorage.h"

void Gun::OnCreate() {
    SetCollidersEnabled(false);
    for (int i = 0; i < kPreparedBullets; ++i)
        CreateBullet();
}

Bullet* Gun::CreateBullet() {
    engine::GameObject* go = scene().Instantiate(bulletPrefab, &transform(), transform().position(),
                                                 transform().rotation());
    Bullet* bullet = go ? go->GetComponent<Bullet>() : nullptr;
    // A template without a Bullet is logged and its object destroyed, so the pool never holds
    // null; callers must accept a null result.
    if (!bullet) {
        engine::Log::Error("Gun: template \"" + bulletPrefab + "\" has no Bullet");
        if (go)
            scene().Destroy(go);
        return nullptr;
    }
    bullet->saveParent = &transform();
    bullet->Reserve();
    bullets.push_back(bullet);
    return bullet;
}

Bullet* Gun::GetFreeBullet() {
    return engine::FirstFree(bullets, [this] { return CreateBullet(); });
}

void Gun::Shot(IPerson* origin, IPerson* target) {
    Bullet* bullet = GetFreeBullet();
    // Without a bullet the shot still flashes, sounds and costs a round.
    if (bullet) {
        const engine::Vec3 start = shotPoint ? shotPoint->position() : transform().position();
        bullet->Release(start, origin, target);
    }
    if (particleFlash)
        particleFlash->Play();
    Bullets -= 1;
    SoundsStorage::SomeSoundPlayAt(SoundType::RifleShot, transform().position());
    // Exactly zero, so the reload sound goes with the shot that empties the magazine: from 15
    // rounds, the fifteenth.
    if (Bullets == 0)
        SoundsStorage::SomeSoundPlayAt(SoundType::RifleReload, transform().position());
}

void Gun::SetCollidersEnabled(bool enabled) {
    // Covers just the components on the gun's own object, so colliders on child objects, such as
    // the bullets pooled under it, are not switched.
    for (const auto& c : gameObject().Components()) {
        if (auto* collider = dynamic_cast<engine::Collider*>(c.get()))
            collider->SetEnabled(enabled);
    }
}

void Gun::Drop() {
    SetCollidersEnabled(true);
    BattleZone* battleZone = Installer::Get<BattleZone>();
    ::Level* level = battleZone ? battleZone->Level() : nullptr;
    // Without a battle zone or a level the gun is left with no parent.
    transform().SetParent(level ? &level->transform() : nullptr, true);
    if (mainRigidbody)
        mainRigidbody->isKinematic = false;
}
