#include "game/hero/ParticleSteps.h"

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "game/frame/ParticleType.h"
#include "game/presentation/ParticleController.h"

void ParticleSteps::LateUpdate() {
    engine::PhysicsWorld* world = engine::PhysicsWorld::For(scene());
    for (FootSet& foot : footSets) {
        if (!foot.foorTransform)
            continue;
        const engine::Vec3 origin = foot.foorTransform->position();
        engine::RaycastHit hit;
        const bool touched =
            world && world->Raycast(origin, foot.foorTransform->forward(), checkDistance, hit,
                                    engine::PhysicsWorld::kAllLayers);
        if (!touched) {
            foot.canPlaying = true;
            continue;
        }
        if (foot.canPlaying && ParticleController::PlayParticleAction.HasListeners()) {
            ParticleController::PlayParticleAction.Invoke(origin, ParticleType::SmokePuff);
        }
        foot.canPlaying = false;
    }
}
