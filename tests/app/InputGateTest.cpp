#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/headless/InputGate.h"
#include "app/headless/InputTimeline.h"
#include "app/headless/Trace.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/platform/Application.h"
#include "engine/platform/Joystick.h"
#include "engine/storage/ScratchDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "support/RunBinary.h"

namespace {

struct PauseCounter : engine::Component {
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

// A small interface: Canvas/Panel with a button that works, one switched off itself, one under
// a locked group, a hidden one, one whose component is off, and an object without a button; and
// the joystick.
class InputGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Statics::ResetAll();
        auto* canvas = scene.CreateGameObject("Canvas");
        auto* panel = scene.CreateGameObject("Panel", &canvas->transform());
        auto* lockedPanel = scene.CreateGameObject("Locked", &canvas->transform());
        lockedPanel->AddComponent<engine::CanvasGroup>()->interactable = false;
        working = Add("Go", panel);
        off = Add("Off", panel);
        off->interactable = false;
        locked = Add("Go", lockedPanel);
        hidden = Add("Hidden", panel);
        hidden->gameObject().SetActive(false);
        disabled = Add("Disabled", panel);
        disabled->SetEnabled(false);
        scene.CreateGameObject("Label", &panel->transform());
        joystick = scene.CreateGameObject("Joystick")->AddComponent<engine::Joystick>();
        pauses = scene.CreateGameObject("Listener")->AddComponent<PauseCounter>();
        gate.SetWorld(&scene);
        RecordingHeader header;
        std::string error;
        ASSERT_TRUE(gate.Recorder().Open((dir.Path() / "rec.jsonl").string(), header, error));
    }
    engine::Button* Add(const char* name, engine::GameObject* parent) {
        auto* button =
            scene.CreateGameObject(name, &parent->transform())->AddComponent<engine::Button>();
        button->onClick.AddListener([this, button] { clicks.push_back(button); });
        button->onRefused.AddListener([this, button] { refusals.push_back(button); });
        return button;
    }
    // The recorded lines after the first.
    std::vector<std::string> Recorded() {
        std::istringstream in(testutil::ReadAll(dir.Path() / "rec.jsonl"));
        std::vector<std::string> lines;
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
    void Apply(const std::string& text) {
        InputTimeline timeline;
        std::string error;
        ASSERT_TRUE(timeline.Parse(text, "in.jsonl", error)) << error;
        timeline.TakeDue(1e9, [&](const InputEvent& e) { gate.Apply(e); });
    }

    testutil::ScratchDir dir;
    engine::Scene scene;
    Trace trace;
    InputGate gate{trace};
    engine::Button *working = nullptr, *off = nullptr, *locked = nullptr, *hidden = nullptr,
                   *disabled = nullptr;
    engine::Joystick* joystick = nullptr;
    PauseCounter* pauses = nullptr;
    std::vector<engine::Button*> clicks, refusals;
};

}  // namespace

// A timeline's press by scene path presses that button; one naming no button, a hidden one or
// one that takes no presses is a warning naming the line, and nothing happens. A button
// switched off itself refuses the press as it does a tap (and the line is warned about too).
TEST_F(InputGateTest, PressesByPathAndWarnsAboutThoseItCannotMake) {
    struct Case {
        const char* path;
        const char* warning;  // empty: pressed without a word
    };
    const Case cases[] = {
        {"Canvas/Panel/Go", ""},
        {"Canvas/Panel/Nowhere", "no button at"},
        {"Canvas/Panel/Label", "no button at"},
        {"Canvas/Panel/Hidden", "is hidden"},
        {"Canvas/Panel/Disabled", "is hidden"},
        {"Canvas/Locked/Go", "does not take presses"},
        {"Canvas/Panel/Off", "switched off"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        clicks.clear();
        refusals.clear();
        Apply("\n\n{\"t\":1,\"press\":\"" + std::string(c.path) + "\"}");
        const std::vector<std::string> warnings = log.Messages(engine::LogLevel::Warning);
        if (*c.warning == 0) {
            EXPECT_TRUE(warnings.empty()) << c.path;
            EXPECT_EQ(clicks, std::vector<engine::Button*>{working});
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.path;
        EXPECT_NE(warnings[0].find("input line 3: "), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.path), std::string::npos) << warnings[0];
        EXPECT_TRUE(clicks.empty()) << c.path;
        EXPECT_EQ(refusals.size(), c.path == std::string("Canvas/Panel/Off") ? 1u : 0u) << c.path;
    }
    // What reached a button is recorded by its path; what did not, not at all.
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"{\"t\":0,\"press\":\"Canvas/Panel/Go\"}",
                                                    "{\"t\":0,\"press\":\"Canvas/Panel/Off\"}"}));
}

// A steady stick is one line: only a call that changes the joystick is written, including the
// same value again after the joystick was switched off and on (a new pointer down). A release
// of a stick let go already is no input.
TEST_F(InputGateTest, RecordsOnlyWhatChangesTheJoystick) {
    gate.SetTime(1.0);
    gate.Release(joystick);
    gate.Stick(joystick, {0.5f, -0.f});
    gate.Stick(joystick, {0.5f, 0.f});
    gate.SetTime(1.5);
    gate.Stick(joystick, {0.5f, 0.f});
    gate.Stick(joystick, {0.25f, 0.f});
    joystick->SetEnabled(false);
    joystick->SetEnabled(true);
    gate.Stick(joystick, {0.25f, 0.f});
    gate.Stick(joystick, {3.f, 4.f});  // beyond the ring: brought onto it, as the stick would
    gate.SetTime(2.0);
    gate.Release(joystick);
    gate.Release(joystick);
    EXPECT_FALSE(joystick->IsPressed());
    EXPECT_EQ(Recorded(), (std::vector<std::string>{
                              "{\"t\":1,\"stick\":[0.5,0]}",
                              "{\"t\":1.5,\"stick\":[0.25,0]}",
                              "{\"t\":1.5,\"stick\":[0.25,0]}",
                              "{\"t\":1.5,\"stick\":[0.6,0.8]}",
                              "{\"t\":2,\"release\":true}",
                          }));
}

// Lost focus and a platform pause each pause the game; it resumes when neither holds. The game
// hears each change once; every change of either is recorded.
TEST_F(InputGateTest, PausesWhileUnfocusedOrPausedAndRecordsBoth) {
    gate.Focus(false);
    gate.Pause(true);
    gate.Focus(true);
    EXPECT_TRUE(gate.Paused());
    EXPECT_TRUE(engine::Application::isPaused);
    gate.Pause(false);
    gate.Pause(false);
    EXPECT_FALSE(engine::Application::isPaused);
    EXPECT_EQ(pauses->heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{
                              "{\"t\":0,\"focus\":false}",
                              "{\"t\":0,\"pause\":true}",
                              "{\"t\":0,\"focus\":true}",
                              "{\"t\":0,\"pause\":false}",
                          }));
}
