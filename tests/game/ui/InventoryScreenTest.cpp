/*
 * Covers the path of a resource on screen: the counter list that refreshes itself and calls its
 * listeners in a timed cycle, and the layer of icons that fly to a counter. Enabling the list
 * starts the cycle, which updates the counters one per frame and then calls the subscribers 0.1 s
 * apart. The flying layer takes icons from a pool, sends them from a start to an end point in one
 * second and takes them back. Most checks depend on frame timing, so the waits are given in
 * seconds and turned into steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/ResourcesStorage.h"
#include "game/ui/AnimationImage.h"
#include "game/ui/InventoryItemView.h"
#include "game/ui/InventoryList.h"
#include "game/ui/InventoryScreenAnimation.h"
#include "game/ui/UiSpace.h"

namespace {

using engine::Vec2;

// A canvas with the counter list (Money, then DNA), each counter with its landing target, and
// the flying-icon layer with its template; the player holds 25 money and no DNA.
class InventoryScreenTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    // Statics are reset before anything subscribes, and the catalogue and the money exist before
    // the components wake up.
    void SetUp() override {
        engine::Statics::ResetAll();
        scene = std::make_unique<engine::Scene>("inventory");
        engine::Scene::SetCurrent(scene.get());
        catalogue.Resources.resources = {{ResourceType::Money, "icon_money", "", "", ""},
                                         {ResourceType::DNA, "icon_dna", "", "", ""}};
        playerStorage.SetConcretePlayerData(std::make_unique<PlayerData>());
        Data().Inventory.AddResource(ResourceType::Money, 25);

        // The picture sits on a child of the flying rectangle. The two can therefore move
        // separately: the flight carries the parent, and the child has to end at offset 0 within
        // it.
        scene->RegisterTemplate("Icon", [](engine::Scene& s, engine::Transform* parent) {
            engine::GameObject* go = s.CreateGameObject("Icon", parent);
            auto* icon = go->AddComponent<AnimationImage>();
            icon->rectTransform = go->AddComponent<engine::RectTransform>();
            engine::GameObject* picture = s.CreateGameObject("Picture", &go->transform());
            picture->AddComponent<engine::RectTransform>();
            icon->image = picture->AddComponent<engine::Image>();
            return go;
        });

        // Hooks wait for EndBatch, so the list and the layer have their storages, counters and
        // prefab name by the time they run.
        scene->BeginBatch();
        canvas = scene->CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* listObject = scene->CreateGameObject("List", &canvas->transform());
        listObject->SetActive(false);  // enabled by the test, like the game panel
        auto* listRect = listObject->AddComponent<engine::RectTransform>();
        // Anchors from 0 to 1 with no extra size make the list fill the canvas; the flying layer
        // below is set up the same way, so both cover the same area.
        listRect->anchorMin = Vec2(0.f);
        listRect->anchorMax = Vec2(1.f);
        listRect->sizeDelta = Vec2(0.f);
        list = listObject->AddComponent<InventoryList>();
        list->playerStorageSO = &playerStorage;
        // The order matters: the list refreshes Money first and DNA a frame later.
        list->inventoryItems = {Counter(*listObject, ResourceType::Money, Vec2(-300.f, 800.f)),
                                Counter(*listObject, ResourceType::DNA, Vec2(-300.f, 700.f))};

        engine::GameObject* layer = scene->CreateGameObject("Flying", &canvas->transform());
        auto* layerRect = layer->AddComponent<engine::RectTransform>();
        layerRect->anchorMin = Vec2(0.f);
        layerRect->anchorMax = Vec2(1.f);
        layerRect->sizeDelta = Vec2(0.f);
        flying = layer->AddComponent<InventoryScreenAnimation>();
        flying->resourcesStorageSO = &catalogue;
        // The link through which a flight without a given end point finds the counter of its
        // resource.
        flying->inventoryList = list;
        flying->containerImages = &layer->transform();
        flying->animationImagePrefab = "Icon";
        scene->EndBatch();
    }
    // The scene is destroyed here, before the catalogue and the player storage; left to the
    // members' reverse order of destruction, it would outlive both.
    void TearDown() override {
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    // Builds one counter. The icon serves twice, as the picture of the resource and as RectTarget,
    // the place where flying icons land.
    InventoryItemView* Counter(engine::GameObject& parent, ResourceType type, Vec2 at) {
        engine::GameObject* go = scene->CreateGameObject(ToString(type), &parent.transform());
        go->AddComponent<engine::RectTransform>()->anchoredPosition = at;
        auto* view = go->AddComponent<InventoryItemView>();
        view->resourcesStorageSO = &catalogue;
        view->ResourceType = type;
        engine::GameObject* icon = scene->CreateGameObject("Icon", &go->transform());
        icon->AddComponent<engine::RectTransform>()->sizeDelta = Vec2(80.f);
        view->iconImage = icon->AddComponent<engine::Image>();
        view->RectTarget = &icon->transform();
        engine::GameObject* count = scene->CreateGameObject("Count", &go->transform());
        count->AddComponent<engine::RectTransform>();
        view->countText = count->AddComponent<engine::Text>();
        return view;
    }
    PlayerData& Data() { return *playerStorage.ConcretePlayerData(); }
    InventoryItemView* View(ResourceType type) const { return list->GetInventoryItemView(type); }
    bool Shown(ResourceType type) const { return View(type)->gameObject().activeSelf(); }
    void Frame() { scene->Step(kDt); }
    // Rounds to whole frames, so 0.35 s runs 21 steps.
    void Step(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i)
            Frame();
    }
    // A busy icon is one in flight; the others wait in the pool, which is why the size of the list
    // is not used.
    int Flying() const {
        int n = 0;
        for (AnimationImage* icon : flying->animationImages)
            n += icon->IsBusy() ? 1 : 0;
        return n;
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Scene> scene;
    ResourcesStorage catalogue;
    PlayerStorage playerStorage;
    engine::GameObject* canvas = nullptr;
    InventoryList* list = nullptr;
    InventoryScreenAnimation* flying = nullptr;
};

TEST_F(InventoryScreenTest, CountersAreRefreshedOnePerFrameAndShowOnlyHeldResources) {
    // Both resources are held, so a counter that is still hidden is waiting for its turn and not
    // for a stock.
    Data().Inventory.AddResource(ResourceType::DNA, 3);
    EXPECT_FALSE(Shown(ResourceType::Money)) << "counters start hidden";
    list->gameObject().SetActive(true);
    EXPECT_TRUE(Shown(ResourceType::Money)) << "the first counter at once";
    EXPECT_FALSE(Shown(ResourceType::DNA)) << "the second only in the next frame";
    Frame();
    EXPECT_TRUE(Shown(ResourceType::DNA));
    EXPECT_EQ(View(ResourceType::Money)->iconImage->sprite, "icon_money");

    // The count runs up over 0.3 s in the counter's format.
    Step(0.35f);
    EXPECT_EQ(View(ResourceType::Money)->currencyCount, 25);
    EXPECT_EQ(View(ResourceType::Money)->countText->text, "<size=40>x</color>25");

    // With no listener the list still refreshes every 0.1 s: down to 0 hides, up again counts
    // from the last value shown.
    Data().Inventory.DropResource(ResourceType::Money, 25);
    // The wait covers the 0.1 s pause and a frame for each of the two counters.
    Step(0.1f + 2 * kDt);
    EXPECT_FALSE(Shown(ResourceType::Money));
    Data().Inventory.AddResource(ResourceType::Money, 5);
    Step(0.1f + 2 * kDt);
    EXPECT_TRUE(Shown(ResourceType::Money));
    // Read in the middle of the run: the shown number is on its way from 25 to 5, so it is still
    // above the real amount.
    EXPECT_GT(View(ResourceType::Money)->currencyCount, 5) << "counting down from 25";
    Step(0.5f);
    EXPECT_EQ(View(ResourceType::Money)->countText->text, "<size=40>x</color>5");
}

TEST_F(InventoryScreenTest, ListenersAreCalledOneAtATimeATenthOfASecondApart) {
    // Keeps who was called and at what game time, which lets the test check both the order and the
    // gaps.
    std::vector<std::pair<int, double>> calls;
    std::vector<engine::Subscription> subs;
    for (int i = 0; i < 3; ++i) {
        subs.push_back(InventoryList::UpdatePlayerInventoryAction.Subscribe(
            [&calls, i] { calls.emplace_back(i, engine::Clock::time); }));
    }
    list->gameObject().SetActive(true);
    Step(0.7f);
    ASSERT_GE(calls.size(), 5u);
    for (size_t k = 0; k < calls.size(); ++k)
        EXPECT_EQ(calls[k].first, static_cast<int>(k % 3)) << "in subscription order";
    // 0.1 s between listeners; a cycle adds one frame before the next starts.
    EXPECT_NEAR(calls[1].second - calls[0].second, 0.1, kDt + 1e-4);
    EXPECT_NEAR(calls[2].second - calls[1].second, 0.1, kDt + 1e-4);
    EXPECT_NEAR(calls[3].second - calls[2].second, 0.1 + kDt, kDt + 1e-4);
    EXPECT_FALSE(log.Contains("invoked:")) << "three listeners are no warning";

    // Unsubscribed during a cycle: not called any more, even from the taken list.
    calls.clear();
    Step(0.05f);
    subs[2].Unsubscribe();
    Step(0.5f);
    for (const auto& call : calls)
        EXPECT_NE(call.first, 2);
}

TEST_F(InventoryScreenTest, SixListenersInACycleAreReportedWithAWarning) {
    int called = 0;
    std::vector<engine::Subscription> subs;
    for (int i = 0; i < 6; ++i)
        subs.push_back(InventoryList::UpdatePlayerInventoryAction.Subscribe([&] { ++called; }));
    list->gameObject().SetActive(true);
    Step(0.6f);  // six listeners, each followed by 0.1 s
    EXPECT_EQ(called, 6);
    EXPECT_FALSE(log.Contains("invoked:")) << "the warning comes one frame after the last wait";
    Frame();
    ASSERT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning)[0], "invoked: 6/6");

    // The same count in every later cycle is not said again; each new count is, once.
    Step(6.0f);
    EXPECT_GE(called, 6 * 9) << "cycles went on";
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning).size(), 1u);
    // A seventh listener makes a new count. Three seconds give room for the cycle under way to end
    // and for full cycles of seven, about 0.72 s each, to report it.
    subs.push_back(InventoryList::UpdatePlayerInventoryAction.Subscribe([&] { ++called; }));
    Step(3.0f);
    subs.back().Unsubscribe();
    subs.pop_back();
    Step(3.0f);
    // The second 6/6 is expected: a count is repeated once a different one has come in between.
    const std::vector<std::string> said = {"invoked: 6/6", "invoked: 7/7", "invoked: 6/6"};
    EXPECT_EQ(log.Messages(engine::LogLevel::Warning), said);

    // Enabling again restarts the cycle instead of running a second one.
    list->SetEnabled(false);
    // Cleared while the list is disabled, so the calls counted from here belong to the restarted
    // cycle.
    called = 0;
    list->SetEnabled(true);
    // 35 frames: the sixth call comes after 0.5 s and the next cycle starts only after 0.6 s. A
    // second cycle running alongside would bring the count to 12.
    Step(0.59f);
    EXPECT_EQ(called, 6) << "one cycle, not two";
}

TEST_F(InventoryScreenTest, IconsFlyToTheCounterForOneSecondFromAGrowingPool) {
    // Ten icons are made in advance, so asking for eleven below is the smallest flight that makes
    // the pool grow.
    ASSERT_EQ(flying->animationImages.size(), 10u);
    EXPECT_EQ(Flying(), 0);
    const Vec2 from(200.f, 300.f);
    const Vec2 to(900.f, 1500.f);
    flying->PlayAnimation(from, to, ResourceType::DNA, 11);
    EXPECT_EQ(flying->animationImages.size(), 11u) << "the eleventh icon is made";
    EXPECT_EQ(Flying(), 11) << "all released in the same frame";
    for (AnimationImage* icon : flying->animationImages) {
        EXPECT_EQ(icon->image->sprite, "icon_dna");
        // No frame has run yet, so the icons have to stand at the start point already, not at the
        // place where they were created.
        EXPECT_NEAR(UiSpace::RectInCanvas(*icon->rectTransform).Center().x, from.x, 1e-3f);
    }
    Step(0.5f);
    const Vec2 mid = UiSpace::CenterInCanvas(*flying->animationImages[0]->rectTransform);
    EXPECT_GT(mid.x, from.x);
    EXPECT_LT(mid.x, to.x);
    // Two frames beyond the second leave room for the step in which the flight ends and the icon
    // is returned.
    Step(0.5f + 2 * kDt);
    EXPECT_EQ(Flying(), 0) << "back in the pool after the 1 s flight";
    // An idle icon keeps its last position, so the landing point can still be read after the
    // flight.
    const Vec2 end = UiSpace::CenterInCanvas(*flying->animationImages[0]->rectTransform);
    EXPECT_NEAR(end.x, to.x, 1e-2f);
    EXPECT_NEAR(end.y, to.y, 1e-2f);
    EXPECT_EQ(flying->animationImages[0]
                  ->image->gameObject()
                  .GetComponent<engine::RectTransform>()
                  ->anchoredPosition,
              Vec2(0.f))
        << "the picture is back in place";

    // From the world without a camera: towards the counter's landing point.
    flying->PlayAnimation(engine::Vec3(0.f), ResourceType::Money, 1);
    Step(1.f + 2 * kDt);
    const auto* target =
        View(ResourceType::Money)->RectTarget->gameObject().GetComponent<engine::RectTransform>();
    // All icons were idle, so the first one in the pool is the one that flew.
    const Vec2 landed = UiSpace::CenterInCanvas(*flying->animationImages[0]->rectTransform);
    EXPECT_NEAR(landed.x, UiSpace::CenterInCanvas(*target).x, 1e-2f);
    EXPECT_NEAR(landed.y, UiSpace::CenterInCanvas(*target).y, 1e-2f);
}

}  // namespace
