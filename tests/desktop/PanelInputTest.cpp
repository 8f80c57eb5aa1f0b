#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/ScratchDir.h"
#include "support/RunBinary.h"
#include "support/WindowSession.h"

using nlohmann::json;
using testutil::CentreOf;
using testutil::HaveCommand;
using testutil::WindowSession;

// A new player, with real key presses and clicks on the window: walks into the Store terminal's
// ring with the keyboard and leaves the panel by a click on its close button, walks in again
// and leaves by Escape, opens the settings with Escape and leaves them by a click, then walks onto the battle entry, stands in the soldier's fire until
// the hero falls, and leaves the "Lose!" panel by a click on GET, back in the hub. The buttons
// are found where the trace's "ui" lines say they were drawn.
TEST(PanelInputTest, StoreAndResultPanelsAreLeftWithKeysAndClicksUnderXvfb) {
    if (!HaveCommand("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveCommand("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    testutil::ScratchDir dir;
    WindowSession game(dir.Path());
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.Focus()) << "no window: " << game.Tail();
    ASSERT_FALSE(game.WaitForUi("Game", 60).is_null()) << "play did not start:\n" << game.Tail();
    ASSERT_TRUE(game.Focus());

    // Spawn (0, 0, -6): south 2 m, then east 6 m onto the ring at (6, 0, -8), walking round
    // the terminal's console; the hero walks 5 m/s.
    ASSERT_TRUE(game.Xdo("keydown s sleep 0.4 keyup s keydown d sleep 1.2 keyup d"));
    json store = game.WaitForUi("Store", 10);
    ASSERT_FALSE(store.is_null()) << "the Store panel did not open:\n" << game.Tail();
    const std::string close = CentreOf(store, "close");
    ASSERT_FALSE(close.empty()) << "no close button listed: " << store.dump();
    ASSERT_TRUE(game.Xdo("mousemove " + close + " click 1 mousemove 10 10"));
    ASSERT_FALSE(game.WaitForShown("Game", 5).is_null())
        << "a click on the close button at " << close << " did not close the panel:\n"
        << game.Tail();

    // Out of the ring and back in; Escape.
    ASSERT_TRUE(game.Xdo("keydown a sleep 0.4 keyup a sleep 0.3 keydown d sleep 0.4 keyup d"));
    ASSERT_FALSE(game.WaitForUi("Store", 10).is_null()) << "the Store panel did not open again:\n"
                                                        << game.Tail();
    ASSERT_TRUE(game.Xdo("key Escape"));
    ASSERT_FALSE(game.WaitForShown("Game", 5).is_null())
        << "Escape did not close the Store panel:\n"
        << game.Tail();

    // Escape in the hub opens the settings; a click on their close button leaves them.
    ASSERT_TRUE(game.Xdo("key Escape"));
    json settings = game.WaitForUi("Settings", 10);
    ASSERT_FALSE(settings.is_null()) << "Escape in the hub did not open the settings:\n"
                                     << game.Tail();
    const std::string leave = CentreOf(settings, "close");
    ASSERT_FALSE(leave.empty()) << "no close button listed: " << settings.dump();
    ASSERT_TRUE(game.Xdo("mousemove " + leave + " click 1 mousemove 10 10"));
    ASSERT_FALSE(game.WaitForShown("Game", 5).is_null())
        << "a click on the settings' close button did not close them:\n"
        << game.Tail();

    // West 6 m and north 11 m onto the battle entry's ring at (0, 0, 3).
    ASSERT_TRUE(game.Xdo("keydown a sleep 1.2 keyup a keydown w sleep 2.2 keyup w"));
    ASSERT_FALSE(game.WaitForShown("ChangeLocation", 10).is_null())
        << "the battle entry did not take the hero:\n"
        << game.Tail();
    ASSERT_FALSE(game.WaitForUi("Game", 15).is_null()) << "no level:\n" << game.Tail();
    // 6 m towards the soldier: in his range, out of the hero's; the hero falls.
    ASSERT_TRUE(game.Xdo("keydown w sleep 1.2 keyup w"));
    json result = game.WaitForUi("LevelResult", 60);
    ASSERT_FALSE(result.is_null()) << "the battle did not end:\n" << game.Tail();
    const std::string get = CentreOf(result, "primary");
    ASSERT_FALSE(get.empty()) << "no GET button listed: " << result.dump();
    ASSERT_TRUE(game.Xdo("mousemove " + get + " click 1 mousemove 10 10"));
    ASSERT_FALSE(game.WaitForShown("ChangeLocation", 5).is_null())
        << "a click on GET at " << get << " did nothing:\n"
        << game.Tail();
    ASSERT_FALSE(game.WaitForShown("Game", 15).is_null()) << game.Tail();

    EXPECT_EQ(game.StopGame(), 0);
    const json state = json::parse(testutil::ReadAll(dir / "state.json"), nullptr, false);
    ASSERT_TRUE(state.is_object()) << "no state dump";
    EXPECT_EQ(state["panel"], "Game");
    EXPECT_EQ(state["hero"]["world"], "Hub") << state.dump();
}
