/*
 * Loads the game's own resource catalogue and templates from a scratch directory and checks both
 * that they build working objects and that damaged catalogues are refused. SetUp copies the two
 * JSON files and registers the component types and assets they refer to. One test loads them and
 * builds each pool from its template in a live scene. The other edits a copy of the catalogue,
 * writes it over the scratch file and compares the loader's error text. The files in the content
 * directory are only read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/storage/JsonReader.h"
#include "engine/ui/Text.h"
#include "game/combat/HitPointController.h"
#include "game/presentation/ParticleController.h"
#include "game/presentation/ParticleObject.h"
#include "game/progress/PlayerStorage.h"
#include "game/resources/CustomGrid.h"
#include "game/resources/PickUpResource.h"
#include "game/resources/PickUpsPoolController.h"
#include "game/resources/ResourceMover.h"
#include "game/resources/ResourcePoolController.h"
#include "game/resources/ResourcesBodyPool.h"
#include "game/resources/ResourcesContent.h"
#include "game/resources/ResourcesGrid.h"
#include "game/resources/ResourcesStorage.h"
#include "game/scene/ComponentRegistry.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/EngineContent.h"
#include "tests/engine/storage/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// The game's resource catalogue and resource templates, loaded on their own.
class ResourcesContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Engine statics are cleared before anything is registered, so state left by an earlier
        // test cannot reach this one.
        engine::Statics::ResetAll();
        RegisterEngineContent(registry);
        RegisterResourcesContent(registry);
        // The player storage is a member of this fixture. It is registered by name so that loaded
        // content can refer to it.
        registry.Asset("PlayerStorage", &playerStorage);
        // Both directories must exist before the copies, since copy_file does not create parent
        // directories. The scenes directory stays empty.
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "scenes");
        fs::copy_file(std::string(HELIX_CONTENT_DIR) + "/templates/resources.json",
                      dir / "templates/resources.json");
        fs::copy_file(std::string(HELIX_CONTENT_DIR) + "/resources.json", dir / "resources.json");
    }
    void TearDown() override {
        // The scene is destroyed while it is still the current one, and before the statics are
        // reset, so its objects can still use both as they go.
        scene.reset();
        engine::Scene::SetCurrent(nullptr);
        engine::Statics::ResetAll();
    }
    ResourcesStorage* Catalogue() {
        return registry.FindAsset<ResourcesStorage>(ResourcesCatalogueAsset);
    }
    void WriteCatalogue(const nlohmann::ordered_json& document) {
        // Overwrites the scratch copy only, so the next load from dir sees the edited document.
        testutil::WriteFile(dir / "resources.json", document.dump());
    }
    nlohmann::ordered_json RealCatalogue() {
        // Parsed again from the content directory on each call, so edits made for one case do not
        // carry over to the next.
        return engine::JsonReader::ParseFile(std::string(HELIX_CONTENT_DIR) + "/resources.json");
    }
    // The message of the refusal, or "" when the content was accepted.
    std::string LoadProblem() {
        // Each call uses a new loader on the shared registry. Only a JsonError becomes a message;
        // another exception type escapes and fails the test.
        ContentLoader loader(registry);
        try {
            loader.Load(dir.Path());
        } catch (const engine::JsonError& error) {
            return error.what();
        }
        return "";
    }

    // Collects log messages for the whole test, which lets the build test require that no error
    // was logged.
    engine::LogCapture log;
    testutil::ScratchDir dir;
    ComponentRegistry registry;
    PlayerStorage playerStorage;
    // Set only by the test that builds objects. The other leaves it null, and resetting it in
    // TearDown then does nothing.
    std::unique_ptr<engine::Scene> scene;
};

TEST_F(ResourcesContentTest, GameContentBuildsThePoolsTheEffectsAndAShelf) {
    ContentLoader loader(registry);
    loader.Load(dir.Path());
    ASSERT_NE(Catalogue(), nullptr);
    ASSERT_EQ(Catalogue()->Resources.ResourcesList().size(), 2u);
    EXPECT_EQ(Catalogue()->Resources.GetResource(ResourceType::DNA)->Icon, "icon_dna");

    scene = std::make_unique<engine::Scene>("content");
    engine::Scene::SetCurrent(scene.get());
    // Templates have to be in the scene before the first pool is built, because a pool makes its
    // stock from templates looked up there by name.
    loader.RegisterTemplates(*scene);
    auto* tokens = loader.BuildTemplate(*scene, "ResourceTokenPool", nullptr)
                       ->GetComponent<ResourcePoolController>();
    auto* pickUps =
        loader.BuildTemplate(*scene, "PickUpsPool", nullptr)->GetComponent<PickUpsPoolController>();
    auto* bodies = loader.BuildTemplate(*scene, "ResourcesBodyPool", nullptr)
                       ->GetComponent<ResourcesBodyPool>();
    auto* effects = loader.BuildTemplate(*scene, "ParticleEffects", nullptr)
                        ->GetComponent<ParticleController>();
    auto* labels = loader.BuildTemplate(*scene, "HitPoints", nullptr)
                       ->GetComponent<HitPoints::HitPointController>();
    auto* shelf =
        loader.BuildTemplate(*scene, "RoomOutputGrid", nullptr)->GetComponent<ResourcesGrid>();
    // Checked together before the first use, since GetComponent gives null for a template that
    // lacks the expected component.
    ASSERT_TRUE(tokens && pickUps && bodies && effects && labels && shelf);

    // 20 tokens of each of the two types, in catalogue order: index 0 is the first Money token and
    // 39 the last DNA one.
    ASSERT_EQ(tokens->ResourceMovers().size(), 40u);
    EXPECT_EQ(tokens->ResourceMovers()[0]->ResourceType, ResourceType::Money);
    EXPECT_EQ(tokens->ResourceMovers()[39]->ResourceType, ResourceType::DNA);
    EXPECT_NE(tokens->ResourceMovers()[0]->mainRigidbody, nullptr);
    EXPECT_FALSE(tokens->ResourceMovers()[0]->resourceMoveCurve.Empty());
    EXPECT_EQ(pickUps->PickUps().size(), 20u);
    EXPECT_EQ(pickUps->PickUps()[0]->gameObject().tag, "PickUp");
    EXPECT_EQ(bodies->Bodies().size(), 10u);
    EXPECT_EQ(effects->Particles().size(), 40u) << "four kinds with templates, ten each";
    EXPECT_EQ(labels->HitPointObjects().size(), 15u);
    // Six slots numbered from zero, so the last grid point, index 5, must be the object named
    // Slot5.
    EXPECT_EQ(shelf->Size(), 6);
    EXPECT_EQ(shelf->customGrid->gridPoints[5].PointTransform->gameObject().name, "Slot5");
    // Catches problems that are logged during loading or building without stopping either.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ResourcesContentTest, BadCataloguesAreRefusedNamingTheFileAndPlace) {
    // One damaged catalogue: edit changes a parsed document in place, and message is a part of the
    // error text that must appear. The edits are lambdas without captures, which is what lets them
    // convert to a plain function pointer.
    struct Case {
        const char* what;
        void (*edit)(nlohmann::ordered_json&);
        const char* message;
    };
    // Entry 0 is Money and entry 1 is DNA. Erasing entry 1 therefore leaves DNA without an entry,
    // and renaming it to Money makes a second Money entry.
    const Case cases[] = {
        {"missing type", [](nlohmann::ordered_json& d) { d["resources"].erase(1); },
         "resources.json: /resources: no catalogue entry for resource type DNA"},
        {"unknown type",
         [](nlohmann::ordered_json& d) { d["resources"][1]["ResourceType"] = "Gold"; },
         "/resources/1/ResourceType: unknown resource type \"Gold\""},
        {"duplicate",
         [](nlohmann::ordered_json& d) { d["resources"][1]["ResourceType"] = "Money"; },
         "/resources/1/ResourceType: a second entry for Money"},
        {"unknown member", [](nlohmann::ordered_json& d) { d["resources"][0]["Colour"] = 1; },
         "/resources/0/Colour: unknown member"},
        {"missing template",
         [](nlohmann::ordered_json& d) { d["resources"][0]["ResourceBodyTemplate"] = "NoSuch"; },
         "/resources/0/ResourceBodyTemplate: no template named \"NoSuch\""},
        {"empty template",
         [](nlohmann::ordered_json& d) { d["resources"][1]["PickUpResourceTemplate"] = ""; },
         "/resources/1/PickUpResourceTemplate: a template name is required"},
    };
    for (const Case& c : cases) {
        // Starts from the intact catalogue every time, so each document has exactly one thing
        // wrong.
        nlohmann::ordered_json document = RealCatalogue();
        c.edit(document);
        WriteCatalogue(document);
        const std::string problem = LoadProblem();
        // A substring search leaves room for other text around the message. An accepted catalogue
        // gives an empty string, which contains none of the messages and so fails as well.
        EXPECT_NE(problem.find(c.message), std::string::npos) << c.what << ": " << problem;
        EXPECT_TRUE(Catalogue()->Resources.ResourcesList().empty())
            << c.what << ": nothing of a refused catalogue is kept";
    }
}

}  // namespace
