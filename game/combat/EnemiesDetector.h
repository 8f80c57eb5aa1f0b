#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/time/Routine.h"
#include "game/frame/TeamType.h"

namespace engine {
class Collider;
class SphereCollider;
class Transform;
}  // namespace engine
class HeroStats;
class IPerson;
class Persons;

// The sphere around a fighter that collects the persons who come near. A person enters when the
// collider it is registered with in Persons begins to touch the sphere, and leaves when it dies
// or moves beyond 1.5 x the radius: a margin of half a radius against flicker at the edge. The
// physics world's sensor pass tells of the touches (the sphere takes no part in the trigger
// pairs); the sweep drops the dead and the far once a frame.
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

    // A body began to touch the sphere.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether the entry at `index` is a person that was destroyed since it was collected.
    bool Gone(size_t index) const { return entries[index].life.Ended(); }
    void LeaveThePhysics();
    void StartSweep();
    engine::Routine Sweep();
    // Drops the dead, the destroyed and the far.
    void SweepOnce();

    IPerson* parentPerson = nullptr;
    Persons* personsController = nullptr;
    // The person of the latest contact.
    IPerson* detected = nullptr;
    std::vector<IPerson*> detectedPersons;
    // Beside each entry, what a person keeps for its life: its component (none for a person
    // that is no component), its stats and its transform.
    struct Entry {
        engine::Ref<engine::Component> life;
        const HeroStats* stats = nullptr;
        const engine::Transform* where = nullptr;
    };
    std::vector<Entry> entries;
    IPerson* nearPerson = nullptr;
    engine::Ref<engine::Component> nearLife;
    float nearDistance = 0.f;
    bool started = false;
    bool sweeping = false;
};
