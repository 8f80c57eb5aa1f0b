#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    parent->transform().SetLocalPosition(Vec3(10, 0, 0));
    parent->transform().SetEulerAngles(Vec3(0, 90, 0));
    child->transform().SetLocalPosition(Vec3(0, 0, 1));
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11.f, 1e-5);
    EXPECT_NEAR(p.z, 0.f, 1e-5);
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().localPosition().x, 11.f, 1e-5);
    EXPECT_EQ(parent->transform().childCount(), 0);
}

// The world values worked out from the local ones by walking up the parents, as the kept
// values must be after any change.
Vec3 WalkedPosition(const Transform* t) {
    Vec3 p = t->localPosition();
    for (t = t->parent(); t; t = t->parent())
        p = t->localRotation() * (t->localScale() * p) + t->localPosition();
    return p;
}
Quat WalkedRotation(const Transform* t) {
    return t->parent() ? WalkedRotation(t->parent()) * t->localRotation() : t->localRotation();
}
Vec3 WalkedScale(const Transform* t) {
    return t->parent() ? WalkedScale(t->parent()) * t->localScale() : t->localScale();
}

// The kept world values follow every change above them, bit for bit with a walk; the version
// moves for the transforms under the change and for no other.
TEST_F(SceneTest, KeptWorldValuesFollowEveryChangeAbove) {
    Scene scene;
    // A chain of five, a second root, and a child off the chain's second link.
    std::vector<Transform*> chain;
    chain.push_back(&scene.CreateGameObject("0")->transform());
    for (int i = 1; i < 5; ++i)
        chain.push_back(&scene.CreateGameObject(std::to_string(i), chain.back())->transform());
    Transform* other = &scene.CreateGameObject("other")->transform();
    Transform* side = &scene.CreateGameObject("side", chain[1])->transform();
    for (size_t i = 0; i < chain.size(); ++i) {
        const float f = static_cast<float>(i);
        chain[i]->SetLocalPosition(Vec3(0.37f * f - 1.f, 0.11f * f, 2.f - 0.29f * f));
        chain[i]->SetLocalEulerAngles(Vec3(7.f * f, 31.f + 13.f * f, -5.f * f));
        chain[i]->SetLocalScale(Vec3(1.f + 0.03f * f, 0.9f + 0.01f * f, 1.1f - 0.02f * f));
    }
    other->SetLocalPosition(Vec3(4.f, 1.f, -2.f));
    other->SetLocalEulerAngles(Vec3(0.f, 40.f, 10.f));
    std::vector<Transform*> all = chain;
    all.push_back(other);
    all.push_back(side);

    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<Transform*> moved;  // the transforms whose pose changes
    };
    const std::vector<Case> cases = {
        {"root moves",
         [&] { chain[0]->SetLocalPosition(Vec3(3.f, 0.f, 1.f)); },
         {chain[0], chain[1], chain[2], chain[3], chain[4], side}},
        {"middle turns",
         [&] { chain[2]->SetLocalEulerAngles(Vec3(0.f, 75.f, 0.f)); },
         {chain[2], chain[3], chain[4]}},
        {"middle scales",
         [&] { chain[1]->SetLocalScale(Vec3(2.f, 1.f, 0.5f)); },
         {chain[1], chain[2], chain[3], chain[4], side}},
        {"leaf moves in the world",
         [&] { chain[4]->SetPosition(Vec3(1.f, 2.f, 3.f)); },
         {chain[4]}},
        {"a side child moves", [&] { side->SetLocalPosition(Vec3(0.f, 1.f, 0.f)); }, {side}},
        {"re-parented, world kept",
         [&] { chain[3]->SetParent(other, true); },
         {chain[3], chain[4]}},
        {"re-parented, local kept",
         [&] { chain[3]->SetParent(chain[2], false); },
         {chain[3], chain[4]}},
        {"the other root turns",
         [&] { other->SetRotation(engine::QuatFromEuler(Vec3(5.f))); },
         {other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> before;
        for (Transform* t : all)
            before.push_back(t->worldVersion());
        c.change();
        for (size_t k = 0; k < all.size(); ++k) {
            const Transform* t = all[k];
            SCOPED_TRACE(t->gameObject().name);
            const Vec3 p = t->position(), s = t->lossyScale(), wp = WalkedPosition(t),
                       ws = WalkedScale(t);
            const Quat q = t->rotation(), wq = WalkedRotation(t);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(p[i], wp[i]);
                EXPECT_EQ(s[i], ws[i]);
            }
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(q[i], wq[i]);
            const bool moved = std::find(c.moved.begin(), c.moved.end(), t) != c.moved.end();
            EXPECT_EQ(t->worldVersion() != before[k], moved);
            // Read again, nothing changed: the same version.
            const uint32_t now = t->worldVersion();
            EXPECT_EQ(t->worldVersion(), now);
        }
    }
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

namespace {

// Whether every object of the tree says what a walk up its parents says.
void ExpectActiveAsWalked(const GameObject& go, const std::string& when) {
    bool walked = true;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        walked = walked && t->gameObject().activeSelf();
    EXPECT_EQ(go.activeInHierarchy(), walked) << go.name << " " << when;
    for (const Transform* child : go.transform().Children())
        ExpectActiveAsWalked(child->gameObject(), when);
}

// Turns a grandchild on from an OnDisable while its grandparent is going off.
struct Reviver : Component {
    GameObject* target = nullptr;
    void OnDisable() override {
        if (target)
            target->SetActive(true);
    }
};

}  // namespace

// The active-in-hierarchy flag each object keeps follows every change of an active flag and of
// a parent, also when a hook changes the tree in the middle of a change.
TEST_F(SceneTest, ActiveInHierarchyFollowsActivationAndReparenting) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("root");
    GameObject* a = scene.CreateGameObject("a", &root->transform());
    GameObject* b = scene.CreateGameObject("b", &a->transform());
    GameObject* c = scene.CreateGameObject("c", &b->transform());
    GameObject* other = scene.CreateGameObject("other");
    c->AddComponent<Probe>("c");
    scene.Step(1.f / 60);
    log.clear();

    b->SetActive(false);
    a->SetActive(false);
    b->SetActive(true);  // still under the inactive a
    ExpectActiveAsWalked(*root, "under an inactive parent");
    EXPECT_FALSE(c->activeInHierarchy());
    GameObject* late = scene.CreateGameObject("late", &c->transform());
    ExpectActiveAsWalked(*root, "created under an inactive parent");
    EXPECT_FALSE(late->activeInHierarchy());

    b->transform().SetParent(&other->transform());
    ExpectActiveAsWalked(*root, "moved out");
    ExpectActiveAsWalked(*other, "moved out");
    EXPECT_TRUE(late->activeInHierarchy());
    other->SetActive(false);
    ExpectActiveAsWalked(*other, "its new parent switched off");
    b->transform().SetParent(&root->transform());
    ExpectActiveAsWalked(*root, "moved under the active root");
    ExpectActiveAsWalked(*other, "moved under the active root");
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable", "c:enable", "c:disable", "c:enable"}));

    // An OnDisable that switches on an object below the one going off: it stays off in the
    // hierarchy and its components are not enabled.
    GameObject* grandchild = scene.CreateGameObject("g", &c->transform());
    grandchild->SetActive(false);
    grandchild->AddComponent<Probe>("g");
    b->AddComponent<Reviver>()->target = grandchild;
    log.clear();
    b->SetActive(false);
    ExpectActiveAsWalked(*root, "revived under an inactive parent");
    EXPECT_TRUE(grandchild->activeSelf());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
    log.clear();
    scene.Step(1.f / 60);
    EXPECT_TRUE(log.empty());
}

