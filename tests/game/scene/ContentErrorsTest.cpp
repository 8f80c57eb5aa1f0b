/*
 * Feeds faulty content to the loader and checks that it is refused with an error that leads
 * straight to the fault. A table of cases runs through Expect, which writes the files of a case,
 * loads them and compares the file, the path inside the JSON and part of the message carried by
 * the JsonError. The remaining tests cover what a loader holds after a refusal, the extra checks a
 * registry can run on loaded content, and the names the registry itself turns down.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/scene/ContentFixture.h"

namespace scenetest {
namespace {

using engine::JsonError;

// One scene holding one object with the given components.
std::string SceneWith(const std::string& components, const std::string& extra = "") {
    // The components text is pasted between the brackets, so it may hold several entries separated
    // by commas. The extra text lands right after the closing bracket and has to begin with its
    // own comma, as in the case that adds a "children" member.
    return R"({"objects": [{"name": "A", "components": [)" + components + "]" + extra + "}]}";
}

// One piece of faulty content and the error it must produce. The label appears in the test output,
// and a case may need several files, for instance a template defined in two places.
struct BadCase {
    const char* label;
    // Pairs of a path below the content folder and the text to write there.
    std::vector<std::pair<std::string, std::string>> files;
    std::string file;  // below the content folder
    // Where the fault lies inside the JSON, with list positions counted from 0. It is empty when
    // the text cannot be parsed, since there is no element to point at.
    std::string path;
    // A part of the message is enough, so its remaining wording can change without breaking the
    // case.
    std::string fragment;
};

class ContentErrorsTest : public ContentFixture {
protected:
    // Runs one case in a folder and a loader of its own, so neither files nor loaded content pass
    // from one case to the next. The registry is shared, since the cases do not add to it.
    void Expect(const BadCase& c) {
        // The cases share one test body, and without the label a failure would not tell which of
        // them it belongs to.
        SCOPED_TRACE(c.label);
        testutil::ScratchDir folder;
        for (const auto& [name, text] : c.files) {
            // The files sit in subfolders that do not exist yet. The call accepts an existing
            // folder too, as when a case writes two files into templates.
            std::filesystem::create_directories((folder / name).parent_path());
            testutil::WriteFile(folder / name, text);
        }
        ContentLoader fresh(registry);
        try {
            fresh.Load(folder.Path());
            // Reached only when Load returned normally. The failure is not fatal, so the loop goes
            // on to the remaining cases. An exception of another type is not caught here and ends
            // the whole test.
            ADD_FAILURE() << "the content was accepted";
        } catch (const JsonError& e) {
            EXPECT_EQ(e.File(), (folder / c.file).string());
            EXPECT_EQ(e.Path(), c.path);
            // The full error text is printed on a mismatch, because the comparison alone would
            // show two positions in a string.
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.what();
        }
    }
};

TEST_F(ContentErrorsTest, BadContentIsRefusedWithFileAndPath) {
    // These two names serve as the place to write the text and as the file the error must name.
    const std::string scene = "scenes/game.json";
    const std::string templates = "templates/t.json";
    // Each path names the innermost element at fault. In a tint of [1, 2, 0, 1] the 2 is out of
    // range, giving tint/1; in curve keys starting with times 1 and 0 the second key's time is
    // wrong, giving keys/1/0. A missing member has no element of its own, so the object lacking it
    // is named. A cycle is reported at the entry that closes it: A uses B, and B's use of A is the
    // fault. A template defined twice is reported in the later file, b.json.
    const std::vector<BadCase> cases = {
        {"unknown component type",
         {{scene, SceneWith(R"({"type": "Sphere"})")}},
         scene,
         "/objects/0/components/0/type",
         "unknown component type \"Sphere\""},
        {"the transform is not a component entry",
         {{scene, SceneWith(R"({"type": "Transform"})")}},
         scene,
         "/objects/0/components/0/type",
         "\"position\""},
        {"unknown field",
         {{scene, SceneWith(R"({"type": "SphereCollider", "radiuss": 1})")}},
         scene,
         "/objects/0/components/0/radiuss",
         "unknown field \"radiuss\" of component SphereCollider"},
        {"wrong type",
         {{scene,
           SceneWith(
               R"({"type": "SphereCollider"}, {"type": "SphereCollider", "radius": "big"})")}},
         scene,
         "/objects/0/components/1/radius",
         "expected a number"},
        {"integer field given a fraction",
         {{scene, SceneWith(R"({"type": "Probe", "count": 1.5})")}},
         scene,
         "/objects/0/components/0/count",
         "expected an integer"},
        {"vector of the wrong length",
         {{scene, SceneWith(R"({"type": "Probe", "offset": [1, 2]})")}},
         scene,
         "/objects/0/components/0/offset",
         "[x, y, z]"},
        {"number outside its range",
         {{scene, SceneWith(R"({"type": "Probe", "share": 1.5})")}},
         scene,
         "/objects/0/components/0/share",
         "must be from 0 to 1, not 1.5"},
        {"colour out of range",
         {{scene, SceneWith(R"({"type": "Probe", "tint": [1, 2, 0, 1]})")}},
         scene,
         "/objects/0/components/0/tint/1",
         "0..1"},
        {"unknown enumeration name",
         {{scene, SceneWith(R"({"type": "Probe", "panel": "Lobby"})")}},
         scene,
         "/objects/0/components/0/panel",
         "unknown UIPanelType \"Lobby\""},
        {"unknown enumeration value",
         {{scene, SceneWith(R"({"type": "Probe", "shape": 17})")}},
         scene,
         "/objects/0/components/0/shape",
         "value 17"},
        {"curve keys out of order",
         {{scene,
           SceneWith(R"({"type": "Probe", "curve": {"keys": [[1, 0, 0, 0], [0, 1, 0, 0]]}})")}},
         scene,
         "/objects/0/components/0/curve/keys/1/0",
         "key times must increase"},
        {"unknown record field",
         {{scene, SceneWith(R"({"type": "Probe", "feet": [{"name": "L"}, {"sise": 2}]})")}},
         scene,
         "/objects/0/components/0/feet/1/sise",
         "unknown field \"sise\" of record Foot"},
        {"unknown object member",
         {{scene, R"({"objects": [{"name": "A", "colour": [1, 1, 1]}]})"}},
         scene,
         "/objects/0/colour",
         "unknown member \"colour\""},
        {"object without a name",
         {{scene, R"({"objects": [{"components": []}]})"}},
         scene,
         "/objects/0",
         "missing member \"name\""},
        {"dangling relative reference",
         {{scene, SceneWith(R"({"type": "Probe", "target": "@Body/Hand"})",
                            R"(, "children": [{"name": "Body"}])")}},
         scene,
         "/objects/0/components/0/target",
         "no object \"Hand\" below \"Body\""},
        {"dangling absolute reference",
         {{scene, SceneWith(R"({"type": "Probe", "object": "@/Hero"})")}},
         scene,
         "/objects/0/components/0/object",
         "no object \"Hero\" among the scene's root objects"},
        {"reference above the root objects",
         {{scene, SceneWith(R"({"type": "Probe", "target": "@../B"})")}},
         scene,
         "/objects/0/components/0/target",
         "climbs above"},
        {"referenced object lacks the component",
         {{scene, SceneWith(R"({"type": "Probe", "sphere": "@."}, {"type": "BoxCollider"})")}},
         scene,
         "/objects/0/components/0/sphere",
         "the object \"A\" has no SphereCollider"},
        {"dangling reference inside a list",
         {{scene, SceneWith(R"({"type": "Probe", "points": ["@.", null, "@Nope"]})")}},
         scene,
         "/objects/0/components/0/points/2",
         "no object \"Nope\""},
        {"dangling reference inside a record",
         {{scene, SceneWith(R"({"type": "Probe", "feet": [{"point": "@Toe"}]})")}},
         scene,
         "/objects/0/components/0/feet/0/point",
         "no object \"Toe\""},
        {"reference that is not a path",
         {{scene, SceneWith(R"({"type": "Probe", "target": "Body"})")}},
         scene,
         "/objects/0/components/0/target",
         "expected a reference"},
        {"unknown configuration asset",
         {{scene, SceneWith(R"({"type": "Probe", "storage": "$Storage"})")}},
         scene,
         "/objects/0/components/0/storage",
         "unknown configuration asset \"$Storage\""},
        {"configuration asset of another type",
         {{scene, SceneWith(R"({"type": "Probe", "storage": "$GameStorage"})")}},
         scene,
         "/objects/0/components/0/storage",
         "is a GameStorage, not a PlayerStorage"},
        {"missing template",
         {{scene, R"({"objects": [{"name": "A", "template": "Hero"}]})"}},
         scene,
         "/objects/0/template",
         "no template named \"Hero\""},
        {"field naming a missing template",
         {{scene, SceneWith(R"({"type": "Probe", "templateName": "Token"})")}},
         scene,
         "/objects/0/components/0/templateName",
         "no template named \"Token\""},
        {"template cycle",
         {{templates, R"({"templates": {
              "A": {"children": [{"name": "b", "template": "B"}]},
              "B": {"children": [{"name": "a", "template": "A"}]}}})"}},
         templates,
         "/templates/B/children/0/template",
         "template cycle: A -> B -> A"},
        {"template using itself",
         {{templates, R"({"templates": {"A": {"template": "A"}}})"}},
         templates,
         "/templates/A/template",
         "template cycle: A -> A"},
        {"template reference leaving the template",
         {{templates,
           R"({"templates": {"A": {"components": [{"type": "Probe", "target": "@.."}]}}})"}},
         templates,
         "/templates/A/components/0/target",
         "leaves the template"},
        {"template reference to a missing scene object",
         {{templates,
           R"({"templates": {"A": {"components": [{"type": "Probe", "object": "@/Pools"}]}}})"},
          {scene, R"({"objects": [{"name": "Hub"}]})"}},
         templates,
         "/templates/A/components/0/object",
         "no object \"Pools\""},
        {"template defined twice",
         {{"templates/a.json", R"({"templates": {"A": {}}})"},
          {"templates/b.json", R"({"templates": {"A": {}}})"}},
         "templates/b.json",
         "/templates/A",
         "also defined in"},
        {"invalid JSON", {{scene, R"({"objects": [{"name": "A",]})"}}, scene, "", "not valid JSON"},
        {"scene file without objects",
         {{scene, R"({"object": []})"}},
         scene,
         "/object",
         "unknown member \"object\""},
    };
    for (const BadCase& c : cases)
        Expect(c);
}

// A load must succeed as a whole before it replaces anything, so a mistake made while editing
// content does not cost a running loader what it already has.
TEST_F(ContentErrorsTest, RefusedContentKeepsWhatWasLoaded) {
    Write("scenes/game.json", R"({"objects": [{"name": "A"}]})");
    Write("templates/t.json", R"({"templates": {"T": {}}})");
    Load();
    // The faulty text overwrites the good file on disk, so what the loader still knows afterwards
    // can come only from the first load.
    Write("scenes/game.json", R"({"objects": [{"name": "A", "template": "Missing"}]})");
    EXPECT_THROW(Load(), JsonError);
    EXPECT_TRUE(loader.HasScene("scenes/game.json"));
    EXPECT_TRUE(loader.HasTemplate("T"));
    EXPECT_EQ(loader.ContentDir(), dir.Path());
}

TEST_F(ContentErrorsTest, AfterLoadChecksSeeTheContentAndCanRefuseIt) {
    std::vector<std::string> seen;
    // The check is registered before the first Load and runs again on each one. It holds a
    // reference to the local list, which outlives the loads made in this test.
    registry.AfterLoad([&seen](const ContentLoader& content) {
        // Template names and the content folder can already be read here, although the content has
        // not been accepted yet.
        seen = content.TemplateNames();
        if (!content.HasTemplate("Token")) {
            // A check reports in the same form as the loader, with a file and a path it picks
            // itself. The file named here is not written by this test, so the name is passed on as
            // given.
            throw JsonError((content.ContentDir() / "resources.json").string(), "/resources/0",
                            "no template named \"Token\"");
        }
    });
    Write("templates/t.json", R"({"templates": {"Other": {}}})");
    try {
        Load();
        ADD_FAILURE() << "the check did not refuse the content";
    } catch (const JsonError& e) {
        EXPECT_EQ(e.File(), FileName("resources.json"));
    }
    // Shows that the check ran and saw the new content, which means the refusal came from the
    // check and not from an earlier step.
    EXPECT_EQ(seen, std::vector<std::string>{"Other"});
    EXPECT_FALSE(loader.HasTemplate("Other"));  // nothing of the refused content stays

    Write("templates/t.json", R"({"templates": {"Token": {}}})");
    // The same check runs again and finds Token this time, so a refusal does not leave the loader
    // unable to load later.
    EXPECT_NO_THROW(Load());
    EXPECT_TRUE(loader.HasTemplate("Token"));
}

TEST_F(ContentErrorsTest, RegistryRefusesAmbiguousNames) {
    // The fixture's registry already knows Probe, and a second registration under that name would
    // leave a component entry with two meanings.
    EXPECT_THROW(registry.Register<Probe>("Probe"), std::logic_error);
    // The transform is set through members of the object such as "position", so its name is
    // refused for a component, in line with the refusal of a "Transform" entry in content.
    EXPECT_THROW(registry.Register<Probe>("Transform"), std::logic_error);
    // "type" names the component type in content, so no field may take it.
    EXPECT_THROW(registry.Register<Probe>("Probe2").Field("type", &Probe::label), std::logic_error);
    // Probe3 is a new name, so the exception comes from the field "a" being given twice and not
    // from the component name. These are mistakes in code rather than in content, hence
    // logic_error and no file or path.
    EXPECT_THROW(
        registry.Register<Probe>("Probe3").Field("a", &Probe::label).Field("a", &Probe::label),
        std::logic_error);
}

}  // namespace
}  // namespace scenetest
