#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine
class Bullet;
class IPerson;

// A firearm with a magazine and its own pool of bullets (made in advance under the gun, the
// first free one is fired, one more is made when all are in flight; never destroyed).
class Gun : public engine::Component {
public:
    static constexpr int kPreparedBullets = 10;

    // The template of a bullet (its root holds a Bullet).
    std::string bulletPrefab;
    // Seconds between shots.
    float FrequencyShot = 0.2f;
    // Rounds left in the magazine.
    int32_t Bullets = 15;
    int32_t MagazineSize = 15;
    // Seconds.
    float ReloadDuration = 1.5f;
    // Where bullets start.
    engine::Transform* shotPoint = nullptr;
    // Muzzle flash; may be none.
    engine::ParticleSystem* particleFlash = nullptr;
    // The gun's own body, loose once the gun is dropped.
    engine::Rigidbody* mainRigidbody = nullptr;
    // The pool.
    std::vector<Bullet*> bullets;

    // Fires one round from shotPoint along the line from origin to target.
    void Shot(IPerson* origin, IPerson* target);
    // Falls under physics, left in the current level. The gun's own colliders stay off while it
    // is held (nothing reacts to a held gun, and they would overlap every sensor around its
    // holder); dropping switches them on.
    void Drop();

    // The first bullet not in flight, or a new one.
    Bullet* GetFreeBullet();

    void OnCreate() override;

private:
    Bullet* CreateBullet();
    void SetCollidersEnabled(bool enabled);
};
