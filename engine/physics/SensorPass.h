#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class Component;
class GameObject;
class SphereCollider;

// Spheres that tell a listener which of a set of watched solid colliders begin to touch them:
// the volumes of sensors that look for a few kinds of bodies among many (the enemy detectors of
// a battle), at a fraction of what trigger pairs with every body in reach would cost.
//
// Once per physics step, after the trigger events, every sensor compares the watched colliders
// touching its sphere with those that touched it at the previous pass; each one that touches now
// and did not then reaches the listener's OnTriggerEnter, in the order the colliders joined the
// world. A watched collider counts while it is in the world and not a trigger; one on the
// sensor's own object never does. Nothing reports leaving. A sensor that is removed and added
// again starts with nothing touching it.
//
// The sphere keeps no place in the physics of its own: it is only read for its world shape. The
// watched colliders are sorted into a grid over x and z at every pass, and each sensor looks
// only into the cells its sphere covers.
class SensorPass {
public:
    void Watch(const Collider& collider);
    void Unwatch(const Collider& collider);
    // `listener` hears of the arrivals on `sphere` until RemoveSensor (or its destruction).
    void AddSensor(Component& listener, const SphereCollider& sphere);
    void RemoveSensor(const Component& listener);

    void Run();

private:
    // What a pass reads of a watched collider that counts, in a row: a sphere or a capsule as a
    // segment from `a` along `ab` with a radius (a box: radius -1, tested by its shape alone).
    struct Target {
        Vec3 a;
        float radius;
        Vec3 ab;
        float inverseLength2;  // of ab; 0 for a point
        const GameObject* object;
        Collider* collider;
        uint32_t serial;
        uint32_t slot;  // in `watched`
        Aabb box;
        Shape shape;
    };
    // Whether the target's shape overlaps the sphere, as Shape::Overlaps answers it.
    static bool Touches(const Target& target, const Shape& sphere);
    struct Sensor {
        Ref<Component> listener;
        Ref<const SphereCollider> sphere;
        // The slots of the watched colliders that touched the sphere at the last pass (a bit
        // each), and how many they are.
        std::vector<uint64_t> touching;
        size_t touchingCount = 0;
    };
    // Forgets, in every sensor, that the collider of `slot` touched it (the slot changes hands).
    void ClearSlot(uint32_t slot);
    // Sorts `targets` by the cell of a grid over x and z that holds the centre of each.
    void SortIntoCells();
    int Column(float x) const;
    int Row(float z) const;

    // The watched colliders by slot; a free slot holds none.
    std::vector<Ref<const Collider>> watched;
    std::vector<uint32_t> freeSlots;
    std::vector<Target> targets;  // of this pass, by cell
    std::vector<Target> unsorted;
    std::vector<uint32_t> cellOf;     // per unsorted target
    std::vector<uint32_t> cellStart;  // per cell: its first target (one past the last: the end)
    Aabb span;                        // of the targets
    float reach = 0.f;                // the widest half extent of a target over x and z
    int columns = 0, rows = 0;
    std::vector<Sensor> sensors;
    std::vector<uint32_t> now;  // the targets touching a sensor
    std::vector<uint32_t> arrivals;
};

}  // namespace engine
