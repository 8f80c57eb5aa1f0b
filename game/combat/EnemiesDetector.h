#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"
#include "game/combat/Persons.h"
#include "game/frame/TeamType.h"

namespace engine {
class SphereCollider;
}
class IPerson;

// The sphere around a fighter that collects the persons who come near. Persons enter at the
// sphere's radius (when the solid collider they are registered with in Persons begins to touch
// the sphere) and leave when they die or move beyond 1.5 x the radius. The sphere takes no part
// in the physics: the detector looks up the registered colliders touching it once per frame, at
// the first read of the frame (or its sweep), and takes the ones that were not touching at the
// previous look in the order they joined the physics world.
class EnemiesDetector : public engine::Component {
public:
    static constexpr float LeaveFactor = 1.5f;

    // Its radius is the detection range.
    engine::SphereCollider* sphereCollider = nullptr;

    // Binds the detector to its fighter and starts the sweep once; later calls only change the
    // owner.
    void Init(IPerson* person);

    IPerson* ParentPerson() const { return parentPerson; }
    Persons* PersonsController() const { return personsController; }
    // In order of first contact, without duplicates; both teams.
    const std::vector<IPerson*>& DetectedPersons() const {
        Look();
        return detectedPersons;
    }
    // The other team of the owner.
    TeamType targetTeam() const;
    // A living person of the target team is collected.
    bool Avialable() const;
    // The nearest collected person of the target team (the first of equals). With none left it
    // returns the result of the previous search.
    IPerson* GetNearPerson(engine::Vec3 origin);
    float NearDistance() const { return nearDistance; }
    // Distance beyond which a collected person is dropped.
    float LeaveDistance() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void LeaveThePhysics();
    // Collects the persons who began to touch the sphere since the last look (once a frame).
    void Look() const;
    void Collect(const engine::Collider& other) const;
    engine::Routine Sweep();
    // Drops the dead and the far.
    void SweepOnce();

    IPerson* parentPerson = nullptr;
    Persons* personsController = nullptr;
    // Whether the entry's object still exists (a destroyed person is dropped, never used).
    static bool Alive(const engine::Ref<engine::Component>& life);

    // What a look finds is kept from the readers' side too (the reads are const).
    mutable IPerson* detected = nullptr;
    mutable std::vector<IPerson*> detectedPersons;
    // The components behind the entries, in the same order.
    mutable std::vector<engine::Ref<engine::Component>> detectedLives;
    // Serials of the registered colliders touching the sphere at the last look, ascending.
    mutable std::vector<uint32_t> touching;
    mutable std::vector<uint32_t> touchingScratch;
    mutable std::vector<const Persons::Body*> found;
    mutable long long lookedFrame = -1;
    IPerson* nearPerson = nullptr;
    engine::Ref<engine::Component> nearLife;
    float nearDistance = 0.f;
    bool started = false;
    bool running = false;
};
