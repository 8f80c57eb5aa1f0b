#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec.h"
#include "engine/physics/Shape.h"
#include "engine/time/Clock.h"
#include "game/combat/HeroStats.h"
#include "game/frame/TeamType.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class IPerson;

// The scene's registry that maps a body collider to the person who owns it, so that a contact
// with a collider becomes a contact with a person.
//
// Each registered collider holds a numbered slot while it is registered. Once per frame, at the
// first question asked, the registry takes a snapshot of its persons: for every slot whether its
// owner lives, where the owner stands and its stats; and for the solid colliders in a physics
// world their shapes, in a grid over the ground. The detectors read that snapshot instead of
// walking every person's objects themselves (hundreds of detectors, each with dozens of persons
// around it, in a big fight).
class Persons : public engine::Component {
public:
    struct Entry {
        IPerson* person = nullptr;
        // The owner's component: an entry whose owner was destroyed hands out nobody.
        engine::Ref<engine::Component> life;
        bool isComponent = false;
        // The collider itself: the key is only a pointer, and a destroyed collider's address can
        // be freed before its owner goes.
        engine::Ref<engine::Component> colliderLife;
        uint32_t slot = 0;
    };
    std::unordered_map<const engine::Collider*, Entry> persons;

    // Adds the pair unless the collider is already registered to a living owner (the first
    // owner stays; a destroyed owner's entry is taken over, since a new collider may be made
    // where the old one was).
    void Add(IPerson* person, const engine::Collider* collider);
    // Forgets a collider (a destroyed owner's key would otherwise stay for good).
    void Remove(const engine::Collider* collider);
    // The living owner of the collider, or none.
    IPerson* Get(const engine::Collider* collider) const;
    int Count() const { return static_cast<int>(persons.size()); }

    // A registered collider's slot as this frame's snapshot shows it. `generation` changes each
    // time the slot is given to another registration, so a holder of (slot, generation) can tell
    // that its person is gone.
    struct Slot {
        IPerson* person = nullptr;
        const HeroStats* stats = nullptr;
        uint32_t generation = 0;
        // The registry's count of registrations when the slot was given out.
        uint64_t addedEpoch = 0;
        bool used = false;    // registered
        bool living = false;  // registered, and the owner and its collider exist
    };
    // This frame's snapshot of the slots (taken now if it is not yet), indexed by slot. Valid
    // until the next registration change.
    const Slot* Snapshot() {
        EnsureSnapshot();
        return slots.data();
    }
    const Slot& SlotAt(uint32_t slot) { return Snapshot()[slot]; }
    // The part of the snapshot the detectors read for every person they hold, every frame:
    // per slot where its person stands and its generation in 16 bytes, and a byte of flags (a
    // big fight's slots then fit the fastest cache).
    struct Position {
        engine::Vec3 position{0.f};  // of the person's transform (when kPlaced)
        uint32_t generation = 0;     // the slot's
    };
    enum Flag : uint8_t {
        kLiving = 1,
        kPlaced = 2,  // the owner has a transform
        kDead = 4,    // IsDead when the snapshot was taken (see IsDeadAt)
        kStats = 8,   // the owner has stats
        kUnion = 16,
        kEnemy = 32,
    };
    const Position* Positions() {
        EnsureSnapshot();
        return positions.data();
    }
    const uint8_t* Flags() {
        EnsureSnapshot();
        return flags.data();
    }
    static uint8_t TeamFlag(TeamType team) {
        return team == TeamType::Union ? kUnion : team == TeamType::Enemy ? kEnemy : 0;
    }
    // Whether the (slot, generation) pair names a living registration in the snapshot.
    static bool Holds(const Position& pos, uint8_t flag, uint32_t generation) {
        return (flag & kLiving) != 0 && pos.generation == generation;
    }
    // Whether the slot's person is dead now: the snapshot's flag while no life changed since it
    // was taken, the stats themselves otherwise.
    bool IsDead(uint32_t slot, uint8_t flag) const {
        if (LivesAsInSnapshot())
            return (flag & kDead) != 0;
        const HeroStats* stats = slots[slot].stats;
        return stats && stats->IsDead;
    }
    // Counts the snapshots taken: the positions, flags and slots stay as they are while it stays.
    uint64_t SnapshotNumber() const { return snapshotCount; }
    // No life changed since the snapshot was taken: IsDead reads the snapshot's flags alone.
    bool LivesAsInSnapshot() const { return HeroStats::LifeChanges() == snapshotLifeChanges; }
    uint32_t SlotCount() const { return static_cast<uint32_t>(slots.size()); }
    // Registrations so far; a slot given out after a reader's query has addedEpoch above it.
    uint64_t Epoch() const { return epoch; }

