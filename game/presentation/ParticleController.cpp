/*
 * Serves effect requests from one list of pooled objects, in which all kinds are mixed. OnCreate
 * learns the kind of each template from a built copy, fills the pool and plays the effects once as
 * a warm-up. A request finds the first free object of its kind, or builds another if none is free,
 * then places it and plays it. particleObjects and freeKinds run in parallel: the same index means
 * the same object in both, and MarkBusy keeps the marks current.
 */
#include "game/presentation/ParticleController.h"

#include <cstring>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/ParticleObject.h"

void ParticleController::OnCreate() {
    // Which template serves which kind is only known from a built copy: build one of each, keep
    // the first copy of every kind as the first member of its pool and discard the rest.
    prefabOfKind.clear();
    firstCopy.clear();
    for (const std::string& name : particlePrefab) {
        ParticleObject* copy = Build(name);
        if (!copy)
            continue;
        const ParticleType kind = copy->Type();
        bool known = false;
        for (const auto& entry : prefabOfKind)
            known = known || entry.first == kind;
        // The kind already has a template, so this one is ignored. With templates of kinds 2, 5
        // and 2, the third copy is destroyed and two entries remain.
        if (known) {
            scene().Destroy(&copy->gameObject());
            continue;
        }
        prefabOfKind.emplace_back(kind, name);
        firstCopy.emplace_back(kind, copy);
    }
    // Needs prefabOfKind and firstCopy complete: the first finds a kind's template, the second
    // supplies its first pool member.
    CreateParticlePool();
    firstCopy.clear();
    // Warm-up: every effect plays once far below the scene.
    const engine::Vec3 below = engine::kVecUp * -100.f;
    // The count is taken beforehand because PlayParticle may add to the pool when it finds no free
    // object, and the loop should cover just the objects made at start.
    const size_t count = particleObjects.size();
    for (size_t i = 0; i < count; ++i)
        PlayParticle(below, particleObjects[i]->Type());
}

void ParticleController::OnEnable() {
    subscriptions.Add(PlayParticleAction, [this](engine::Vec3 position, ParticleType type) {
        PlayParticle(position, type);
    });
    subscriptions.Add(PlayParticleRotationAction,
                      [this](engine::Vec3 position, engine::Vec3 euler, ParticleType type) {
                          PlayParticleRotation(position, euler, type);
                      });
    subscriptions.Add(PlayParticleWitColorAction,
                      [this](engine::Vec3 position, ParticleType type, engine::Color color) {
                          PlayParticleWitColor(position, type, color);
                      });
}

void ParticleController::OnDisable() {
    subscriptions.Clear();
}

void ParticleController::CreateParticlePool() {
    for (const auto& [kind, name] : EnumNames<ParticleType>::entries) {
        (void)name;
        // A kind without a template adds nothing, since CreateParticle returns null for it. For
        // the others, a size of 10 means the kept copy plus nine newly built ones.
        for (int i = 0; i < particlePoolSize; ++i)
            CreateParticle(kind);
    }
}

ParticleObject* ParticleController::CreateParticle(ParticleType particleType) {
    const std::string* templateName = nullptr;
    for (const auto& entry : prefabOfKind) {
        if (entry.first == particleType) {
            templateName = &entry.second;
            break;
        }
    }
    if (!templateName)
        return nullptr;
    ParticleObject* particle = nullptr;
    for (auto& entry : firstCopy) {
        if (entry.first == particleType && entry.second) {
            // Taking the copy leaves null behind, so it joins the pool only once and later calls
            // build a new object.
            particle = std::exchange(entry.second, nullptr);
            break;
        }
    }
    if (!particle)
        particle = Build(*templateName);
    if (!particle)
        return nullptr;
    particle->Stop();
    // The index handed over is the place the object is about to take, so the two push_back calls
    // must follow with nothing added in between. Until then MarkBusy ignores this index as out of
    // range, which is why the mark is read from IsBusy when it is pushed.
    particle->JoinPool(this, particleObjects.size());
    particleObjects.push_back(particle);
    freeKinds.push_back(particle->IsBusy() ? kBusy : KindMark(particle->Type()));
    return particle;
}

// The copy is made as a child of the controller, at its position. Null means that nothing was
// instantiated or that the template holds no ParticleObject; in the latter case the useless object
// is destroyed.
ParticleObject* ParticleController::Build(const std::string& templateName) {
    engine::GameObject* go =
        scene().Instantiate(templateName, &transform(), transform().position());
    ParticleObject* particle = go ? go->GetComponent<ParticleObject>() : nullptr;
    if (go && !particle) {
        engine::Log::Error("ParticleController: template \"" + templateName +
                           "\" has no ParticleObject");
        scene().Destroy(go);
    }
    return particle;
}

// Kinds 0 to 254 fit in a mark: kind 3 gives 3, while -1 or 255 gives kBusy.
uint8_t ParticleController::KindMark(ParticleType kind) {
    const auto value = static_cast<int32_t>(kind);
    return value >= 0 && value < kBusy ? static_cast<uint8_t>(value) : kBusy;
}

ParticleObject* ParticleController::GetFreeParticle(ParticleType particleType) {
    // The kinds are small numbers, below kBusy (any other has no pool).
    const auto value = static_cast<int32_t>(particleType);
    const auto kind = static_cast<uint8_t>(value);
    // The range is checked on the full value, because the cast to a byte would turn 258 into 2 and
    // match another kind.
    if (value >= 0 && value < kBusy && !freeKinds.empty()) {
        // The offset of the first matching byte is the pool index. For marks 255, 2, 1, 1 and kind
        // 1, the match is at offset 2, so particleObjects[2] is returned. Its mark is not changed
        // here; that happens through MarkBusy.
        const void* found = std::memchr(freeKinds.data(), kind, freeKinds.size());
        if (found)
            return particleObjects[static_cast<size_t>(static_cast<const uint8_t*>(found) -
                                                       freeKinds.data())];
    }
    // With no free object the pool grows by one, and the new object stays in it for later
    // requests. A kind without a template gives null, and the play methods then do nothing.
    return CreateParticle(particleType);
}

void ParticleController::MarkBusy(size_t index, bool busy) {
    if (index < freeKinds.size())
        freeKinds[index] = busy ? kBusy : KindMark(particleObjects[index]->Type());
}

void ParticleController::PlayParticle(engine::Vec3 position, ParticleType particleType) {
    ParticleObject* particle = GetFreeParticle(particleType);
    if (!particle)
        return;
    particle->transform().SetPosition(position);
    particle->Play();
}

void ParticleController::PlayParticleRotation(engine::Vec3 position, engine::Vec3 eulerAngle,
                                              ParticleType particleType) {
    ParticleObject* particle = GetFreeParticle(particleType);
    if (!particle)
        return;
    particle->transform().SetPosition(position);
    particle->transform().SetEulerAngles(eulerAngle);
    particle->Play();
}

void ParticleController::PlayParticleWitColor(engine::Vec3 position, ParticleType particleType,
                                              engine::Color color) {
    ParticleObject* particle = GetFreeParticle(particleType);
    if (!particle)
        return;
    particle->transform().SetPosition(position);
    // An effect without a particle system is still played, just without the colour.
    if (particle->ParticleSystemRenderer())
        particle->ParticleSystemRenderer()->startColor = color;
    particle->Play();
}
