/*
 * Binds the scene's singletons into a container and injects from it into other components.
 * InstallBindings publishes Instance, binds in the listed order and then subscribes to the scene,
 * so objects instantiated later are injected as they appear. Both Inject overloads end in the one
 * that queues its components and then injects the queue.
 */
#include "game/frame/Installer.h"

#include "engine/core/Statics.h"
#include "engine/platform/Joystick.h"
#include "game/combat/BattleZone.h"
#include "game/combat/LevelTracker.h"
#include "game/combat/OffScreenIndicator.h"
#include "game/combat/Persons.h"
#include "game/combat/PropsManager.h"
#include "game/combat/TrainingZone.h"
#include "game/frame/GameManager.h"
#include "game/hero/PlayerController.h"
#include "game/hub/Hub.h"
#include "game/presentation/CineCameraController.h"
#include "game/resources/ResourcesBodyPool.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/InventoryList.h"
#include "game/ui/InventoryScreenAnimation.h"
#include "game/ui/LevelResultPanel.h"
#include "game/ui/ObjectRenderer.h"

Installer* Installer::Instance = nullptr;
std::vector<engine::Ref<engine::Component>> Installer::installs;

namespace {
// Registers a reset that puts both statics back to their starting state.
const int registered = engine::Statics::Register([] {
    Installer::Instance = nullptr;
    Installer::installs.clear();
});
}

void Installer::InstallBindings() {
    (void)registered;
    Instance = this;
    // If a binding throws, those after it are skipped, but the error is logged and the
    // subscription below is still made.
    try {
        // The scene singletons, in binding order. Types join this list as they come to exist.
        BindFromScene<engine::Joystick>();
        BindFromScene<CineCameraController>();
        BindFromScene<GameManager>();
        BindFromScene<PlayerController>();
        BindFromScene<Hub>();
        BindFromScene<BattleZone>();
        BindFromScene<Persons>();
        BindFromScene<PropsManager>();
        BindFromScene<LevelResultPanel>();
        BindFromScene<LevelTracker>();
        BindFromScene<TutorialController>();
        BindFromScene<TrainingZone>();
        BindFromScene<ResourcesBodyPool>();
        BindFromScene<ObjectRenderer>();
        BindFromScene<OffScreenIndicator>();
        BindFromScene<InventoryScreenAnimation>();
        BindFromScene<InventoryList>();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
    // Dropping the earlier subscription keeps a repeated call from injecting each new object
    // twice.
    instantiated.Unsubscribe();
    instantiated = scene().Instantiated.Subscribe([this](engine::GameObject& go) { Inject(go); });
}

void Installer::Inject(const std::vector<engine::Component*>& components) {
    for (engine::Component* c : components)
        container.QueueForInjection(c);
    container.InjectQueued();
}

void Installer::Inject(engine::GameObject& root) {
    std::vector<engine::Component*> components;
    root.GetComponentsInChildren<engine::Component>(components, true);
    Inject(components);
}

void Installer::OnDestroy() {
    instantiated.Unsubscribe();
    // The check keeps an older installer's destruction from clearing the Instance that a newer one
    // has set.
    if (Instance == this)
        Instance = nullptr;
}
