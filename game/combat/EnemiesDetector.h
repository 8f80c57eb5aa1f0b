#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/physics/Shape.h"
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
// previous query in the order they joined the physics world.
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
        Query();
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
    // Collects the persons who began to touch the sphere since the last query (once a frame).
    // `fromSweep`: called by the running sweep, which runs only while the detector is active
    // and enabled (so that need not be asked again). Gives the detector's own world position in
    // `ownPosition` (and true) when the query computed it on the way.
    bool Query(bool fromSweep = false, engine::Vec3* ownPosition = nullptr) const;
    void Collect(const Persons::Body& other) const;
    // Collects the bodies that began to touch the sphere (indexes for BodyAt).
    void CollectArrivals(Persons& persons, std::vector<uint32_t>& arrivals) const;
    // Searches the grid for the bodies touching the sphere and keeps the neighbourhood.
    void QueryAround(Persons& persons, const engine::Shape& sphere) const;
    static bool Bit(const std::vector<uint64_t>& bits, uint32_t slot) {
        return (slot >> 6) < bits.size() && (bits[slot >> 6] >> (slot & 63) & 1u) != 0;
    }
    static void SetBit(std::vector<uint64_t>& bits, uint32_t slot, bool on) {
        const size_t word = slot >> 6;
        if (word >= bits.size()) {
            if (!on)
                return;
            bits.resize(word + 1, 0u);
        }
        const uint64_t bit = uint64_t{1} << (slot & 63);
        bits[word] = on ? bits[word] | bit : bits[word] & ~bit;
    }
    // An entry within this share of the leave distance is kept by the sweep's squared test
    // alone, and the distances and moves a bound adds up are widened by kSlack against their
    // rounding.
    static constexpr float kSureKept = 0.999f;
    static constexpr double kSlack = 1.0001;
    // How many of the entries are sure to be kept now, by the last sweep's bound, given how far
    // the detector moved since it began (0: all are examined, and the bound starts anew).
    size_t SureKept(const Persons* persons, float ownMove, float leave) const;
    // A held slot let go by the sweep.
    void ForgetHeld(Persons& persons, uint32_t slot);
    engine::Routine Sweep();
    // Drops the dead and the far.
    void SweepOnce();

    Persons* Registry() const;

    // The state every query, sweep and search touches comes first, so that a detector costs a
    // few cache lines a frame (a big fight has hundreds of them).
    IPerson* parentPerson = nullptr;
    Persons* personsController = nullptr;
    mutable long long queriedFrame = -1;
    // The registry slots behind the entries of `detectedPersons`, in the same order: an entry
    // whose slot changed hands is a person who is gone, and while the slot is held the
    // snapshot's slot names the entry's person.
    struct Held {
        uint32_t slot = 0;
        uint32_t generation = 0;
    };
    mutable std::vector<Held> detectedSlots;
    // Counts the changes of `detectedSlots` (an entry collected, entries dropped).
    mutable uint64_t listChanges = 0;
    // The entries of `detectedSlots` whose person was of the target team (`targetsTeam`) when
    // it was made, in list order, for the searches: while the list and the registry's flags
    // stay as they were then, no other entry can be of the target team.
    mutable std::vector<Held> targets;
    mutable const Persons* targetsPersons = nullptr;
    mutable uint64_t targetsListChanges = 0;
    mutable uint64_t targetsFlagChanges = 0;
    mutable uint8_t targetsTeam = 0;
    // The entries of the `target` team flag as `targets` holds them (made anew when stale).
    const std::vector<Held>& Targets(Persons& persons, uint8_t target) const;
    // The neighbourhood: the slots whose bodies touched the sphere or were within kMargin of it
    // at the last full query. Until the sphere and the bodies together have moved kMargin, or a
    // body joins or leaves, no other body can touch the sphere, so a query tests only these
    // (and of them only the ones not held).
    //
    // A neighbour found apart from the sphere by a gap cannot touch it before the sphere and
    // the bodies together have moved that gap: it is tested again only once the neighbourhood's
    // measure of moves (`NeighbourhoodMoves`) reaches its `due`, which is its gap (a little
    // less, against rounding and a capsule shorter than a millimetre counting as a point)
    // added to the measure at the test. Until then its touching bit is false, as the test would
    // make it.
    struct Neighbour {
        uint32_t slot = 0;
        double due = 0.0;  // 0: tested at the next query
    };
    static constexpr float kMargin = 2.f;
    static constexpr double kGapShare = 0.999;
    static constexpr double kGapSlack = 5e-3;
    static constexpr size_t kTypicalCrowd = 32;
    mutable std::vector<Neighbour> neighbours;
    // The bodies' moves since the last full query (Persons::MoveTotal) plus the sphere's own
    // (each query's change of centre and radius, added up).
    double NeighbourhoodMoves(const Persons& persons) const {
        return (persons.MoveTotal() - neighbourhoodMove) + neighbourhoodSphereMoves;
    }
    // The due of a neighbour apart from the sphere by `gap` when the measure is `measure`.
    static double Due(double measure, float gap) {
        return gap > 0.f ? measure + static_cast<double>(gap) * kGapShare - kGapSlack : 0.0;
    }
    mutable double neighbourhoodSphereMoves = 0.0;
    // The slots held in `detectedSlots` (a bit each).
    mutable std::vector<uint64_t> held;
    // The registry slots whose bodies touched the sphere at the last query (a bit each), and the
    // registry's epoch then: a slot given out since is new whatever its bit says. The bits of
    // slots held in `detectedSlots` may be stale: whether those touch changes nothing.
    mutable std::vector<uint64_t> touching;
    mutable uint64_t neighbourhoodEpoch = 0;
    mutable uint64_t neighbourhoodBodies = 0;
    mutable double neighbourhoodMove = 0.0;
    mutable engine::Vec3 neighbourhoodCentre{0.f};
    mutable float neighbourhoodRadius = 0.f;
    // The sphere of the last query (when it got that far).
    mutable engine::Vec3 queryCentre{0.f};
    mutable float queryRadius = 0.f;
    mutable bool neighbourhoodValid = false;
    mutable bool queriedSphere = false;
    // What the last sweep proved about the entries it kept (the first `checked` of them): none
    // is dead, gone or unplaced while the registry's flags and the lives stay as they were, and
    // none is farther than kSureKept x the leave distance while the positions and the detector
    // together have moved less than `budget` (measured from `spotMoves` and `here`). A sweep
    // examines only the entries collected since, until one of those no longer holds.
    struct SweepBound {
        const Persons* persons = nullptr;
        uint64_t flagChanges = 0;
        uint64_t lifeChanges = 0;
        double positionMoves = 0.0;
        double budget = 0.0;
        engine::Vec3 here{0.f};
        float leave = 0.f;
        size_t checked = 0;
    };
    SweepBound bound;
    bool started = false;
    bool running = false;
    float nearDistance = 0.f;
    IPerson* nearPerson = nullptr;
    Held nearHeld;

    // What a query finds is kept from the readers' side too (the reads are const).
    mutable IPerson* detected = nullptr;
    mutable std::vector<IPerson*> detectedPersons;
    mutable std::vector<uint64_t> touchingScratch;
    mutable uint64_t touchingEpoch = 0;
    // Lists that live only during one query, shared by every detector (a query calls out to
    // nothing that queries again), so that they stop growing early.
    struct Scratch {
        std::vector<uint32_t> found;
        std::vector<Persons::Close> close;
        std::vector<uint32_t> arrivals;
    };
    static Scratch& Shared();
};