    // A registered collider that is in its physics world (enabled, on an active object), as it
    // stands in this frame.
    struct Body {
        const engine::Collider* collider = nullptr;
        const engine::GameObject* object = nullptr;
        uint32_t serial = 0;
        uint32_t slot = 0;
        engine::Shape shape;
        engine::Aabb box;
    };
    // The registered solid colliders in a physics world whose shapes overlap `sphere`, other
    // than those on `exclude`'s object (sensors look for the others), appended to `touching` as
    // indexes for BodyAt in no particular order; with `close`, those within `margin` of it
    // (outside it) there with their gaps to it, for a reader that keeps a neighbourhood between
    // queries.
    struct Close {
        uint32_t body = 0;
        float gap = 0.f;  // 0 where it was not measured: boxes, and bodies at the surface
    };
    void Around(const engine::Shape& sphere, const engine::GameObject* exclude, float margin,
                std::vector<uint32_t>& touching, std::vector<Close>* close);
    // Whether the body overlaps the shape (the test above, for one body).
    bool Touches(const engine::Shape& shape, uint32_t body) const;
    // The same answer for a sphere, with the gap between the sphere's and the body's surfaces
    // in `gap` (negative when they overlap; 0 for a box body, whose gap is not measured). The
    // gap shrinks by no more than the sphere and the body move.
    bool Touches(const engine::Shape& sphere, uint32_t body, float& gap) const;
    const Body& BodyAt(uint32_t index) const { return bodies[index]; }
    // The slot's body in this snapshot, or kNoBody (after Snapshot()).
    static constexpr uint32_t kNoBody = 0xffffffffu;
    uint32_t BodyOfSlot(uint32_t slot) const {
        return slot < bodyOfSlot.size() ? bodyOfSlot[slot] : kNoBody;
    }
    // Changes whenever a body joins or leaves the snapshots (or a box body moves).
    uint64_t BodyVersion() const { return bodyVersion; }
    // The sum over the snapshots of the farthest any body moved since the snapshot before: no
    // body moved farther between two snapshots than the difference of their sums.
    double MoveTotal() const { return moveTotal; }
    // The same for the positions: no person's position moved farther between two snapshots than the
    // difference of their sums (the owners' positions, which a body's move need not bound).
    double PositionMoveTotal() const { return positionMoveTotal; }
    // Counts the snapshots whose flags or generations differ from the snapshot before: while it
    // stays, every slot lives, is placed and is dead as it was.
    uint64_t FlagChanges() const { return flagChanges; }

private:
    static bool Living(const Entry& entry);
    uint32_t TakeSlot();
    void EnsureSnapshot() {
        if (changed || gatheredFrame != engine::Clock::frameCount)
            Gather();
    }
    void Gather();

    std::vector<Slot> slots;
    std::vector<Position> positions;
    std::vector<uint8_t> flags;
    // Per slot, its collider and a copy of its entry (the snapshot walks these in a row rather
    // than the map's nodes); `used` while the slot is given out.
    struct SlotEntry {
        const engine::Collider* collider = nullptr;
        Entry entry;
        bool used = false;
        // Where the owner's and the collider's lifetimes live (kept alive by the entry's
        // handles), so that the snapshot can ask for them ahead of reading them.
        const void* ownerLife = nullptr;
        const void* colliderLife = nullptr;
    };
    std::vector<SlotEntry> slotEntries;
    std::vector<uint32_t> bodyOfSlot;
    // Each slot's body as the last snapshot showed it, to measure how far bodies move.
    struct Track {
        uint64_t snapshot = 0;
        uint32_t serial = 0;
        engine::ShapeType type = engine::ShapeType::Sphere;
        float radius = 0.f;
        engine::Vec3 a{0.f}, b{0.f};
        engine::Aabb box;
    };
    std::vector<Track> tracks;
    uint64_t snapshotCount = 0;
    uint64_t snapshotLifeChanges = 0;
    uint64_t snapshotDestroyed = 0;  // ended objects (engine::Object::DestroyedCount) at it
    size_t lastBodyCount = 0;
    uint64_t bodyVersion = 0;
    double moveTotal = 0.0;
    double positionMoveTotal = 0.0;
    uint64_t flagChanges = 0;
    std::vector<uint32_t> freeSlots;
    uint64_t epoch = 0;

    std::vector<Body> bodies;
    std::vector<uint32_t> cellStart;  // per cell, its range in `cellBodies` (one past: the end)
    std::vector<uint32_t> cellBodies;
    // The bodies in cell order as segments with a radius (a sphere is a segment of no length;
    // a box has a negative radius and takes the exact test), for the queries' inner loop.
    struct Packed {
        engine::Vec3 a;
        float radius;
        engine::Vec3 ab;       // b - a
        float inverseLength2;  // 1 / |ab|^2, 0 for a sphere
        float reachXZ;         // radius + the length of ab over x and z
        uint32_t body;
    };
    std::vector<Packed> packed;
    std::vector<uint32_t> cellOf;  // per body
    std::vector<uint32_t> cellFill;
    float reach = 0.f;  // the widest half extent of a body over x and z
    engine::Vec3 gridOrigin{0.f};
    int gridWidth = 0, gridDepth = 0;
    long long gatheredFrame = -1;
    bool changed = true;
};
