/*
 * Boots a whole game session and checks when things happen: lifecycle events, the loading screen,
 * saving and the developer keys. Tests call Begin, attach their listeners, then Start the session
 * and advance it by time or by single frames. Watch turns events and panel switches into a
 * timestamped list, which the timeline and fade tests read back. Nominal times are game start at 4
 * s, player loaded at 4.1 s, level prepared at 5.5 s and level started at 6 s, and the moments
 * sampled elsewhere are chosen around these.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Keyboard.h"
#include "engine/storage/SettingsStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/frame/PromoPanelController.h"
#include "game/frame/UIController.h"
#include "game/progress/PlayerStorage.h"
#include "support/SessionFixture.h"

namespace {

// One observed event or panel switch; t is the unscaled clock in seconds, so a changed time scale
// does not distort it.
struct Mark {
    std::string what;
    double t;
};

class BootTimelineTest : public SessionFixture {
protected:
    // Call it after Begin and before Start, or the first events go unrecorded. Marks are appended
    // as events fire, so their order in the list is the order of the calls, even within one frame.
    void Watch() {
        auto mark = [this](engine::Event<>& e, const char* name) {
            // The inner lambda copies this and name, so it stays valid after the local helper goes
            // out of scope; name must be a string literal or live as long.
            e.Subscribe([this, name] {
                marks.push_back({name, engine::Clock::unscaledTime});
                if (std::string(name) == "PlayerLoadedAction") {
                    // Sampled inside the event, since a check after the run could not tell whether
                    // the record was there when listeners were called.
                    recordAtPlayerLoaded = Record() != nullptr;
                }
            });
        };
        mark(GameManager::GameStartAction, "GameStartAction");
        mark(GameManager::PlayerLoadedAction, "PlayerLoadedAction");
        mark(GameManager::PrepareLevelAction, "PrepareLevelAction");
        mark(GameManager::LevelStartAction, "LevelStartAction");
        UIController::ShowUIPanelAloneAction.Subscribe([this](UIPanelType type) {
            marks.push_back({std::string("panel:") + ToString(type), engine::Clock::unscaledTime});
        });
    }
    std::vector<Mark> marks;
    bool recordAtPlayerLoaded = false;
};

TEST_F(BootTimelineTest, LifecycleEventsFollowTheirFixedTimeline) {
    Begin();
    Watch();
    session->Start();
    RunUntil(8.0);
    // Stops the test here on a wrong count, because the checks below index marks 0 to 5 directly.
    ASSERT_EQ(marks.size(), 6u);
    std::vector<std::string> order;
    for (const auto& m : marks)
        order.push_back(m.what);
    EXPECT_EQ(order,
              (std::vector<std::string>{"GameStartAction", "panel:Promo", "PlayerLoadedAction",
                                        "PrepareLevelAction", "LevelStartAction", "panel:Game"}));
    double start = marks[0].t;
    EXPECT_NEAR(start, 4.0, 0.05);  // the game scene starts 4 s after launch
    EXPECT_NEAR(marks[2].t - start, 0.1, 0.02);
    // The lower bound is stricter than the tolerance of the next check: 1.49 s would pass that one
    // but fails here.
    EXPECT_GE(marks[3].t - start, 1.5 - 1e-6);  // never earlier than 1.5 s
    EXPECT_NEAR(marks[3].t - start, 1.5, 0.02);
    EXPECT_NEAR(marks[4].t - start, 2.0, 0.02);
    // Exact equality works because both marks read the same clock value within a frame.
    EXPECT_DOUBLE_EQ(marks[5].t, marks[4].t);  // the game panel in the same frame
    EXPECT_TRUE(recordAtPlayerLoaded);
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_EQ(engine::Application::sleepTimeout, engine::Application::kNeverSleep);
}

TEST_F(BootTimelineTest, LoadingScreenShowsVersionAndBarFillsToFullWidth) {
    Begin();
    engine::Application::SetVersion("1.2.3");
    session->Start();
    // Half a second after the game start, when the loading texts should be up.
    RunUntil(4.5);
    auto* promo = session->World().FindObjectOfType<PromoPanelController>(true);
    ASSERT_NE(promo, nullptr);
    ASSERT_NE(promo->buildVersionText, nullptr);
    EXPECT_EQ(promo->buildVersionText->text, "ver.1.2.3");
    EXPECT_EQ(promo->loadingText->text, "Loading player...");
    // Still before the level is prepared at about 5.5 s, so the bar must be full before the fade
    // begins.
    RunUntil(5.3);
    EXPECT_FLOAT_EQ(promo->loadingFill->sizeDelta.x, 676.f);
    EXPECT_FLOAT_EQ(promo->loadingFill->sizeDelta.y, 60.f);
    RunUntil(7.0);
    EXPECT_FALSE(promo->panelContainer->gameObject().activeSelf());  // hidden by the switch
}

// The loading screen hides the world, opaque, from its first frame until its fade-out starts
// (as the level is prepared); then its bar and texts go at once, so that they never linger
// over the hub, and the backdrop fades after them.
TEST_F(BootTimelineTest, LoadingScreenIsOpaqueUntilItsFadeAndItsContentGoesFirst) {
    Begin();
    Watch();
    session->Start();
    RunUntil(4.0);
    auto* promo = session->World().FindObjectOfType<PromoPanelController>(true);
    ASSERT_NE(promo, nullptr);
    ASSERT_NE(promo->canvasGroupPromo, nullptr);
    ASSERT_NE(promo->contentGroup, nullptr);
    ASSERT_NE(promo->loadingText, nullptr);
    // Ties the text to the content group, so that the alpha checked below also speaks for the
    // text.
    ASSERT_TRUE(promo->loadingText->transform().IsChildOf(&promo->contentGroup->transform()));
    auto prepared = [&] {
        for (const Mark& m : marks) {
            if (m.what == "PrepareLevelAction")
                return true;
        }
        return false;
    };
    int frames = 0;
    // The time limit keeps the loop from running forever if the event never comes; the assertion
    // after it then reports the failure.
    while (!prepared() && session->Time() < 8.0) {
        session->Frame();
        // The frame that raises the event is left out, as the fade may already have begun in it.
        if (prepared())
            break;
        if (!promo->panelContainer->gameObject().activeInHierarchy())
            continue;  // before the game start shows it
        ++frames;
        ASSERT_EQ(promo->canvasGroupPromo->alpha, 1.f) << "at " << session->Time();
        ASSERT_EQ(promo->contentGroup->alpha, 1.f) << "at " << session->Time();
    }
    ASSERT_TRUE(prepared());
    // Guards against a loop that skipped its checks: 1.5 s at 60 frames a second is about 90
    // frames.
    EXPECT_GT(frames, 80);
    // The margin of 0.02 s is a little over one frame at 60 frames a second, enough for the
    // content fade to reach exactly 0.
    RunUntil(session->Time() + promo->contentFade + 0.02);
    EXPECT_EQ(promo->contentGroup->alpha, 0.f);
    EXPECT_GT(promo->canvasGroupPromo->alpha, 0.5f) << "the backdrop still covers the hub";
    RunUntil(session->Time() + 0.5);
    EXPECT_EQ(UIController::CurrencyPanelType.Get(), UIPanelType::Game);
}

TEST_F(BootTimelineTest, PauseSavesResumeDoesNotAndQuitSaves) {
    Begin();
    int saves = 0;
    // Counts successful saves only; a failed one leaves the number as it was.
    PlayerStorage::SavedAction.Subscribe([&](bool ok) { saves += ok ? 1 : 0; });
    session->Start();
    session->Pause(true);  // before the record is loaded: nothing to write
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.json"));
    session->Pause(false);
    RunUntil(7.0);
    session->Pause(true);
    EXPECT_EQ(saves, 1);
    session->Pause(false);
    EXPECT_EQ(saves, 1);
    // Quitting notifies three times (quit, disable, destroy): one write of what changed.
    Record()->Inventory.AddResource(ResourceType::Money, 1);
    session->Finish();
    EXPECT_EQ(saves, 2);
    // A separate store reads the directory again, so the key is found only if it reached the disk.
    engine::SettingsStore store(dir.Path());
    store.Load();
    EXPECT_TRUE(store.Has("_playerSave_template"));
}

TEST_F(BootTimelineTest, DeveloperKeysToggleTimeScaleAndAddExperience) {
    Begin();
    session->Start();
    RunUntil(7.0);
    ASSERT_NE(Record(), nullptr);
    struct Case {
        float before;
        float after;
    };
    // The 0.5 case tells the toggle from a plain 1 - x, which would leave 0.5: only a scale of 1
    // pauses here, and the other two go to 1.
    for (Case c : {Case{1.f, 0.f}, Case{0.f, 1.f}, Case{0.5f, 1.f}}) {
        engine::Clock::timeScale = c.before;
        engine::Keyboard::Press(engine::Key::Space);
        session->Frame();
        EXPECT_EQ(engine::Clock::timeScale, c.after) << "from " << c.before;
    }
    int need = session->Assets().gameStorage.gameParameters.Balance.GetNeedXP();
    // Starts 50 short of the threshold, so level 2 with 0 left over means the key adds exactly 50:
    // with a need of 200, 150 + 50 uses it all up.
    Record()->HeroData.XP = need - 50;
    engine::Keyboard::Press(engine::Key::A);
    session->Frame();
    EXPECT_EQ(Record()->HeroData.Level, 2);
    EXPECT_EQ(Record()->HeroData.XP, 0);
}

}  // namespace
