#include "game/combat/EnemiesDetector.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/HeroStats.h"
#include "game/combat/IPerson.h"
#include "game/combat/Persons.h"
#include "game/frame/Installer.h"

namespace {

engine::Ref<engine::Component> LifeOf(IPerson* person) {
    return engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(person));
}

}  // namespace

bool EnemiesDetector::Alive(const engine::Ref<engine::Component>& life) {
    return life.Get() != nullptr;
}

void EnemiesDetector::ListenForEntersOnly() {
    // Persons are registered with their solid body colliders, so the overlaps with other
    // triggers (the other fighters' detectors, bullets, zones) could never add anyone, and only
    // enters matter (leaving is by distance): the physics skips the rest.
    if (sphereCollider) {
        sphereCollider->ignoreTriggers = true;
        sphereCollider->reportStay = false;
    }
}

void EnemiesDetector::Init(IPerson* person) {
    ListenForEntersOnly();
    personsController = Installer::Get<Persons>();
    parentPerson = person;
    if (!started) {
        started = true;
        if (isActiveAndEnabled()) {
            running = true;
            StartRoutine(Sweep());
        }
    }
}

void EnemiesDetector::OnEnable() {
    ListenForEntersOnly();
    // A detector that was switched off and on again keeps sweeping.
    if (started && !running) {
        running = true;
        StartRoutine(Sweep());
    }
}

void EnemiesDetector::OnDisable() {
    StopAllRoutines();
    running = false;
}

TeamType EnemiesDetector::targetTeam() const {
    if (parentPerson && parentPerson->Team() == TeamType::Union)
        return TeamType::Enemy;
    return TeamType::Union;
}

bool EnemiesDetector::Avialable() const {
    const TeamType target = targetTeam();
    for (size_t i = 0; i < detectedPersons.size(); ++i) {
        if (!Alive(detectedLives[i]))
            continue;
        IPerson* p = detectedPersons[i];
        const HeroStats* stats = p->HeroStats();
        if (stats && !stats->IsDead && p->Team() == target)
            return true;
    }
    return false;
}

IPerson* EnemiesDetector::GetNearPerson(engine::Vec3 origin) {
    nearDistance = std::numeric_limits<float>::max();
    const TeamType target = targetTeam();
    for (size_t i = 0; i < detectedPersons.size(); ++i) {
        IPerson* p = detectedPersons[i];
        if (!p || !Alive(detectedLives[i]) || p->Team() != target || !p->Transform())
            continue;
        const float d = glm::distance(origin, p->Transform()->position());
        if (d < nearDistance) {
            nearDistance = d;
            nearPerson = p;
            nearLife = detectedLives[i];
        }
    }
    // The stale result of an earlier search is only handed out while its object exists.
    if (nearPerson && !Alive(nearLife))
        nearPerson = nullptr;
    return nearPerson;
}

float EnemiesDetector::LeaveDistance() const {
    if (!sphereCollider)
        return 0.f;
    const engine::Vec3 s = sphereCollider->transform().lossyScale();
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return sphereCollider->radius * scale * LeaveFactor;
}

void EnemiesDetector::OnTriggerEnter(engine::Collider& other) {
    if (!personsController)
        personsController = Installer::Get<Persons>();
    if (!personsController)
        return;
    IPerson* person = personsController->Get(&other);
    detected = person;
    if (!person)
        return;
    if (std::find(detectedPersons.begin(), detectedPersons.end(), person) != detectedPersons.end())
        return;
    engine::Ref<engine::Component> life = LifeOf(person);
    if (!Alive(life))
        return;
    detectedPersons.push_back(person);
    detectedLives.push_back(std::move(life));
}

void EnemiesDetector::SweepOnce() {
    const engine::Vec3 here = transform().position();
    const float leave = LeaveDistance();
    size_t kept = 0;
    for (size_t i = 0; i < detectedPersons.size(); ++i) {
        IPerson* p = detectedPersons[i];
        bool drop = !Alive(detectedLives[i]);
        if (!drop) {
            const HeroStats* stats = p->HeroStats();
            drop = (stats && stats->IsDead) || !p->Transform() ||
                   glm::distance(here, p->Transform()->position()) > leave;
        }
        if (drop)
            continue;
        if (kept != i) {
            detectedPersons[kept] = p;
            detectedLives[kept] = std::move(detectedLives[i]);
        }
        ++kept;
    }
    detectedPersons.resize(kept);
    detectedLives.resize(kept);
}

engine::Routine EnemiesDetector::Sweep() {
    while (true) {
        SweepOnce();
        co_await engine::NextFrame();
    }
}
