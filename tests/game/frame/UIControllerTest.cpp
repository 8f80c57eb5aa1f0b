/*
 * Checks which panels the UI controller shows and hides when the static show events are raised.
 * Fake panels register themselves on construction and write their calls to a shared log, so a test
 * compares both the calls and their order. The order in which a test declares its panels is the
 * order of registration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "game/frame/UIController.h"

namespace {

// Shared by all the fake panels; SetUp empties it, and tests clear it between steps to look at one
// event alone.
std::vector<std::string> calls;

struct FakePanel : IInterfacePanel {
    UIPanelType type;
    std::string name;
    // Type and name are set before Init runs, so the panel is complete when the controller
    // receives it.
    FakePanel(UIPanelType t, std::string n) : type(t), name(std::move(n)) { Init(); }
    UIPanelType GetUIPanelType() const override { return type; }
    void Show() override { calls.push_back(name + ".Show"); }
    void Hide() override { calls.push_back(name + ".Hide"); }
    void Init() override { UIController::Register(this); }
};

class UIControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        calls.clear();
        // Added after the reset, so that its event subscriptions are not wiped.
        scene.CreateGameObject("ui")->AddComponent<UIController>();
    }
    void TearDown() override { engine::Statics::ResetAll(); }
    engine::Scene scene;
};

TEST_F(UIControllerTest, ShowAloneShowsFirstThenHidesOthersInOrder) {
    FakePanel promo(UIPanelType::Promo, "promo"), game(UIPanelType::Game, "game"),
        store(UIPanelType::Store, "store");
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
    EXPECT_EQ(calls, (std::vector<std::string>{"game.Show", "promo.Hide", "store.Hide"}));
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    calls.clear();
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);  // again: shown again
    EXPECT_EQ(calls, (std::vector<std::string>{"game.Show", "promo.Hide", "store.Hide"}));
}

TEST_F(UIControllerTest, ShowNoneHidesEverythingAndAlongLeavesCurrentPanel) {
    FakePanel game(UIPanelType::Game, "game"), store(UIPanelType::Store, "store");
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Game);
    calls.clear();
    // Showing along adds a panel without hiding the others, and the current type stays Game.
    UIController::ShowUIPanelAlongAction.Invoke(UIPanelType::Store);
    EXPECT_EQ(calls, std::vector<std::string>{"store.Show"});
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    calls.clear();
    // No panel matches None, so both are hidden, including the store that was opened alongside.
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::None);
    EXPECT_EQ(calls, (std::vector<std::string>{"game.Hide", "store.Hide"}));
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::None);
}

TEST_F(UIControllerTest, DuplicateTypeShowsOnlyTheFirstAndHidesNeither) {
    FakePanel a(UIPanelType::Store, "a"), b(UIPanelType::Store, "b"),
        game(UIPanelType::Game, "game");
    UIController::ShowUIPanelAloneAction.Invoke(UIPanelType::Store);
    // Panel b has the requested type, so it is not hidden, but a was registered first and is the
    // one shown.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Show", "game.Hide"}));
}

TEST_F(UIControllerTest, DisabledControllerNoLongerSwitches) {
    FakePanel game(UIPanelType::Game, "game");
    scene.FindObjectOfType<UIController>()->SetEnabled(false);
    EXPECT_FALSE(UIController::ShowUIPanelAloneAction.HasListeners());
    // With no listener left, the request must pass without effect.
    UIController::RequestShowAlone(UIPanelType::Game);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
