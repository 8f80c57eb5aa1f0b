#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/time/Clock.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

struct Probe : Component {
    std::string id;
    explicit Probe(std::string id) : id(std::move(id)) {}
    void Note(const char* what) { journal->push_back(id + ":" + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::ResetAll();
        journal = &log;
    }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
};

TEST_F(SceneTest, HooksRunInFrameOrder) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<Probe>("a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
    log.clear();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    log.clear();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:late"}));
}

TEST_F(SceneTest, BatchRunsAllCreatesBeforeEnables) {
    Scene scene;
    scene.BeginBatch();
    scene.CreateGameObject("a")->AddComponent<Probe>("a");
    scene.CreateGameObject("b")->AddComponent<Probe>("b");
    EXPECT_TRUE(log.empty());
    scene.EndBatch();
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "b:create", "a:enable", "b:enable"}));
}

TEST_F(SceneTest, DeactivatingParentDisablesChildrenAndInactiveObjectsDoNotUpdate) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c", &parent->transform());
    child->AddComponent<Probe>("c");
    scene.Step(1.f / 60);
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
    EXPECT_EQ(scene.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(scene.FindObjectOfType<Probe>(true), nullptr);
    log.clear();
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:enable"}));
}

TEST_F(SceneTest, DestructionIsDeferredAndRefsTurnNull) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c", &parent->transform());
    Ref<Probe> probe = child->AddComponent<Probe>("c");
    scene.Step(1.f / 60);
    log.clear();
    Object::Destroy(parent);
    EXPECT_TRUE(probe);  // still there until the frame ends
    scene.Step(1.f / 60);
    EXPECT_FALSE(probe);
    // It still runs the frame in which it was destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"c:update", "c:late", "c:disable", "c:destroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST_F(SceneTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            if (done)
                return;
            done = true;
            scene().CreateGameObject("late")->AddComponent<Probe>("late");
        }
    };
    Scene scene;
    scene.CreateGameObject("s")->AddComponent<Spawner>();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"late:create", "late:enable"}));
    log.clear();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"late:start", "late:update", "late:late"}));
}

TEST_F(SceneTest, TransformWorldAndLocal) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c", &parent->transform());
    parent->transform().localPosition = Vec3(10, 0, 0);
    parent->transform().SetEulerAngles(Vec3(0, 90, 0));
    child->transform().localPosition = Vec3(0, 0, 1);
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11.f, 1e-5);
    EXPECT_NEAR(p.z, 0.f, 1e-5);
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition.x, 11.f, 1e-5);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

}  // namespace

namespace {
struct UpdateOnly : Component {
    std::string id;
    explicit UpdateOnly(std::string id) : id(std::move(id)) {}
    void Update() override { journal->push_back(id + ":update"); }
};
struct LateOnly : Component {
    std::string id;
    explicit LateOnly(std::string id) : id(std::move(id)) {}
    void LateUpdate() override { journal->push_back(id + ":late"); }
};
}  // namespace

// The scene stops calling the hooks a class does not have; the ones it has keep running in
// creation order through destruction of others, disabling and re-enabling, and new arrivals.
TEST_F(SceneTest, OnlyTheHooksAClassHasRunAndInCreationOrder) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    a->AddComponent<UpdateOnly>("u1");
    auto* late = a->AddComponent<LateOnly>("l1");
    GameObject* b = scene.CreateGameObject("b");
    b->AddComponent<UpdateOnly>("u2");
    GameObject* c = scene.CreateGameObject("c");
    auto* u3 = c->AddComponent<UpdateOnly>("u3");
    for (int i = 0; i < 3; ++i)
        scene.Step(1.f / 60);
    log.clear();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"u1:update", "u2:update", "u3:update", "l1:late"}));

    Object::Destroy(b);
    scene.Step(1.f / 60);  // b goes at the end of this frame
    late->SetEnabled(false);
    u3->SetEnabled(false);
    c->AddComponent<LateOnly>("l2");
    log.clear();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"u1:update", "l2:late"}));
    late->SetEnabled(true);
    u3->SetEnabled(true);
    log.clear();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"u1:update", "u3:update", "l1:late", "l2:late"}));
}
