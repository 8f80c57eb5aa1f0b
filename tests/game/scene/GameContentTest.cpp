/*
 * Plays a session on the real content and checks that references, places and visibility come out
 * as the content files describe them. Apart from the first test, which only loads the assets, each
 * test calls Begin, stops if that failed, starts the session and runs it to a chosen moment. The
 * moments matter: the game scene starts at 4 s, loading still shows at 5.5 s, and by 6.2 s the
 * game panel is up and play has begun. Objects are then looked up in the session's world by type,
 * tag or name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/BodiesStorage.h"
#include "game/frame/GameManager.h"
#include "game/frame/Installer.h"
#include "game/frame/PromoPanelController.h"
#include "game/frame/UIController.h"
#include "game/hero/HeroBody.h"
#include "game/hero/HeroChair.h"
#include "game/hero/HeroSkin.h"
#include "game/hero/PlayerController.h"
#include "game/hub/LoadingRendererZone.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/GameAssets.h"
#include "game/ui/GamePanelController.h"
#include "game/ui/SlotCard.h"
#include "support/SessionFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Vec3;

// The real content/ folder.
class GameContentTest : public SessionFixture {
protected:
    // Accepts a null parent and returns null for it, so that calls can be nested to walk down
    // several levels, as for the Fill inside the LoadingBar.
    static GameObject* Child(GameObject* parent, const char* name) {
        engine::Transform* child = parent ? parent->transform().Find(name) : nullptr;
        return child ? &child->gameObject() : nullptr;
    }
    // Compares the names of root objects only and returns the first match. A null result can be
    // passed straight on to Child.
    GameObject* Root(const char* name) {
        for (GameObject* root : session->World().Roots()) {
            if (root->name == name)
                return root;
        }
        return nullptr;
    }
};

TEST_F(GameContentTest, RealContentLoadsAndValidates) {
    GameAssets assets;
    // A throw ends the test here, since the lookups below mean nothing without loaded content.
    ASSERT_NO_THROW(assets.LoadContent(HELIX_CONTENT_DIR));
    EXPECT_TRUE(assets.Content().HasScene(GameAssets::GameSceneFile));
    EXPECT_TRUE(assets.Content().HasScene(GameAssets::BootSceneFile));
    EXPECT_TRUE(assets.Content().HasTemplate("HubWall"));
}

TEST_F(GameContentTest, TheGameSceneIsBuiltFromContent) {
    Begin();
    // A fatal assertion inside Begin only returns from Begin, so the test has to ask for the
    // failure and leave by itself.
    if (HasFatalFailure())
        return;
    session->Start();
    RunUntil(6.2);  // past the boot: the game panel shows
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);

    engine::Scene& world = session->World();
    ASSERT_NE(world.FindObjectOfType<Installer>(true), nullptr);
    auto* manager = world.FindObjectOfType<GameManager>(true);
    ASSERT_NE(manager, nullptr);
    // The addresses are compared, because an equal copy would not do: the manager has to work on
    // the same storage object as the session.
    EXPECT_EQ(manager->playerStorageSO, &session->Assets().playerStorage);

    // The loading panel's references point into its own subtree.
    auto* promo = world.FindObjectOfType<PromoPanelController>(true);
    ASSERT_NE(promo, nullptr);
    GameObject* container = Child(&promo->gameObject(), "Container");
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(promo->panelContainer, &container->transform());
    EXPECT_EQ(promo->canvasGroupPromo, container->GetComponent<engine::CanvasGroup>());
    // What lies over the backdrop, faded first.
    GameObject* content = Child(container, "Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(promo->contentGroup, content->GetComponent<engine::CanvasGroup>());
    EXPECT_EQ(promo->loadingFill,
              Child(Child(content, "LoadingBar"), "Fill")->GetComponent<engine::RectTransform>());
    EXPECT_EQ(promo->loadingText, Child(content, "LoadingText")->GetComponent<engine::Text>());
    EXPECT_EQ(promo->buildVersionText, Child(content, "VersionText")->GetComponent<engine::Text>());
    EXPECT_EQ(promo->playerStorageSO, &session->Assets().playerStorage);
    EXPECT_FALSE(container->activeSelf());  // hidden once the game panel showed

    // The joystick lives on the game panel, which is showing now.
    auto* gamePanel = world.FindObjectOfType<GamePanelController>(true);
    ASSERT_NE(gamePanel, nullptr);
    // Unlike the searches above, this one does not ask for inactive objects, so finding the
    // joystick also tells that it is active.
    auto* joystick = world.FindObjectOfType<engine::Joystick>();
    ASSERT_NE(joystick, nullptr);
    EXPECT_TRUE(joystick->transform().IsChildOf(gamePanel->panelContainer));

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->transform().position(), Vec3(0.f, 20.f, -22.f));
    // The forward vector has length 1, so a y below -0.5 means the camera is tilted down by more
    // than 30 degrees.
    EXPECT_LT(camera->transform().forward().y, -0.5f);  // looking down at the hub

    // The floor: a static ground box about 40 x 40 with its top at y = 0.
    GameObject* floor = world.FindWithTag("Ground");
    ASSERT_NE(floor, nullptr);
    auto* box = floor->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(floor->GetComponent<engine::MeshRenderer>(), nullptr);
    engine::Aabb bounds = box->bounds();
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 40.f, 1e-3f);
    EXPECT_NEAR(bounds.max.z - bounds.min.z, 40.f, 1e-3f);
    EXPECT_NEAR(bounds.max.y, 0.f, 1e-4f);
    // The walls close the floor in on every side.
    GameObject* walls = Child(Root("Hub"), "Walls");
    ASSERT_NE(walls, nullptr);
    // The extremes start at the origin, which the walls surround, and only grow outwards. If Walls
    // had no children they would stay 0 and all four checks would fail.
    float minX = 0.f, maxX = 0.f, minZ = 0.f, maxZ = 0.f;
    for (engine::Transform* wall : walls->transform().Children()) {
        auto* collider = wall->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr) << wall->gameObject().name;
        engine::Aabb b = collider->bounds();
        minX = std::min(minX, b.min.x);
        maxX = std::max(maxX, b.max.x);
        minZ = std::min(minZ, b.min.z);
        maxZ = std::max(maxZ, b.max.z);
    }
    EXPECT_GE(maxX, 20.f);
    EXPECT_LE(minX, -20.f);
    EXPECT_GE(maxZ, 20.f);
    EXPECT_LE(minZ, -20.f);
}

TEST_F(GameContentTest, ThePanelsReachTheStoragesLaterInTheScene) {
    // The capture starts before Begin, so messages logged while the content loads and the scene is
    // built are kept too.
    engine::LogCapture log;
    Begin();
    if (HasFatalFailure())
        return;
    session->Start();
    RunUntil(6.2);  // the hub is up; the mutant panel has not been opened

    GameObject* storages = Root("CombatStorages");
    ASSERT_NE(storages, nullptr);
    // The card is looked up with inactive objects included, because its panel is still closed. Its
    // reference has to be in place without the panel ever having been opened.
    auto* card = session->World().FindObjectOfType<SlotCard>(true);
    ASSERT_NE(card, nullptr);
    // Checked on its own because two nulls would pass the equality below.
    EXPECT_NE(card->bodiesStorageSO, nullptr);
    EXPECT_EQ(card->bodiesStorageSO, storages->GetComponent<BodiesStorage>());
    // Only errors about content references count here; other errors in the log do not fail this
    // test.
    for (const std::string& message : log.Messages(engine::LogLevel::Error))
        EXPECT_EQ(message.find("The content reference"), std::string::npos) << message;
}

TEST_F(GameContentTest, TheHerosSpareChairBodyTurnsItsWheelsUntilPlayBegins) {
    engine::LogCapture log;
    Begin();
    if (HasFatalFailure())
        return;
    session->Start();
    RunUntil(5.8);  // the game scene is up, the level has not started
    engine::Scene& world = session->World();
    auto* player = Installer::Get<PlayerController>();
    ASSERT_NE(player, nullptr);
    auto* skin = world.FindObjectOfType<HeroSkin>(true);
    ASSERT_NE(skin, nullptr);
    // The skin may sit on the player's own object or anywhere below it.
    EXPECT_TRUE(skin->transform().IsChildOf(&player->transform()) ||
                &skin->transform() == &player->transform());
    EXPECT_EQ(skin->playerController, player);
    ASSERT_NE(skin->HeroBody, nullptr);
    // The spare body disappears when play begins, so it must not be the one the player keeps.
    EXPECT_NE(skin->HeroBody, player->HeroBody);
    auto* chair = world.FindObjectOfType<HeroChair>(true);
    ASSERT_NE(chair, nullptr);
    // The chair hangs below the spare body, which is why it has to be gone together with that body
    // at the end of the test.
    EXPECT_TRUE(chair->transform().IsChildOf(&skin->HeroBody->transform()));
    ASSERT_FALSE(chair->wheels.empty());
    EXPECT_GT(chair->wheelSpeedMultiplier, 0.f);
    // The hero was set on its spawn point: the chair rolled there.
    const engine::Quat turned = chair->wheels.front()->localRotation();
    // The angle is measured from an unturned wheel, in radians, so 0.001 is about 0.06 degrees:
    // enough to tell rolling from rounding.
    EXPECT_GT(std::abs(glm::angle(turned)), 1e-3f);

    RunUntil(6.2);  // play has begun: the spare body is gone, the hero's own body stays
    EXPECT_EQ(skin->HeroBody, nullptr);
    // The search includes inactive objects, so null means the chair was removed and not merely
    // hidden.
    EXPECT_EQ(world.FindObjectOfType<HeroChair>(true), nullptr);
    ASSERT_NE(player->HeroBody, nullptr);
    EXPECT_TRUE(player->HeroBody->gameObject().activeInHierarchy());
    for (const std::string& message : log.Messages(engine::LogLevel::Warning))
        EXPECT_EQ(message.find("not find on scene"), std::string::npos) << message;
}

TEST_F(GameContentTest, TheLoadingTurntableTurnsOnlyWhileTheLoadingPanelShows) {
    Begin();
    if (HasFatalFailure())
        return;
    session->Start();
    RunUntil(4.5);  // the game scene started at 4 s: loading
    engine::Scene& world = session->World();
    auto* zone = world.FindObjectOfType<LoadingRendererZone>(true);
    ASSERT_NE(zone, nullptr);
    ASSERT_NE(zone->bodyContainer, nullptr);
    ASSERT_NE(zone->rendererCamera, nullptr);
    EXPECT_TRUE(zone->bodyContainer->IsChildOf(&zone->transform()));
    std::vector<engine::MeshRenderer*> model;
    // Inactive shapes are listed as well, so this only shows that a model exists; the next check
    // tells whether its container is active.
    zone->bodyContainer->gameObject().GetComponentsInChildren(model, true);
    EXPECT_FALSE(model.empty());
    EXPECT_TRUE(zone->bodyContainer->gameObject().activeInHierarchy());
    EXPECT_TRUE(zone->rendererCamera->isActiveAndEnabled());
    // The hub is still drawn through the main camera.
    EXPECT_NE(engine::Camera::main(), zone->rendererCamera);

    const engine::Quat before = zone->bodyContainer->localRotation();
    RunUntil(5.5);
    // Multiplying by the inverse of the earlier rotation leaves just the turn made since then.
    // Exactly one second lies between 4.5 and 5.5, so the angle in degrees should equal
    // rotateSpeed, with 0.5 allowed for frame timing. Only the amount is checked, not the axis.
    const float turned =
        glm::degrees(glm::angle(zone->bodyContainer->localRotation() * glm::inverse(before)));
    EXPECT_NEAR(turned, zone->rotateSpeed, 0.5f);

    RunUntil(6.2);  // the game panel shows
    // Both the model and its camera have to go off, so that the turntable is no longer drawn once
    // loading is over.
    EXPECT_FALSE(zone->bodyContainer->gameObject().activeInHierarchy());
    EXPECT_FALSE(zone->rendererCamera->isActiveAndEnabled());
}

}  // namespace
}  // namespace scenetest
