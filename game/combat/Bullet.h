#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/tween/Tween.h"
#include "game/frame/ParticleType.h"

namespace engine {
class Transform;
}
class IPerson;
class Persons;

// A pooled round: flies in a straight line and hurts the first person it touches, of either
// team. Needs a trigger collider and a kinematic Rigidbody on its object.
class Bullet : public engine::Component {
public:
    // Flight length in world units.
    float shotDistance = 30.f;
    // Flight time in seconds.
    float flyDuration = 1.f;
    int32_t damage = 5;
    // Played where it hits.
    ParticleType particleTypeHit = ParticleType::None;
    // The pool holder (the gun), remembered when the bullet is created.
    engine::Ref<engine::Transform> saveParent;
    // The shooter of the current flight.
    IPerson* originPerson = nullptr;

    // In flight: its object is active.
    bool IsBusy() const;

    // Starts a flight from `beginPosition` along the line from `origin` to `target`.
    void Release(engine::Vec3 beginPosition, IPerson* origin, IPerson* target);
    // Back into the pool: inactive, still, under saveParent. When the pool holder has been
    // destroyed meanwhile (with its soldier, while the bullet flew), nobody can take the bullet
    // again: it is destroyed instead.
    void Reserve();

    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void StopFlight();

    Persons* persons = nullptr;
    // The shooter's component, to tell whether it still exists when the round hits (a shooter
    // destroyed during the flight earns nothing for it).
    engine::Ref<engine::Component> originLife;
    engine::Tween flight;
};
