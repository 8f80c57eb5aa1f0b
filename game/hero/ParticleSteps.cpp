/*
 * Plays smoke puffs and footstep sounds from two sources: a ray probe at each foot and the
 * distance walked by the body. LateUpdate counts distance first, because the foot loop needs this
 * frame's movedThisFrame. Once a foot lands during movement, feetStep silences the distance count
 * for good.
 */
#include "game/hero/ParticleSteps.h"

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/frame/ParticleType.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/SoundsStorage.h"

void ParticleSteps::CountSteps() {
    const engine::Vec3 here = transform().position();
    engine::Vec3 moved = here - lastPosition;
    moved.y = 0.f;
    const float distance = placed ? glm::length(moved) : 0.f;
    // Stored before the early return, so a teleport is skipped once and not measured again next
    // frame.
    lastPosition = here;
    placed = true;
    movedThisFrame = distance > kStill;
    if (feetStep || distance > 4.f * stepLength || stepLength <= 0.f || footSets.empty())
        return;
    walked += distance;
    if (walked < stepLength)
        return;
    // The remainder is kept: with a step of 0.9, a walk of 0.95 sounds once and leaves 0.05.
    walked -= stepLength;
    const FootSet& foot = footSets[nextFoot % footSets.size()];
    nextFoot = (nextFoot + 1) % footSets.size();
    SoundsStorage::SomeSoundPlayAt(SoundType::Footstep,
                                   foot.foorTransform ? foot.foorTransform->position() : here);
}

void ParticleSteps::LateUpdate() {
    CountSteps();
    engine::PhysicsWorld* world = engine::PhysicsWorld::For(scene());
    for (FootSet& foot : footSets) {
        if (!foot.foorTransform)
            continue;
        const engine::Vec3 origin = foot.foorTransform->position();
        engine::RaycastHit hit;
        const bool touched =
            world && world->Raycast(origin, foot.foorTransform->forward(), checkDistance, hit,
                                    engine::PhysicsWorld::kAllLayers);
        // A miss arms the foot again; while contact lasts it stays disarmed, giving one puff and
        // one sound per landing.
        if (!touched) {
            foot.canPlaying = true;
            continue;
        }
        if (foot.canPlaying && ParticleController::PlayParticleAction.HasListeners()) {
            ParticleController::PlayParticleAction.Invoke(origin, ParticleType::SmokePuff);
        }
        if (foot.canPlaying) {
            SoundsStorage::SomeSoundPlayAt(SoundType::Footstep, origin);
            // Feet that land while the body walks step by themselves: the steps counted by
            // distance would be heard twice.
            feetStep = feetStep || movedThisFrame;
        }
        foot.canPlaying = false;
    }
}
