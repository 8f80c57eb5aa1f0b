#include "game/scene/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/frame/Installer.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/GameAssets.h"

using engine::Scene;

void GameScenes::Register(GameAssets& assets) {
    engine::SceneManager::Register(Boot, [&assets](Scene& scene) { BuildBoot(scene, assets); });
    engine::SceneManager::Register(Game, [&assets](Scene& scene) { BuildGame(scene, assets); });
}

void GameScenes::BuildBoot(Scene& scene, GameAssets& assets) {
    assets.Content().BuildScene(scene, GameAssets::BootSceneFile);
}

void GameScenes::BuildGame(Scene& scene, GameAssets& assets) {
    scene.BeginBatch();
    assets.Content().BuildScene(scene, GameAssets::GameSceneFile);
    // The registry binds the singletons and hands out services before any component of the
    // scene runs its creation and enable hooks. The objects those hooks build close batches of
    // their own: they are handed services too, but the singletons are bound once.
    engine::Subscription start;
    if (Installer* installer = scene.FindObjectOfType<Installer>(true)) {
        start = scene.BatchBuilt.Subscribe(
            [installer, bound = false](const std::vector<engine::Component*>& created) mutable {
                if (!bound)
                    installer->InstallBindings();
                bound = true;
                installer->Inject(created);
            });
    } else {
        engine::Log::Error(std::string(GameAssets::GameSceneFile) + " has no Installer");
    }
    scene.EndBatch();
    start.Unsubscribe();
}
