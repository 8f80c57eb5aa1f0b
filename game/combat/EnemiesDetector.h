#pragma once

#include "engine/core/Component.h"

namespace engine {
class SphereCollider;
}
class IPerson;
class Persons;

// The sphere around a fighter that collects the persons who come near.
class EnemiesDetector : public engine::Component {
public:
    // Its radius is the detection range.
    engine::SphereCollider* sphereCollider = nullptr;

    // Binds the detector to its fighter; later calls only change the owner.
    void Init(IPerson* person);

    IPerson* ParentPerson() const { return parentPerson; }
    Persons* PersonsController() const { return personsController; }

private:
    IPerson* parentPerson = nullptr;
    Persons* personsController = nullptr;
};
