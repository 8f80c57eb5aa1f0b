/*
 * Builds a small tree with repeated names and a hidden branch, then checks ScenePath in both
 * directions: Of turns an object into text and Find turns that text back into the same object.
 * Paths that match nothing must give null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/ScenePath.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"

using namespace engine;

// Every object, shown or not, has one path and the path finds it again; siblings of one name
// are told apart by their rank, roots too.
TEST(ScenePathTest, EveryObjectHasAPathThatFindsItAgain) {
    Statics::ResetAll();
    Scene scene;
    GameObject* canvas = scene.CreateGameObject("Canvas");
    GameObject* other = scene.CreateGameObject("Canvas");
    GameObject* panel = scene.CreateGameObject("StorePanel", &canvas->transform());
    GameObject* list = scene.CreateGameObject("List", &panel->transform());
    GameObject* rows[3];
    for (GameObject*& row : rows)
        row = scene.CreateGameObject("Row", &list->transform());
    GameObject* odd = scene.CreateGameObject("Row", &list->transform());
    // It is the only sibling with this name, yet its path carries the rank #1; without that it
    // would equal the path of rows[1], the second Row.
    odd->name = "Row#2";  // a name that looks like a rank
    GameObject* buy = scene.CreateGameObject("Buy", &rows[2]->transform());
    // Hides everything from the panel down, so the look-ups below must reach inactive objects too.
    panel->SetActive(false);

    EXPECT_EQ(ScenePath::Of(*canvas), "Canvas");
    EXPECT_EQ(ScenePath::Of(*other), "Canvas#2");
    EXPECT_EQ(ScenePath::Of(*rows[0]), "Canvas/StorePanel/List/Row");
    EXPECT_EQ(ScenePath::Of(*rows[1]), "Canvas/StorePanel/List/Row#2");
    EXPECT_EQ(ScenePath::Of(*buy), "Canvas/StorePanel/List/Row#3/Buy");
    EXPECT_EQ(ScenePath::Of(*odd), "Canvas/StorePanel/List/Row#2#1");
    for (GameObject* g : {canvas, other, panel, list, rows[0], rows[1], rows[2], odd, buy})
        EXPECT_EQ(ScenePath::Find(scene, ScenePath::Of(*g)), g) << ScenePath::Of(*g);

    // Only three siblings are named Row, so rank 5 has no match.
    EXPECT_EQ(ScenePath::Find(scene, "Canvas/StorePanel/List/Row#5"), nullptr);
    EXPECT_EQ(ScenePath::Find(scene, "Canvas/Missing"), nullptr);
    EXPECT_EQ(ScenePath::Find(scene, "StorePanel"), nullptr) << "paths start at a root";
    // The trailing slash leaves an empty last name, which no child here has.
    EXPECT_EQ(ScenePath::Find(scene, "Canvas/StorePanel/List/"), nullptr);
    EXPECT_EQ(ScenePath::Find(scene, ""), nullptr);
}
