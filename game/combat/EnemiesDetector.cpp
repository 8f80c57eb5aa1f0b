/*
 * Collects the persons near a fighter and picks targets among them. Sensor contacts append to two
 * parallel vectors, detectedPersons and entries, where the same index means the same person, so
 * both must change together. A routine compacts them once a frame, while the queries filter by
 * team and by life at the moment of the call, because the lists hold both teams and may be a frame
 * old. Init has to run before sweeping can begin; after that, disabling stops the sweep and
 * enabling resumes it.
 */
#include "game/combat/EnemiesDetector.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/HeroStats.h"
#include "game/combat/IPerson.h"
#include "game/combat/Persons.h"
#include "game/frame/Installer.h"

void EnemiesDetector::LeaveThePhysics() {
    // The sphere is a sensor: as a trigger it would pair with every body in reach.
    if (sphereCollider)
        sphereCollider->SetEnabled(false);
}

void EnemiesDetector::Init(IPerson* person) {
    LeaveThePhysics();
    personsController = Installer::Get<Persons>();
    parentPerson = person;
    // When Init runs on an inactive detector only the flag is set, and OnEnable starts the sweep
    // later because started is already true.
    if (!started) {
        started = true;
        if (isActiveAndEnabled())
            StartSweep();
    }
}

void EnemiesDetector::OnEnable() {
    LeaveThePhysics();
    // A detector that was switched off and on again keeps sweeping.
    if (started && !sweeping)
        StartSweep();
}

// The collected persons are kept while the detector is off; the first sweep after it is enabled
// again drops those who have died or moved away since.
void EnemiesDetector::OnDisable() {
    StopAllRoutines();
    sweeping = false;
    // Whoever touches the sphere when it is back counts as arriving then.
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::For(scene()))
        world->Sensors().RemoveSensor(*this);
}

void EnemiesDetector::StartSweep() {
    sweeping = true;
    if (sphereCollider)
        engine::PhysicsWorld::Attach(scene())->Sensors().AddSensor(*this, *sphereCollider);
    StartRoutine(Sweep());
}

void EnemiesDetector::OnTriggerEnter(engine::Collider& other) {
    if (!personsController)
        personsController = Installer::Get<Persons>();
    // A collider that is not registered with Persons gives null, which also clears detected and
    // collects nothing.
    IPerson* person = personsController ? personsController->Get(&other) : nullptr;
    detected = person;
    if (!person ||
        std::find(detectedPersons.begin(), detectedPersons.end(), person) != detectedPersons.end())
        return;
    detectedPersons.push_back(person);
    entries.push_back(
        Entry{engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(person)),
              person->HeroStats(), person->Transform()});
}

engine::Routine EnemiesDetector::Sweep() {
    while (true) {
        SweepOnce();
        co_await engine::NextFrame();
    }
}

// Compacts both vectors in place and keeps the order of contact. With five persons of whom indices
// 1 and 3 fail, 0, 2 and 4 move to 0, 1 and 2, and both vectors shrink to 3. Since kept never
// passes i, the entry being read has not been overwritten yet.
void EnemiesDetector::SweepOnce() {
    const engine::Vec3 here = transform().position();
    const float leave = LeaveDistance();
    size_t kept = 0;
    for (size_t i = 0; i < detectedPersons.size(); ++i) {
        const Entry& e = entries[i];
        // Gone must be tested first: stats and where are raw pointers into the person and may not
        // be followed once it is destroyed.
        if (Gone(i) || (e.stats && e.stats->IsDead) || !e.where ||
            glm::distance(here, e.where->position()) > leave)
            continue;
        detectedPersons[kept] = detectedPersons[i];
        entries[kept] = std::move(entries[i]);
        ++kept;
    }
    detectedPersons.resize(kept);
    entries.resize(kept);
}

TeamType EnemiesDetector::targetTeam() const {
    // An owner of any team but Union, or no owner at all, targets Union.
    if (parentPerson && parentPerson->Team() == TeamType::Union)
        return TeamType::Enemy;
    return TeamType::Union;
}

bool EnemiesDetector::Avialable() const {
    const TeamType target = targetTeam();
    for (size_t i = 0; i < detectedPersons.size(); ++i) {
        const HeroStats* stats = entries[i].stats;
        if (!Gone(i) && stats && !stats->IsDead && detectedPersons[i]->Team() == target)
            return true;
    }
    return false;
}

IPerson* EnemiesDetector::GetNearPerson(engine::Vec3 origin) {
    const TeamType target = targetTeam();
    // Starts from the maximum, so NearDistance reports that value when no candidate is found, even
    // if an earlier person is returned.
    nearDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < detectedPersons.size(); ++i) {
        const Entry& e = entries[i];
        if (Gone(i) || !e.where || detectedPersons[i]->Team() != target)
            continue;
        const float distance = glm::distance(origin, e.where->position());
        if (distance < nearDistance) {
            nearDistance = distance;
            nearPerson = detectedPersons[i];
            nearLife = e.life;
        }
    }
    // The result of an earlier search is only handed out while its person exists.
    if (nearLife.Ended())
        nearPerson = nullptr;
    return nearPerson;
}

float EnemiesDetector::LeaveDistance() const {
    if (!sphereCollider)
        return 0.f;
    const engine::Vec3 s = sphereCollider->transform().lossyScale();
    // The largest axis counts, without its sign: radius 4 with scale (1, 2, -3) gives 4 x 3 x 1.5
    // = 18.
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return sphereCollider->radius * scale * LeaveFactor;
}
