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

Persons* EnemiesDetector::Registry() const {
    return personsController ? personsController : Installer::Get<Persons>();
}

void EnemiesDetector::LeaveThePhysics() {
    // The sphere only gives the shape; as a trigger it would pair with every body in reach.
    if (sphereCollider) {
        sphereCollider->ignoreTriggers = true;
        sphereCollider->reportStay = false;
        sphereCollider->SetEnabled(false);
    }
}

EnemiesDetector::Scratch& EnemiesDetector::Shared() {
    static Scratch scratch;
    return scratch;
}

bool EnemiesDetector::Query(bool fromSweep, engine::Vec3* ownPosition) const {
    if (queriedFrame == engine::Clock::frameCount)
        return false;
    queriedFrame = engine::Clock::frameCount;
    Persons* persons = Registry();
    queriedSphere = false;
    if (!persons || !sphereCollider || (!fromSweep && !isActiveAndEnabled())) {
        touching.clear();
        neighbourhoodValid = false;
        return false;
    }
    const engine::Shape sphere = sphereCollider->WorldShape();
    const bool gavePosition = ownPosition && &sphereCollider->transform() == &transform();
    if (gavePosition)
        *ownPosition = transform().position();
    // The last query's sphere is the neighbourhood's when the neighbourhood is still valid.
    const double sphereStep = static_cast<double>(glm::distance(sphere.center, queryCentre)) +
                              static_cast<double>(std::abs(sphere.radius - queryRadius));
    queryCentre = sphere.center;
    queryRadius = sphere.radius;
    queriedSphere = true;
    persons->Snapshot();
    // The bit sets cover every slot at once (they grow only when the registry does).
    const size_t words = (persons->SlotCount() + 63) / 64;
    if (held.size() < words)
        held.resize(words, 0u);
    if (touching.size() < words)
        touching.resize(words, 0u);
    const double moved = (persons->MoveTotal() - neighbourhoodMove) +
                         static_cast<double>(glm::distance(sphere.center, neighbourhoodCentre)) +
                         static_cast<double>(std::abs(sphere.radius - neighbourhoodRadius));
    if (!neighbourhoodValid || sphere.type != engine::ShapeType::Sphere ||
        neighbourhoodEpoch != persons->Epoch() || neighbourhoodBodies != persons->BodyVersion() ||
        moved >= static_cast<double>(kMargin) * 0.99) {
        QueryAround(*persons, sphere);
        return gavePosition;
    }
    // Only the neighbours can touch the sphere now; those already held need no test, nor those
    // whose gap at their last test is not yet used up.
    neighbourhoodSphereMoves += sphereStep;
    const double measure = NeighbourhoodMoves(*persons);
    std::vector<uint32_t>& arrivals = Shared().arrivals;
    arrivals.clear();
    const engine::GameObject* own = &sphereCollider->gameObject();
    for (Neighbour& n : neighbours) {
        if (measure < n.due || Bit(held, n.slot))
            continue;
        const uint32_t body = persons->BodyOfSlot(n.slot);
        float gap = 0.f;
        const bool now = body != Persons::kNoBody && persons->BodyAt(body).object != own &&
                         persons->Touches(sphere, body, gap);
        if (now && !Bit(touching, n.slot))
            arrivals.push_back(body);
        SetBit(touching, n.slot, now);
        n.due = now ? 0.0 : Due(measure, gap);
    }
    CollectArrivals(*persons, arrivals);
    return gavePosition;
}

