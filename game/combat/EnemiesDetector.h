#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"
#include "game/frame/TeamType.h"

namespace engine {
class SphereCollider;
}
class IPerson;
class Persons;

// The sphere around a fighter that collects the persons who come near. Persons enter at the
// sphere's radius and leave when they die or move beyond 1.5 x the radius. Persons are found by
// the solid colliders they are registered with in Persons; the sphere ignores other triggers
// and reports no stays.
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
    const std::vector<IPerson*>& DetectedPersons() const { return detectedPersons; }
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

    void OnTriggerEnter(engine::Collider& other) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ListenForEntersOnly();
    engine::Routine Sweep();
    // Drops the dead and the far.
    void SweepOnce();

    IPerson* parentPerson = nullptr;
    Persons* personsController = nullptr;
    // Whether the entry's object still exists (a destroyed person is dropped, never used).
    static bool Alive(const engine::Ref<engine::Component>& life);

    IPerson* detected = nullptr;
    std::vector<IPerson*> detectedPersons;
    // The components behind the entries, in the same order.
    std::vector<engine::Ref<engine::Component>> detectedLives;
    IPerson* nearPerson = nullptr;
    engine::Ref<engine::Component> nearLife;
    float nearDistance = 0.f;
    bool started = false;
    bool running = false;
};
