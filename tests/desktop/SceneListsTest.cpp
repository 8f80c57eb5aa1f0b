#include <gtest/gtest.h>

#include "app/desktop/SceneLists.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"

namespace {

class SceneListsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Statics::ResetAll(); }
    engine::Scene scene;
    SceneLists lists;
};

// The lists are searched once and then only when the scene built or lost objects; pools
// switching objects on and off do not search again, and destroyed components read as null.
TEST_F(SceneListsTest, SearchesAgainOnlyWhenTheSceneChanges) {
    engine::GameObject* a = scene.CreateGameObject("a");
    auto* mesh = a->AddComponent<engine::MeshRenderer>();
    scene.CreateGameObject("ui")->AddComponent<engine::Canvas>();

    lists.Sync(scene);
    lists.Sync(scene);
    EXPECT_EQ(lists.Refreshes(), 1);
    ASSERT_EQ(lists.MeshRenderers().size(), 1u);
    EXPECT_EQ(lists.MeshRenderers()[0].Get(), mesh);
    EXPECT_EQ(lists.Canvases().size(), 1u);

    a->SetActive(false);
    scene.Step(1.f / 60.f);
    lists.Sync(scene);
    EXPECT_EQ(lists.Refreshes(), 1);
    EXPECT_EQ(lists.MeshRenderers().size(), 1u) << "an inactive object stays listed";

    // A new object, built alone or in a batch (a template copy), is found.
    scene.CreateGameObject("b")->AddComponent<engine::MeshRenderer>();
    lists.Sync(scene);
    EXPECT_EQ(lists.Refreshes(), 2);
    EXPECT_EQ(lists.MeshRenderers().size(), 2u);
    scene.BeginBatch();
    engine::GameObject* c = scene.CreateGameObject("c");
    c->AddComponent<engine::MeshRenderer>();
    scene.EndBatch();
    lists.Sync(scene);
    EXPECT_EQ(lists.MeshRenderers().size(), 3u);

    // Destroyed: the entry reads as null at once, and the lists shrink on the next search.
    scene.Destroy(a);
    scene.Step(1.f / 60.f);
    EXPECT_EQ(lists.MeshRenderers()[0].Get(), nullptr);
    lists.Sync(scene);
    EXPECT_EQ(lists.MeshRenderers().size(), 2u);
    int searches = lists.Refreshes();
    for (int i = 0; i < 10; ++i) {
        scene.Step(1.f / 60.f);
        lists.Sync(scene);
    }
    EXPECT_EQ(lists.Refreshes(), searches);
}

}  // namespace
