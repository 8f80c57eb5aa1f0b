/*
 * Writes small JSON files into a content folder, loads them and compares the objects built from
 * them with what the text describes. Data goes from Write through Load, which reads and checks the
 * files, to BuildScene, BuildTemplate or Instantiate, which create objects in a scene. The Probe
 * component has a field for each kind of value and also notes what its fields held when OnCreate
 * ran, which lets the tests check order as well as results. The later tests cover templates,
 * layered overrides and references that can be filled only when a batch closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Slider.h"
#include "tests/game/scene/ContentFixture.h"

namespace scenetest {
namespace {

using engine::GameObject;
using engine::Vec3;

class ContentBuildTest : public ContentFixture {};

TEST_F(ContentBuildTest, FieldValuesOfEveryKind) {
    // Several kinds have more than one spelling, and the text mixes them: an enumeration by name
    // (panel) or by number (shape), and a curve key as a list or as an object whose tangents may
    // be left out.
    Write("scenes/s.json", R"({"objects": [{
        "name": "A",
        "components": [{
            "type": "Probe",
            "radius": 2.5, "count": -3, "flag": true, "label": "hi",
            "size": [1, 2], "offset": [1, 2, 3], "tint": [0.5, 0.25, 1],
            "turn": [0, 90, 0], "panel": "Game", "shape": 1,
            "curve": {"keys": [[0, 0, 0, 0], {"time": 2, "value": 4}]},
            "numbers": [3, 1, 2],
            "feet": [{"name": "L", "size": 2}, {"name": "R"}],
            "share": 0.25, "half": 4
        }]}]})");
    Load();
    loader.BuildScene(scene, "scenes/s.json");
    Probe* p = Component<Probe>("A");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->radius, 2.5f);
    EXPECT_EQ(p->count, -3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->size, engine::Vec2(1.f, 2.f));
    EXPECT_EQ(p->offset, Vec3(1.f, 2.f, 3.f));
    // Three numbers were given, so the alpha is filled in as 1.
    EXPECT_EQ(p->tint, (engine::Color{0.5f, 0.25f, 1.f, 1.f}));
    Vec3 forward = p->turn * engine::kVecForward;  // a quarter turn about Y
    EXPECT_NEAR(forward.x, 1.f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.f, 1e-5f);
    EXPECT_EQ(p->panel, UIPanelType::Game);
    EXPECT_EQ(p->shape, engine::PrimitiveShape::Sphere);
    EXPECT_FLOAT_EQ(p->curve.Evaluate(2.f), 4.f);
    // Halfway between the keys the Hermite weight of the second one is 3 * 0.25 - 2 * 0.125 = 0.5,
    // and 0.5 * 4 = 2.
    EXPECT_FLOAT_EQ(p->curve.Evaluate(1.f), 2.f);  // Hermite with flat ends: the midpoint
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_FLOAT_EQ(p->share, 0.25f);
    // The content says "half": 4 and the component holds 8, so this field goes through a setter
    // and is not stored as written.
    EXPECT_EQ(p->doubled, 8);
    ASSERT_EQ(p->feet.size(), 2u);
    EXPECT_EQ(p->feet[0].name, "L");
    EXPECT_FLOAT_EQ(p->feet[0].size, 2.f);
    EXPECT_EQ(p->feet[1].name, "R");
    EXPECT_FLOAT_EQ(p->feet[1].size, 1.f);  // the record's default
    EXPECT_EQ(p->label, "hi");
    // The content does not mention storage, so it keeps its null default.
    EXPECT_EQ(p->storage, nullptr);
}

// The order in which Slider's fields are registered is part of how its content works: both limits
// have to be registered ahead of the value. Moving the value forward in the registration would
// break content that is itself correct.
TEST_F(ContentBuildTest, SettersRunInRegistrationOrderWhateverTheContentOrder) {
    // The value is written before the range: set in content order it would be clamped to 1.
    Write("scenes/s.json", R"({"objects": [{"name": "S", "components": [
        {"type": "Slider", "value": 5, "maxValue": 10, "minValue": 2}]}]})");
    Load();
    loader.BuildScene(scene, "scenes/s.json");
    auto* slider = Component<engine::Slider>("S");
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->minValue(), 2.f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 10.f);
    EXPECT_FLOAT_EQ(slider->value(), 5.f);
}

TEST_F(ContentBuildTest, ReferencesResolveToObjectsTransformsAndComponents) {
    // A reference starts with "@". "@/Target" is looked up from the root objects, "@Hand" below
    // the object that owns the component, "@." is that object itself and "@.." its parent; the
    // forms combine, as in "@../Sibling". A "$" names a configuration asset. The type of the field
    // decides whether the object, its transform or one of its components is stored.
    Write("scenes/s.json", R"({"objects": [
        {"name": "Hero", "children": [
            {"name": "Body",
             "components": [
                {"type": "BoxCollider"},
                {"type": "SphereCollider", "radius": 1},
                {"type": "Probe",
                 "object": "@/Target",
                 "target": "@..",
                 "sphere": "@.",
                 "collider": "@.",
                 "other": "@../Sibling",
                 "points": ["@Hand", null, "@/Hero", "@./Hand"],
                 "storage": "$PlayerStorage",
                 "feet": [{"point": "@Hand"}]}],
             "children": [{"name": "Hand"}]},
            {"name": "Sibling", "components": [{"type": "Probe", "target": "@/Hero/Body/Hand"}]}]},
        {"name": "Target"}]})");
    Load();
    auto roots = loader.BuildScene(scene, "scenes/s.json");
    // The roots come back in content order, Hero and then Target; children are not among them.
    ASSERT_EQ(roots.size(), 2u);
    GameObject* hero = roots[0];
    GameObject* body = FindAny("Body");
    GameObject* hand = FindAny("Hand");
    Probe* p = body->GetComponent<Probe>();
    Probe* sibling = FindAny("Sibling")->GetComponent<Probe>();
    EXPECT_EQ(p->object, roots[1]);
    EXPECT_EQ(p->target, &hero->transform());
    EXPECT_EQ(p->sphere, body->GetComponent<engine::SphereCollider>());
    // A base type takes the first component that is one: the box, listed first.
    EXPECT_EQ(p->collider, body->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(p->other.Get(), sibling);
    // A null in the list keeps its place, so the positions of the other points do not shift.
    EXPECT_EQ(p->points, (std::vector<engine::Transform*>{&hand->transform(), nullptr,
                                                          &hero->transform(), &hand->transform()}));
    EXPECT_EQ(p->storage, &playerStorage);
    ASSERT_EQ(p->feet.size(), 1u);
    EXPECT_EQ(p->feet[0].point, &hand->transform());
    // An absolute path can go down several levels, and here it starts from an object that is not a
    // root.
    EXPECT_EQ(sibling->target, &hand->transform());
}

TEST_F(ContentBuildTest, FieldsAndReferencesAreSetBeforeOnCreate) {
    // The referenced object comes later in the file than the component that refers to it.
    Write("scenes/s.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Probe", "radius": 7, "target": "@/Second",
                                           "other": "@/Second"}]},
        {"name": "Second", "components": [{"type": "Probe"}]}]})");
    Load();
    loader.BuildScene(scene, "scenes/s.json");
    Probe* first = Component<Probe>("First");
    ASSERT_TRUE(first->created);
    // The AtCreate members are copies taken inside OnCreate. Checking them rather than the live
    // fields shows that the values were there when the hook ran and did not arrive afterwards.
    EXPECT_FLOAT_EQ(first->radiusAtCreate, 7.f);
    // Second is listed after First, so objects must exist and references must be resolved before
    // the first hook is called.
    EXPECT_EQ(first->targetAtCreate, &FindAny("Second")->transform());
    EXPECT_EQ(first->otherAtCreate, Component<Probe>("Second"));
}

TEST_F(ContentBuildTest, ObjectMembersSetTransformTagAndActivity) {
    Write("scenes/s.json", R"({"objects": [{"name": "Root", "children": [
        {"name": "Floor", "tag": "Ground", "active": false, "position": [1, 2, 3],
         "rotation": [0, 180, 0], "scale": 4}]}]})");
    Load();
    loader.BuildScene(scene, "scenes/s.json");
    // Floor is built inactive, so the lookup has to reach inactive objects too.
    GameObject* floor = FindAny("Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->tag, "Ground");
    EXPECT_FALSE(floor->activeSelf());
    EXPECT_EQ(floor->transform().localPosition(), Vec3(1.f, 2.f, 3.f));
    // A single number for the scale applies to the three axes.
    EXPECT_EQ(floor->transform().localScale(), Vec3(4.f));
    Vec3 forward = floor->transform().localRotation() * engine::kVecForward;
    // Half a turn about Y takes the forward axis from +z to -z.
    EXPECT_NEAR(forward.z, -1.f, 1e-5f);
    EXPECT_EQ(FindAny("Root")->tag, "Untagged");
}

// Three layers meet in Box: Crate, then BigCrate, then the scene entry, and the later layer wins
// field by field. The probe's count goes from 3 to 9 in BigCrate and stays 9, as the scene entry
// does not give one; its label goes from "crate" to "box" in the scene entry.
TEST_F(ContentBuildTest, TemplateUseAppliesOverridesOnTop) {
    Write("templates/t.json", R"({"templates": {
        "Crate": {
            "tag": "Props", "position": [0, 1, 0],
            "components": [
                {"type": "SphereCollider", "radius": 2, "isTrigger": true},
                {"type": "Probe", "label": "crate", "count": 3, "target": "@Lid"}],
            "children": [{"name": "Lid"}]},
        "BigCrate": {"template": "Crate", "scale": 2,
                     "components": [{"type": "Probe", "count": 9}]}}})");
    // The scene's own entries may reach outside the copy: they belong to the scene.
    Write("scenes/s.json", R"({"objects": [{"name": "Room", "children": [
        {"name": "Exit"},
        {"name": "Box", "template": "BigCrate", "position": [5, 0, 0], "active": false,
         "components": [
            {"type": "Probe", "label": "box", "object": "@../Exit"},
            {"type": "MeshRenderer", "shape": "Cylinder"}],
         "children": [{"name": "Label"}]}]}]})");
    Load();
    loader.BuildScene(scene, "scenes/s.json");
    GameObject* box = FindAny("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->tag, "Props");                                      // from the template
    EXPECT_EQ(box->transform().localPosition(), Vec3(5.f, 0.f, 0.f));  // overridden
    EXPECT_EQ(box->transform().localScale(), Vec3(2.f));               // from the variant
    EXPECT_FALSE(box->activeSelf());
    // The template's probe is changed, not doubled; fields not overridden keep their values.
    ASSERT_EQ(box->GetComponents<Probe>().size(), 1u);
    Probe* p = box->GetComponent<Probe>();
    EXPECT_EQ(p->label, "box");
    EXPECT_EQ(p->count, 9);
    // Crate wrote this as "@Lid", and it resolves to the Lid inside the built copy.
    EXPECT_EQ(p->target, &FindAny("Lid")->transform());
    EXPECT_EQ(p->object, FindAny("Exit"));
    auto* sphere = box->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->radius, 2.f);
    EXPECT_TRUE(sphere->isTrigger);
    ASSERT_NE(box->GetComponent<engine::MeshRenderer>(), nullptr);  // added
    EXPECT_EQ(box->GetComponent<engine::MeshRenderer>()->shape, engine::PrimitiveShape::Cylinder);
    // Children are appended, not merged: the template's Lid comes first and the entry's own Label
    // after it.
    ASSERT_EQ(box->transform().childCount(), 2);
    EXPECT_EQ(box->transform().GetChild(0)->gameObject().name, "Lid");
    EXPECT_EQ(box->transform().GetChild(1)->gameObject().name, "Label");
}

// Relative references must bind inside each copy, while an absolute one such as "@/Pools" leads
// both copies to the same scene object.
TEST_F(ContentBuildTest, InstantiatedCopiesAreIndependentWithTheirOwnReferences) {
    Write("templates/t.json", R"({"templates": {
        "Token": {
            "components": [{"type": "Probe", "target": "@Body", "other": "@Body",
                            "object": "@/Pools", "radius": 3}],
            "children": [{"name": "Body", "components": [{"type": "Probe"}]}]}}})");
    Write("scenes/s.json", R"({"objects": [{"name": "Pools"}]})");
    Load();
    auto roots = loader.BuildScene(scene, "scenes/s.json");
    // BuildScene has made the templates known to the scene as well, which Instantiate depends on.
    ASSERT_TRUE(scene.HasTemplate("Token"));
    engine::Transform* pools = &roots[0]->transform();
    GameObject* a = scene.Instantiate("Token", pools, Vec3(1.f, 0.f, 0.f));
    GameObject* b = scene.Instantiate("Token", pools, Vec3(2.f, 0.f, 0.f));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    Probe* pa = a->GetComponent<Probe>();
    Probe* pb = b->GetComponent<Probe>();
    EXPECT_EQ(pa->target, a->transform().GetChild(0));
    EXPECT_EQ(pb->target, b->transform().GetChild(0));
    EXPECT_EQ(pa->other.Get(), a->transform().GetChild(0)->gameObject().GetComponent<Probe>());
    EXPECT_EQ(pb->other.Get(), b->transform().GetChild(0)->gameObject().GetComponent<Probe>());
    EXPECT_EQ(pa->object, roots[0]);
    EXPECT_EQ(pb->object, roots[0]);
    EXPECT_TRUE(pa->created);
    // An instantiated copy follows the same order as a built scene, with references filled before
    // OnCreate.
    EXPECT_EQ(pa->targetAtCreate, pa->target);
    EXPECT_EQ(b->transform().position(), Vec3(2.f, 0.f, 0.f));
    pa->radius = 10.f;  // a change to one copy leaves the other alone
    EXPECT_FLOAT_EQ(pb->radius, 3.f);
    EXPECT_EQ(pools->childCount(), 2);
    // A copy made later builds from the same validated description.
    GameObject* c = scene.Instantiate("Token");
    EXPECT_FLOAT_EQ(c->GetComponent<Probe>()->radius, 3.f);
}

// A copy whose absolute references name scene objects, and the scene that holds them.
class LateReferenceTest : public ContentFixture {
protected:
    void SetUp() override {
        // Card names a root object, a child below it and, inside one list, both that child and
        // itself, so the list mixes an entry that must wait with one that can be resolved straight
        // away.
        Write("templates/t.json", R"({"templates": {
            "Card": {"components": [{"type": "Probe", "target": "@/Storage",
                                     "other": "@/Storage/Shelf", "radius": 2,
                                     "points": ["@/Storage/Shelf", "@."]}]}}})");
        // This scene is needed even by a test that never builds it: Load refuses a template whose
        // absolute reference names no object of the scene content.
        Write("scenes/s.json", R"({"objects": [
            {"name": "Storage", "children": [{"name": "Shelf", "components": [{"type": "Probe"}]}]}]})");
        Load();
    }
    engine::LogCapture log;
};

TEST_F(LateReferenceTest, ACopyBuiltBeforeTheObjectsItNamesInTheSameBatchFindsThem) {
    // Card is instantiated before any BuildScene call, so its template has to be registered by
    // hand.
    loader.RegisterTemplates(scene);
    // BuildScene runs inside this outer batch, so both the hooks and the missing references wait
    // for the EndBatch below. Without it, Card would be finished before Storage exists.
    scene.BeginBatch();
    GameObject* card = scene.Instantiate("Card");
    std::vector<GameObject*> roots = loader.BuildScene(scene, "scenes/s.json");
    ASSERT_NE(card, nullptr);
    Probe* probe = card->GetComponent<Probe>();
    EXPECT_FALSE(probe->created) << "hooks wait for the outer batch";
    scene.EndBatch();

    ASSERT_EQ(roots.size(), 1u);
    engine::Transform* shelf = roots[0]->transform().Find("Shelf");
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(probe->target, &roots[0]->transform());
    EXPECT_EQ(probe->other.Get(), shelf->gameObject().GetComponent<Probe>());
    // The waiting entry returns to its own place in the list, ahead of the one that refers to the
    // card.
    EXPECT_EQ(probe->points, (std::vector<engine::Transform*>{shelf, &card->transform()}));
    EXPECT_FLOAT_EQ(probe->radius, 2.f);
    ASSERT_TRUE(probe->created);
    EXPECT_EQ(probe->targetAtCreate, probe->target) << "filled before OnCreate";
    EXPECT_EQ(probe->otherAtCreate, probe->other.Get());
    // References that had to wait but were found in the end leave no error in the log.
    EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(LateReferenceTest, WhatStillFindsNothingIsLoggedWhenTheBatchClosesAndOnlyThen) {
    {
        // Built only to be looked at: the batch never closes, the named objects never come.
        engine::Scene scratch("look");
        // The batch is left open on purpose, and the scene is destroyed with the references still
        // unfilled, which must not log anything.
        scratch.BeginBatch();
        GameObject* card = loader.BuildTemplate(scratch, "Card", nullptr);
        ASSERT_NE(card, nullptr);
        EXPECT_FLOAT_EQ(card->GetComponent<Probe>()->radius, 2.f) << "other fields are set";
    }
    EXPECT_EQ(log.Messages(engine::LogLevel::Error), std::vector<std::string>{});

    // No outer batch is open, so the build finishes within this call, and the references to the
    // unbuilt Storage are reported at once.
    GameObject* card = loader.BuildTemplate(scene, "Card", nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(log.Contains("The content reference \"@/Storage\" from \"Card\" finds no object"));
    // A failed late reference leaves its field null, yet the object is kept and its OnCreate still
    // runs.
    EXPECT_EQ(card->GetComponent<Probe>()->target, nullptr);
    EXPECT_TRUE(card->GetComponent<Probe>()->created);
}

TEST_F(ContentBuildTest, ScenesAndTemplatesComeFromEveryFile) {
    // An empty object is a complete template: its members are optional.
    Write("templates/a.json", R"({"templates": {"One": {}}})");
    Write("templates/b.json", R"({"templates": {"Two": {"name": "Second"}}})");
    // Files without the JSON extension are passed over, otherwise this text would make Load fail.
    Write("templates/notes.txt", "not content");
    Write("scenes/x.json", R"({"objects": []})");
    Load();
    EXPECT_EQ(loader.TemplateNames(), (std::vector<std::string>{"One", "Two"}));
    // Scenes are known by their path below the content folder, with the folder name included.
    EXPECT_EQ(loader.SceneFiles(), (std::vector<std::string>{"scenes/x.json"}));
    // A template's root takes the template's name unless it names itself.
    EXPECT_EQ(loader.BuildTemplate(scene, "One", nullptr)->name, "One");
    EXPECT_EQ(loader.BuildTemplate(scene, "Two", nullptr)->name, "Second");
}

}  // namespace
}  // namespace scenetest
