/*
 * Writes a small content folder, loads it through the real component registry and loader, and
 * checks which checkpoint layouts are refused. A list of (priority, checkpoint) pairs becomes a
 * scene file with one child object per step, and a load error comes back as plain data to compare.
 * Loops between different steps must be refused with their members named, while chains, shared
 * checkpoints and steps naming themselves must load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Statics.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/ScratchDir.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/EngineContent.h"
#include "game/tutorial/TutorialContent.h"

namespace {

using nlohmann::json;

// The path and message stay empty unless the load was refused.
struct Refusal {
    bool refused = false;
    std::string path;
    std::string message;
};

// Loads a content folder whose scene holds a tutorial with steps of these (priority,
// checkpoint) pairs, on an object named Tutorial after one other root object.
Refusal Load(const std::vector<std::pair<int, int>>& steps) {
    engine::Statics::ResetAll();
    testutil::ScratchDir dir;
    json children = json::array();
    json refs = json::array();
    for (const auto& [priority, checkpoint] : steps) {
        std::string name = "Step" + std::to_string(priority);
        // The extra pair of braces around the component makes a JSON array holding one object.
        // Without it the name and value pairs would become the object itself.
        children.push_back({{"name", name},
                            {"components",
                             {{{"type", "SpotTutorialTarget"},
                               {"Priority", priority},
                               {"CompleteTargetPriority", checkpoint}}}}});
        // The controller refers to its steps by object name with a leading @, so this must match
        // the name given to the child.
        refs.push_back("@" + name);
    }
    json scene = {{"objects",
                   {{{"name", "Other"}},
                    {{"name", "Tutorial"},
                     {"components", {{{"type", "TutorialController"}, {"tutorialTargets", refs}}}},
                     {"children", children}}}}};
    std::filesystem::create_directories(dir.Path() / "scenes");
    testutil::WriteFile(dir.Path() / "scenes" / "game.json", scene.dump());
    ComponentRegistry registry;
    RegisterEngineContent(registry);
    RegisterTutorialContent(registry);
    ContentLoader loader(registry);
    Refusal r;
    // Only a JSON error counts as a refusal. Another exception leaves this function and fails the
    // test.
    try {
        loader.Load(dir.Path());
    } catch (const engine::JsonError& e) {
        r.refused = true;
        r.path = e.Path();
        r.message = e.what();
    }
    return r;
}

TEST(TutorialContentTest, CheckpointCyclesAreRefusedWithTheStepsNamed) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> steps;
        bool refused;
        std::vector<std::string> named;
    };
    // Read each pair as an arrow from priority to checkpoint: the longer loop runs 1 to 3 to 2 and
    // back to 1, while the chain ends at 3, which names itself.
    const std::vector<Case> cases = {
        {"steps naming themselves", {{1, 1}, {2, 2}}, false, {}},
        {"a group with one checkpoint", {{1, 3}, {2, 3}, {3, 3}}, false, {}},
        {"a chain", {{1, 2}, {2, 3}, {3, 3}}, false, {}},
        {"never saved and missing checkpoints", {{1, -1}, {2, 9}}, false, {}},
        {"two steps naming each other",
         {{1, 2}, {2, 1}, {3, 3}},
         true,
         {"Tutorial/Step1 (priority 1)", "Tutorial/Step2 (priority 2)"}},
        {"a longer loop",
         {{1, 3}, {2, 1}, {3, 2}, {4, 4}},
         true,
         {"Tutorial/Step1", "Tutorial/Step2", "Tutorial/Step3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Refusal r = Load(c.steps);
        ASSERT_EQ(r.refused, c.refused) << r.message;
        if (!c.refused)
            continue;
        // The Tutorial object is the second root, so index 1 shows that the error points at the
        // controller's object and not simply at the first one.
        EXPECT_EQ(r.path, "/objects/1");
        EXPECT_NE(r.message.find("scenes/game.json"), std::string::npos) << r.message;
        EXPECT_NE(r.message.find("cycle"), std::string::npos) << r.message;
        for (const std::string& step : c.named)
            EXPECT_NE(r.message.find(step), std::string::npos) << r.message;
        // Step4 exists only in the longer loop's scene, where it names itself. It stands outside
        // the loop, so the message must not blame it.
        EXPECT_EQ(r.message.find("Step4"), std::string::npos) << r.message;
    }
}

}  // namespace
