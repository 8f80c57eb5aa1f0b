#include "game/scene/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/BootSceneLoader.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"
#include "game/frame/PromoPanelController.h"
#include "game/frame/UIController.h"
#include "game/scene/GameAssets.h"
#include "game/ui/GamePanelController.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec2;

GameObject* UiObject(Scene& scene, const char* name, GameObject* parent, Vec2 size) {
    GameObject* go = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    return go;
}

engine::Text* Label(Scene& scene, const char* name, GameObject* parent, Vec2 position,
                    float fontSize) {
    GameObject* go = UiObject(scene, name, parent, Vec2(700.f, 60.f));
    go->GetComponent<engine::RectTransform>()->anchoredPosition = position;
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    return text;
}

void BuildPromoPanel(Scene& scene, GameObject* canvas, GameAssets& assets) {
    GameObject* panel = UiObject(scene, "PromoPanel", canvas, Vec2(0.f));
    auto* promo = panel->AddComponent<PromoPanelController>();
    promo->playerStorageSO = &assets.playerStorage;
    GameObject* container = UiObject(scene, "Container", panel, Vec2(1080.f, 1920.f));
    promo->panelContainer = &container->transform();
    promo->canvasGroupPromo = container->AddComponent<engine::CanvasGroup>();
    container->AddComponent<engine::Image>()->color = engine::Color{0.08f, 0.1f, 0.16f, 1.f};
    GameObject* bar = UiObject(scene, "LoadingBar", container, Vec2(680.f, 64.f));
    bar->GetComponent<engine::RectTransform>()->anchoredPosition = Vec2(0.f, -300.f);
    bar->AddComponent<engine::Image>()->color = engine::Color{0.2f, 0.22f, 0.3f, 1.f};
    GameObject* fill = UiObject(scene, "Fill", bar, Vec2(0.f, 60.f));
    fill->AddComponent<engine::Image>()->color = engine::Color{0.3f, 0.85f, 0.45f, 1.f};
    promo->loadingFill = fill->GetComponent<engine::RectTransform>();
    promo->loadingText = Label(scene, "LoadingText", container, Vec2(0.f, -220.f), 40.f);
    promo->buildVersionText = Label(scene, "VersionText", container, Vec2(0.f, -880.f), 28.f);
}

void BuildGamePanel(Scene& scene, GameObject* canvas) {
    GameObject* panel = UiObject(scene, "GamePanel", canvas, Vec2(0.f));
    auto* game = panel->AddComponent<GamePanelController>();
    GameObject* container = UiObject(scene, "Container", panel, Vec2(1080.f, 1920.f));
    game->panelContainer = &container->transform();
    container->SetActive(false);
}

}  // namespace

void GameScenes::Register(GameAssets& assets) {
    engine::SceneManager::Register(Boot, [](Scene& scene) { BuildBoot(scene); });
    engine::SceneManager::Register(Game, [&assets](Scene& scene) { BuildGame(scene, assets); });
}

void GameScenes::BuildBoot(Scene& scene) {
    scene.BeginBatch();
    scene.CreateGameObject("Analytics")->AddComponent<BootSceneLoader>();
    scene.EndBatch();
}

void GameScenes::BuildGame(Scene& scene, GameAssets& assets) {
    scene.BeginBatch();
    Installer* installer = scene.CreateGameObject("Installer")->AddComponent<Installer>();
    GameObject* managerObject = scene.CreateGameObject("GameManager");
    managerObject->AddComponent<GameManager>()->playerStorageSO = &assets.playerStorage;

    GameObject* canvas = UiObject(scene, "Canvas", nullptr, Vec2(1080.f, 1920.f));
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<UIController>();
    BuildPromoPanel(scene, canvas, assets);
    BuildGamePanel(scene, canvas);

    // The registry binds the singletons and hands out services before any component of the
    // scene runs its creation and enable hooks.
    engine::Subscription start = scene.BatchBuilt.Subscribe(
        [installer](const std::vector<engine::Component*>& created) {
            installer->InstallBindings();
            installer->Inject(created);
        });
    scene.EndBatch();
    start.Unsubscribe();
}