void EnemiesDetector::QueryAround(Persons& persons, const engine::Shape& sphere) const {
    Scratch& scratch = Shared();
    std::vector<uint32_t>& found = scratch.found;
    std::vector<Persons::Close>& close = scratch.close;
    std::vector<uint32_t>& arrivals = scratch.arrivals;
    found.clear();
    close.clear();
    persons.Around(sphere, &sphereCollider->gameObject(), kMargin, found, &close);
    const Persons::Slot* snapshot = persons.Snapshot();
    // Who touches now, and who of them did not at the last query (or holds a slot given out
    // since then: another person).
    touchingScratch.assign((persons.SlotCount() + 63) / 64, 0u);
    arrivals.clear();
    for (uint32_t index : found) {
        const uint32_t slot = persons.BodyAt(index).slot;
        SetBit(touchingScratch, slot, true);
        const bool before = Bit(touching, slot) && snapshot[slot].addedEpoch <= touchingEpoch;
        if (!before)
            arrivals.push_back(index);
    }
    touching.swap(touchingScratch);
    touchingEpoch = persons.Epoch();
    // The held need no test while held; the sweep hands back those it lets go.
    neighbours.clear();
    for (uint32_t index : found) {
        if (!Bit(held, persons.BodyAt(index).slot))
            neighbours.push_back(Neighbour{persons.BodyAt(index).slot});
    }
    // Those apart from the sphere are due when the moves from here could have closed their gap.
    for (const Persons::Close& c : close) {
        const uint32_t slot = persons.BodyAt(c.body).slot;
        if (!Bit(held, slot))
            neighbours.push_back(Neighbour{slot, Due(0.0, c.gap)});
    }
    neighbourhoodSphereMoves = 0.0;
    neighbourhoodValid = sphere.type == engine::ShapeType::Sphere;
    neighbourhoodEpoch = persons.Epoch();
    neighbourhoodBodies = persons.BodyVersion();
    neighbourhoodMove = persons.MoveTotal();
    neighbourhoodCentre = sphere.center;
    neighbourhoodRadius = sphere.radius;
    CollectArrivals(persons, arrivals);
}

void EnemiesDetector::CollectArrivals(Persons& persons, std::vector<uint32_t>& arrivals) const {
    // In the order their colliders joined the physics world.
    if (arrivals.size() > 1) {
        std::sort(arrivals.begin(), arrivals.end(), [&persons](uint32_t a, uint32_t b) {
            return persons.BodyAt(a).serial < persons.BodyAt(b).serial;
        });
    }
    for (uint32_t index : arrivals)
        Collect(persons.BodyAt(index));
}

