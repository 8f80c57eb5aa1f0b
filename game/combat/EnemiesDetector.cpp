#include "game/combat/EnemiesDetector.h"

#include <algorithm>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Clock.h"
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

void EnemiesDetector::LeaveThePhysics() {
    // The sphere only gives the shape; as a trigger it would pair with every body in reach.
    if (sphereCollider) {
        sphereCollider->ignoreTriggers = true;
        sphereCollider->reportStay = false;
        sphereCollider->SetEnabled(false);
    }
}

void EnemiesDetector::Look() const {
    if (lookedFrame == engine::Clock::frameCount)
        return;
    lookedFrame = engine::Clock::frameCount;
    Persons* persons = personsController ? personsController : Installer::Get<Persons>();
    if (!persons || !sphereCollider || !isActiveAndEnabled()) {
        touching.clear();
        return;
    }
    found.clear();
    persons->Overlapping(sphereCollider->WorldShape(), &sphereCollider->gameObject(), found);
    std::sort(found.begin(), found.end(),
              [](const Persons::Body* a, const Persons::Body* b) { return a->serial < b->serial; });
    touchingScratch.clear();
    for (const Persons::Body* b : found) {
        touchingScratch.push_back(b->serial);
        if (!std::binary_search(touching.begin(), touching.end(), b->serial))
            Collect(*b->collider);
    }
    touching.swap(touchingScratch);
}

void EnemiesDetector::Init(IPerson* person) {
    LeaveThePhysics();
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
    LeaveThePhysics();
    // A detector that was switched off and on again keeps sweeping.
    if (started && !running) {
        running = true;
        StartRoutine(Sweep());
    }
}

void EnemiesDetector::OnDisable() {
    StopAllRoutines();
    running = false;
    // Whoever touches the sphere when it is back counts as arriving then.
    touching.clear();
    lookedFrame = -1;
}

TeamType EnemiesDetector::targetTeam() const {
    if (parentPerson && parentPerson->Team() == TeamType::Union)
        return TeamType::Enemy;
    return TeamType::Union;
}

bool EnemiesDetector::Avialable() const {
    Look();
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
    Look();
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

void EnemiesDetector::Collect(const engine::Collider& other) const {
    Persons* persons = personsController ? personsController : Installer::Get<Persons>();
    if (!persons)
        return;
    IPerson* person = persons->Get(&other);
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
    Look();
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
