/*
 * Writes small content folders into a scratch directory, runs them through ContentLoader and
 * checks what gets refused. Load builds a folder around one price curve, placed either in a
 * template or in a scene object's override, and turns the outcome into a string: the path of the
 * refused value, or "taken". The first test compares that string over a table of curves, so it
 * checks where a refusal points as well as whether there is one. The second leaves the minion
 * template out and looks for its name in the error message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Statics.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/ScratchDir.h"
#include "game/hub/MinionsContent.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/EngineContent.h"

namespace {

// Loads a content folder holding the minion template and one hire zone with `curve` as its
// price curve (in a template, or as a scene object's change to it); returns the refusal's
// path, or "taken".
std::string Load(const std::string& curve, bool inScene) {
    // Load runs twelve times inside one test (six curves, two placements), so the statics are
    // reset here and not once per test.
    engine::Statics::ResetAll();
    testutil::ScratchDir dir;
    const std::string zone = R"({"type": "MinionInteractionZone", "priceCurve": )" + curve + "}";
    // An empty Minion template is present in both placements, which leaves the curve as the only
    // thing that differs between cases. For the scene placement the template's zone carries no
    // curve at all.
    std::string templates = R"({"templates": {"Minion": {}, "Zone": {"components": [)" +
                            (inScene ? std::string(R"({"type": "MinionInteractionZone"})") : zone) +
                            "]}}}";
    // With the curve in the template the scene has no objects, so a refusal shows that the
    // template is checked even though nothing uses it.
    std::string scene =
        inScene
            ? R"({"objects": [{"name": "Z", "template": "Zone", "components": [)" + zone + "]}]}"
            : R"({"objects": []})";
    std::filesystem::create_directories(dir.Path() / "templates");
    std::filesystem::create_directories(dir.Path() / "scenes");
    testutil::WriteFile(dir.Path() / "templates" / "minions.json", templates);
    testutil::WriteFile(dir.Path() / "scenes" / "game.json", scene);
    ComponentRegistry registry;
    RegisterEngineContent(registry);
    RegisterMinionsContent(registry);
    ContentLoader loader(registry);
    try {
        loader.Load(dir.Path());
    } catch (const engine::JsonError& e) {
        // An error without a path is marked, so that it can equal neither "taken" nor an expected
        // path, and its message shows up in the failed comparison.
        return e.Path().empty() ? std::string("(no path) ") + e.what() : e.Path();
    }
    return "taken";
}

TEST(MinionContentTest, PriceCurveNegativeForTheFirstOrSecondMinionIsRefused) {
    struct Case {
        const char* curve;
        bool refused;
    };
    const Case cases[] = {
        {R"({"linear": [[0, 150], [1, 400]]})", false},
        {R"({"linear": [[0, 0], [1, 0]]})", false},
        {R"({"linear": [[0, -1], [1, 400]]})", true},
        {R"({"linear": [[0, 150], [1, -0.5]]})", true},
        // Only the first two minions can be hired; what the curve does beyond does not matter.
        {R"({"linear": [[0, 150], [1, 400], [2, -100]]})", false},
        // A curve that dips below 0 between keys but not at 0 or 1 is taken.
        {R"({"keys": [[0, 10, -200, -200], [1, 10, 0, 0]]})", false},
    };
    for (const Case& c : cases) {
        for (bool inScene : {false, true}) {
            SCOPED_TRACE(std::string(c.curve) + (inScene ? " in the scene" : " in the template"));
            const std::string path = Load(c.curve, inScene);
            if (!c.refused) {
                EXPECT_EQ(path, "taken");
            } else if (inScene) {
                EXPECT_EQ(path, "/objects/0/components/0/priceCurve");
            } else {
                EXPECT_EQ(path, "/templates/Zone/components/0/priceCurve");
            }
        }
    }
}

TEST(MinionContentTest, AMissingMinionTemplateIsRefused) {
    engine::Statics::ResetAll();
    testutil::ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "templates");
    std::filesystem::create_directories(dir.Path() / "scenes");
    // The folder is complete but for the one template: it has a templates file, with an unrelated
    // entry, and a scene.
    testutil::WriteFile(dir.Path() / "templates" / "other.json", R"({"templates": {"X": {}}})");
    testutil::WriteFile(dir.Path() / "scenes" / "game.json", R"({"objects": []})");
    ComponentRegistry registry;
    RegisterEngineContent(registry);
    RegisterMinionsContent(registry);
    ContentLoader loader(registry);
    try {
        loader.Load(dir.Path());
        FAIL() << "content without the minion template was taken";
    } catch (const engine::JsonError& e) {
        // The name is searched with its quotes, so a message that merely mentions
        // MinionInteractionZone does not count.
        EXPECT_NE(std::string(e.what()).find("\"Minion\""), std::string::npos) << e.what();
    }
}

}  // namespace
