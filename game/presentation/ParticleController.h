#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vec.h"
#include "game/frame/ParticleType.h"

class ParticleObject;

// Plays one-shot effects on request from pools of ready-made effect objects, one pool per kind.
class ParticleController : public engine::Component {
public:
    // Effect copies made per kind at start.
    int particlePoolSize = 10;
    // Effect templates (each holds a ParticleObject); the first of a kind is used.
    std::vector<std::string> particlePrefab;

    inline static engine::StaticEvent<engine::Vec3, ParticleType> PlayParticleAction;
    // Position, world Euler angles (degrees), kind.
    inline static engine::StaticEvent<engine::Vec3, engine::Vec3, ParticleType>
        PlayParticleRotationAction;
    inline static engine::StaticEvent<engine::Vec3, ParticleType, engine::Color>
        PlayParticleWitColorAction;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void PlayParticle(engine::Vec3 position, ParticleType particleType);
    void PlayParticleRotation(engine::Vec3 position, engine::Vec3 eulerAngle,
                              ParticleType particleType);
    void PlayParticleWitColor(engine::Vec3 position, ParticleType particleType,
                              engine::Color color);

    ParticleObject* GetFreeParticle(ParticleType particleType);
    ParticleObject* CreateParticle(ParticleType particleType);
    void CreateParticlePool();

    const std::vector<ParticleObject*>& Particles() const { return particleObjects; }
    // A pooled object turned busy or free (ParticleObject tells its pool).
    void MarkBusy(size_t index, bool busy);

private:
    ParticleObject* Build(const std::string& templateName);

    std::vector<ParticleObject*> particleObjects;
    // Per pooled object, in pool order: its kind while it is free, kBusy while it is busy. A
    // big fight keeps hundreds of hit effects busy at once, and finding the first free one of a
    // kind then reads these bytes instead of every busy object.
    static constexpr uint8_t kBusy = 0xff;
    std::vector<uint8_t> freeKinds;
    // A kind's mark (kBusy for a kind out of the marks' range: never found free).
    static uint8_t KindMark(ParticleType kind);
    // The template of each kind that has one (the first listed of that kind).
    std::vector<std::pair<ParticleType, std::string>> prefabOfKind;
    // While the pool is built: the copy made to learn each template's kind.
    std::vector<std::pair<ParticleType, ParticleObject*>> firstCopy;
    engine::Subscriptions subscriptions;
};