void EnemiesDetector::Init(IPerson* person) {
    LeaveThePhysics();
    personsController = Installer::Get<Persons>();
    parentPerson = person;
    if (!started) {
        started = true;
        // Room for a crowd from the start: the lists then rarely grow during a fight.
        detectedPersons.reserve(kTypicalCrowd);
        detectedSlots.reserve(kTypicalCrowd);
        // The other team's share of a crowd varies more than the crowd: room for twice it.
        targets.reserve(2 * kTypicalCrowd);
        neighbours.reserve(kTypicalCrowd);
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
    neighbourhoodValid = false;
    queriedFrame = -1;
}

TeamType EnemiesDetector::targetTeam() const {
    if (parentPerson && parentPerson->Team() == TeamType::Union)
        return TeamType::Enemy;
    return TeamType::Union;
}

bool EnemiesDetector::Avialable() const {
    Query();
    Persons* persons = Registry();
    if (!persons)
        return false;
    const uint8_t target = Persons::TeamFlag(targetTeam());
    const Persons::Position* positions = persons->Positions();
    const uint8_t* flags = persons->Flags();
    for (const Held& h : Targets(*persons, target)) {
        const uint8_t flag = flags[h.slot];
        if (Persons::Holds(positions[h.slot], flag, h.generation) && (flag & target) &&
            (flag & Persons::kStats) && !persons->IsDead(h.slot, flag))
            return true;
    }
    return false;
}

IPerson* EnemiesDetector::GetNearPerson(engine::Vec3 origin) {
    Query();
    nearDistance = std::numeric_limits<float>::max();
    Persons* persons = Registry();
    if (!persons) {
        nearPerson = nullptr;
        return nullptr;
    }
    const uint8_t target = Persons::TeamFlag(targetTeam());
    const Persons::Position* positions = persons->Positions();
    const uint8_t* flags = persons->Flags();
    // Held, living, of the target team and placed.
    const uint8_t wanted = Persons::kLiving | Persons::kPlaced | target;
    float nearest2 = std::numeric_limits<float>::infinity();
    const Held* best = nullptr;
    for (const Held& h : Targets(*persons, target)) {
        const Persons::Position& pos = positions[h.slot];
        if ((flags[h.slot] & wanted) != wanted || pos.generation != h.generation)
            continue;
        // Squared distances rank the same; the distance itself only for a nearer one.
        const engine::Vec3 offset = pos.position - origin;
        const float d2 = glm::dot(offset, offset);
        if (d2 >= nearest2)
            continue;
        const float d = std::sqrt(d2);
        if (d < nearDistance) {
            nearDistance = d;
            nearest2 = d2;
            best = &h;
        }
    }
    if (best) {
        nearHeld = *best;
        nearPerson = persons->SlotAt(best->slot).person;
    }
    // The stale result of an earlier search is only handed out while its person exists.
    if (nearPerson &&
        !Persons::Holds(positions[nearHeld.slot], flags[nearHeld.slot], nearHeld.generation))
        nearPerson = nullptr;
    return nearPerson;
}

const std::vector<EnemiesDetector::Held>& EnemiesDetector::Targets(Persons& persons,
                                                                   uint8_t target) const {
    const uint8_t* flags = persons.Flags();
    if (targetsPersons == &persons && targetsTeam == target && targetsListChanges == listChanges &&
        targetsFlagChanges == persons.FlagChanges())
        return targets;
    targets.clear();
    for (const Held& h : detectedSlots) {
        if (flags[h.slot] & target)
            targets.push_back(h);
    }
    targetsPersons = &persons;
    targetsTeam = target;
    targetsListChanges = listChanges;
    targetsFlagChanges = persons.FlagChanges();
    return targets;
}

float EnemiesDetector::LeaveDistance() const {
    if (!sphereCollider)
        return 0.f;
    const engine::Vec3 s = sphereCollider->transform().lossyScale();
    const float scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    return sphereCollider->radius * scale * LeaveFactor;
}

void EnemiesDetector::Collect(const Persons::Body& other) const {
    Persons* persons = Registry();
    if (!persons)
        return;
    const Persons::Slot& slot = persons->SlotAt(other.slot);
    IPerson* person = slot.living ? slot.person : nullptr;
    detected = person;
    if (!person)
        return;
    if (std::find(detectedPersons.begin(), detectedPersons.end(), person) != detectedPersons.end())
        return;
    detectedPersons.push_back(person);
    detectedSlots.push_back(Held{other.slot, slot.generation});
    ++listChanges;
    SetBit(held, other.slot, true);
}

void EnemiesDetector::SweepOnce() {
    engine::Vec3 here;
    if (!Query(true, &here))
        here = transform().position();
    Persons* persons = Registry();
    const Persons::Position* positions = persons ? persons->Positions() : nullptr;
    const uint8_t* flags = persons ? persons->Flags() : nullptr;
    // The query's sphere already holds the scaled radius.
    const float leave = queriedSphere ? queryRadius * LeaveFactor : LeaveDistance();
    const float leaveSquared = leave * leave;
    // The entries the last sweep kept stay kept while its bound holds: only the ones collected
    // since are examined. Otherwise every entry is, and the bound starts from here.
    // How far the detector moved since the bound began (read only while the bound holds).
    const float ownMove = glm::distance(here, bound.here);
    const size_t sure = SureKept(persons, ownMove, leave);
    double shift = 0.0;
    if (sure == 0) {
        bound = SweepBound{};
        if (persons) {
            bound.persons = persons;
            bound.flagChanges = persons->FlagChanges();
            bound.positionMoves = persons->PositionMoveTotal();
        }
        bound.lifeChanges = HeroStats::LifeChanges();
        bound.here = here;
        bound.leave = leave;
        bound.budget = static_cast<double>(kSureKept) * static_cast<double>(leave);
    } else {
        // The detector's move since the bound began counts once more for the entries examined
        // now (their distances are from here).
        shift = kSlack * static_cast<double>(ownMove);
    }
    float farthest2 = 0.f;
    size_t kept = sure;
    bool dropped = false;
    for (size_t i = sure; i < detectedPersons.size(); ++i) {
        const Held h = detectedSlots[i];
        bool drop = !positions || !Persons::Holds(positions[h.slot], flags[h.slot], h.generation);
        if (!drop) {
            const Persons::Position& pos = positions[h.slot];
            const uint8_t flag = flags[h.slot];
            drop = persons->IsDead(h.slot, flag) || !(flag & Persons::kPlaced);
            if (!drop) {
                // Squared distances settle the clear cases; near the edge the exact distance.
                const engine::Vec3 d = here - pos.position;
                const float d2 = glm::dot(d, d);
                if (d2 > leaveSquared * 1.001f)
                    drop = true;
                else if (d2 >= leaveSquared * 0.999f)
                    drop = glm::distance(here, pos.position) > leave;
                if (!drop)
                    farthest2 = std::max(farthest2, d2);
            }
        }
        if (drop) {
            dropped = true;
            if (persons)
                ForgetHeld(*persons, h.slot);
            continue;
        }
        if (kept != i) {
            detectedPersons[kept] = detectedPersons[i];
            detectedSlots[kept] = h;
        }
        ++kept;
    }
    detectedPersons.resize(kept);
    detectedSlots.resize(kept);
    bound.budget = std::min(bound.budget, static_cast<double>(kSureKept) * leave -
                                              kSlack * std::sqrt(farthest2) - shift);
    bound.checked = persons ? kept : 0;
    // A slot can be held twice over for a moment (its old and new owner): the kept keep it.
    if (dropped) {
        ++listChanges;
        for (const Held& h : detectedSlots)
            SetBit(held, h.slot, true);
    }
}

size_t EnemiesDetector::SureKept(const Persons* persons, float ownMove, float leave) const {
    if (!persons || bound.checked == 0 || bound.persons != persons || bound.leave != leave ||
        bound.flagChanges != persons->FlagChanges() ||
        bound.lifeChanges != HeroStats::LifeChanges())
        return 0;
    // No entry can have come nearer the leave distance than the positions and the detector moved.
    const double moved =
        (persons->PositionMoveTotal() - bound.positionMoves) + static_cast<double>(ownMove);
    if (!(kSlack * moved < bound.budget))
        return 0;
    return std::min(bound.checked, detectedPersons.size());
}

void EnemiesDetector::ForgetHeld(Persons& persons, uint32_t slot) {
    SetBit(held, slot, false);
    // Once not held, its touching bit counts again: make it true to this frame's query.
    const uint32_t body = persons.BodyOfSlot(slot);
    const bool now = body != Persons::kNoBody && sphereCollider &&
                     persons.BodyAt(body).object != &sphereCollider->gameObject() &&
                     queriedSphere && queryRadius > 0.f &&
                     persons.Touches(engine::Shape::MakeSphere(queryCentre, queryRadius), body);
    SetBit(touching, slot, now);
    if (!neighbourhoodValid)
        return;
    // Tested again at the next query, like any neighbour not held.
    auto it = std::find_if(neighbours.begin(), neighbours.end(),
                           [slot](const Neighbour& n) { return n.slot == slot; });
    if (it == neighbours.end())
        neighbours.push_back(Neighbour{slot});
    else
        it->due = 0.0;
}

engine::Routine EnemiesDetector::Sweep() {
    while (true) {
        SweepOnce();
        co_await engine::NextFrame();
    }
}