namespace {
// Switches another object off from its own OnDisable, noting when it begins and ends.
struct SwitcherOff : Component {
    GameObject* target = nullptr;
    void OnDisable() override {
        journal->push_back("switcher:begin");
        target->SetActive(false);
        journal->push_back("switcher:end");
    }
};
}  // namespace

// A change that leaves an object's activeInHierarchy as it was runs no hook, except in the middle
// of a pass that is bringing components in line: there the components it reaches are done at
// once, in the hook that asked, as they always were.
TEST_F(SceneTest, AChangeThatKeepsTheHierarchyStateRunsHooksOnlyWhenSomethingIsBehind) {
    Scene scene;
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b", &a->transform());
    GameObject* away = scene.CreateGameObject("away");
    b->AddComponent<Probe>("b");
    a->AddComponent<SwitcherOff>()->target = b;
    scene.Step(1.f / 60);
    log.clear();

    a->SetActive(false);  // b goes off in the hierarchy, then its own flag goes off too
    EXPECT_EQ(log, (std::vector<std::string>{"switcher:begin", "b:disable", "switcher:end"}));
    EXPECT_FALSE(b->activeInHierarchy());

    log.clear();
    b->transform().SetParent(&away->transform());  // still off (its own flag)
    b->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"b:enable"}));
    away->SetActive(false);
    b->transform().SetParent(&a->transform());  // from one inactive parent to another
    b->SetActive(false);
    b->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"b:enable", "b:disable"}));
    a->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"b:enable", "b:disable", "b:enable"}));
    EXPECT_TRUE(b->activeInHierarchy());
}

// A component disabled before its first frame starts only once it is enabled again (once,
// however often it is switched), and then updates from the next frame on.
TEST_F(SceneTest, DisabledBeforeStartStartsOnceWhenEnabledAgain) {
    Scene scene;
    GameObject* pooled = scene.CreateGameObject("pooled");
    auto* probe = pooled->AddComponent<Probe>("p");
    pooled->SetActive(false);
    for (int i = 0; i < 3; ++i)
        scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"p:create", "p:enable", "p:disable"}));
    log.clear();
    pooled->SetActive(true);
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable", "p:disable", "p:enable", "p:start",
                                             "p:update", "p:late"}));
    log.clear();
    pooled->SetActive(false);
    scene.Step(1.f / 60);
    pooled->SetActive(true);
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "p:enable", "p:update", "p:late"}));
}

namespace {
struct Unloader : Component {
    bool done = false;
    void Update() override {
        journal->push_back("unloader:update");
        if (!done) {
            done = true;
            scene().Unload();
        }
    }
};
}  // namespace

// Unloading from an Update destroys the objects at once; the rest of that pass still reaches
// the surviving components after it, once each, though the destroyed ones stood before them.
TEST_F(SceneTest, UnloadDuringUpdateSkipsTheDestroyedAndKeepsTheOthers) {
    Scene scene;
    scene.CreateGameObject("gone")->AddComponent<UpdateOnly>("gone");
    GameObject* keeper = scene.CreateGameObject("keeper");
    keeper->DontDestroyOnLoad();
    keeper->AddComponent<Unloader>();
    GameObject* kept = scene.CreateGameObject("kept");
    kept->DontDestroyOnLoad();
    kept->AddComponent<UpdateOnly>("kept");
    scene.Step(1.f / 60);  // unloads in its Update pass
    EXPECT_EQ(log, (std::vector<std::string>{"gone:update", "unloader:update", "kept:update"}));
    log.clear();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"unloader:update", "kept:update"}));
    EXPECT_EQ(scene.ObjectCount(), 2);
}

namespace {

// Runs an action from its Update (after noting it).
struct Actor : Probe {
    std::function<void()> action;
    using Probe::Probe;
    void Update() override {
        Probe::Update();
        if (action)
            action();
    }
};

}  // namespace

// The pass reads who is due as it goes: a component a hook turns on further on is updated in
// the same pass, one it turns off further on is not, one it turns on behind it waits for the
// next frame; the frame after that sees the new set from its start.
TEST_F(SceneTest, HooksChangingWhoIsDueCountInTheSamePass) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("go");
    auto* behind = go->AddComponent<Probe>("behind");
    auto* actor = go->AddComponent<Actor>("actor");
    auto* revived = go->AddComponent<Probe>("revived");
    auto* stopped = go->AddComponent<Probe>("stopped");
    GameObject* later = scene.CreateGameObject("later");
    later->AddComponent<Probe>("child");
    for (int i = 0; i < 3; ++i)
        scene.Step(1.f / 60);  // all started and updated at least once
    behind->SetEnabled(false);
    revived->SetEnabled(false);
    later->SetActive(false);
    scene.Step(1.f / 60);  // the pass runs without them

    actor->action = [&] {
        behind->SetEnabled(true);
        revived->SetEnabled(true);
        stopped->SetEnabled(false);
        later->SetActive(true);
        actor->action = nullptr;
    };
    log.clear();
    scene.Step(1.f / 60);
    std::vector<std::string> updates;
    for (const std::string& entry : log) {
        if (entry.ends_with(":update"))
            updates.push_back(entry);
    }
    EXPECT_EQ(updates,
              (std::vector<std::string>{"actor:update", "revived:update", "child:update"}));

    log.clear();
    scene.Step(1.f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"behind:update", "actor:update", "revived:update",
                                             "child:update", "behind:late", "actor:late",
                                             "revived:late", "child:late"}));
}
