#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Journal = std::vector<std::string>;

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, OneEnterStaysEveryFrameOneExitOnBothSides) {
    GameObject* zone = Object("zone", Vec3(0.f), "Zone");
    zone->AddComponent<SphereCollider>(1.f, true);
    TriggerProbe* zoneProbe = Probe(zone);
    GameObject* hero = KinematicSphere("hero", Vec3(5.f, 0.f, 0.f), 0.5f, "Player");
    TriggerProbe* heroProbe = Probe(hero);

    Step(2);
    EXPECT_TRUE(TakeJournal().empty());

    hero->transform().SetPosition(Vec3(1.2f, 0.f, 0.f));  // teleport into the zone
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"zone enter hero", "hero enter zone"}));
    EXPECT_EQ(zoneProbe->enteredTags, (std::vector<std::string>{"Player"}));
    EXPECT_EQ(heroProbe->enteredTags, (std::vector<std::string>{"Zone"}));

    Step(3);
    EXPECT_EQ(TakeJournal(), (Journal{"zone stay hero", "hero stay zone", "zone stay hero",
                                      "hero stay zone", "zone stay hero", "hero stay zone"}));

    hero->transform().SetPosition(Vec3(1.6f, 0.f, 0.f));  // surfaces just apart
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"zone exit hero", "hero exit zone"}));
    Step(3);
    EXPECT_TRUE(TakeJournal().empty());
}

// A static collider that stays where it is but changes its size, centre or kind, or whose plain
// parent moves, is seen as it is now at the next step. Each case starts from a step with the hero
// (a kinematic body at the origin) and the static collider at x = 2, then changes the collider.
TEST_F(TriggerTest, AStillStaticColliderThatChangesIsSeenAsItIsNow) {
    struct Case {
        const char* name;
        bool heroTrigger;
        bool staticTrigger;
        float radius;
        bool pairedFirst;
        std::function<void(SphereCollider&)> change;
    };
    const Case cases[] = {
        {"grows", false, true, 1.f, false, [](SphereCollider& c) { c.radius = 2.f; }},
        {"shrinks", false, true, 2.f, true, [](SphereCollider& c) { c.radius = 0.5f; }},
        {"centre moves away", true, false, 2.f, true,
         [](SphereCollider& c) { c.center = Vec3(5.f, 0.f, 0.f); }},
        {"stops being a trigger", false, true, 2.f, true,
         [](SphereCollider& c) { c.isTrigger = false; }},
        {"becomes a trigger", false, false, 2.f, false,
         [](SphereCollider& c) { c.isTrigger = true; }},
        {"ignores triggers", true, true, 2.f, true,
         [](SphereCollider& c) { c.ignoreTriggers = true; }},
        {"its parent moves away", false, true, 2.f, true,
         [](SphereCollider& c) { c.transform().parent()->SetLocalPosition(Vec3(0.f, 0.f, 10.f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        KinematicSphere("hero", Vec3(0.f), 0.5f, "Player", c.heroTrigger);
        GameObject* holder = Object("holder", Vec3(0.f));
        GameObject* zone = scene->CreateGameObject("zone", &holder->transform());
        zone->transform().SetLocalPosition(Vec3(2.f, 0.f, 0.f));
        auto* sphere = zone->AddComponent<SphereCollider>(c.radius, c.staticTrigger);
        Probe(zone);
        Step(2);
        EXPECT_EQ(TakeJournal(),
                  c.pairedFirst ? (Journal{"zone enter hero", "zone stay hero"}) : Journal{});
        c.change(*sphere);
        Step();
        EXPECT_EQ(TakeJournal(), (Journal{c.pairedFirst ? "zone exit hero" : "zone enter hero"}));
        TearDown();
    }
}

// A collider that reports no stays: its pairs tell enter and exit only, on both sides; the
// other pairs of the same body still report their stays.
TEST_F(TriggerTest, WithoutStaysOnlyEnterAndExitArrive) {
    GameObject* quiet = Object("quiet", Vec3(0.f));
    quiet->AddComponent<SphereCollider>(1.f, true)->reportStay = false;
    Probe(quiet);
    GameObject* zone = Object("zone", Vec3(0.f, 0.f, 1.f));
    zone->AddComponent<SphereCollider>(1.f, true);
    Probe(zone);
    GameObject* body = KinematicSphere("body", Vec3(0.f, 0.f, 0.5f), 0.5f);
    Probe(body);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"quiet enter body", "body enter quiet", "zone enter body",
                                      "body enter zone"}));
    Step(2);
    EXPECT_EQ(TakeJournal(),
              (Journal{"zone stay body", "body stay zone", "zone stay body", "body stay zone"}));
    body->transform().SetPosition(Vec3(0.f, 0.f, 20.f));
    Step();
    EXPECT_EQ(TakeJournal(),
              (Journal{"quiet exit body", "body exit quiet", "zone exit body", "body exit zone"}));
}

TEST_F(TriggerTest, DispatchFollowsCreationOrderNotPlace) {
    // Placed against creation order along x, so the grid meets them in the other order.
    for (auto [name, x] : {std::pair{"z1", 3.f}, {"z2", 0.f}, {"z3", -3.f}}) {
        Object(name, Vec3(x, 0.f, 0.f))->AddComponent<SphereCollider>(1.f, true);
    }
    GameObject* body = KinematicSphere("body", Vec3(0.f, 0.f, 30.f), 5.f);
    Probe(body);
    Step();
    body->transform().SetPosition(Vec3(0.f));
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"body enter z1", "body enter z2", "body enter z3"}));
}

TEST_F(TriggerTest, EveryEnabledComponentOfBothObjectsIsCalled) {
    GameObject* zone = Object("zone", Vec3(0.f));
    zone->AddComponent<SphereCollider>(1.f, true);
    Probe(zone);
    Probe(zone)->SetEnabled(false);
    Probe(zone);
    GameObject* body = KinematicSphere("body", Vec3(0.5f, 0.f, 0.f), 0.5f);
    Probe(body);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"zone enter body", "zone enter body", "body enter zone"}));
}

// Which kinds of collider pairs report overlaps.
TEST_F(TriggerTest, PairsNeedATriggerAndABody) {
    // Sensor: a trigger of a body that ignores triggers.
    enum Kind { StaticTrigger, StaticSolid, BodyTrigger, BodySolid, Mover, ChildOfBody, Sensor };
    struct Case {
        Kind a, b;
        bool reported;
    };
    const Case cases[] = {
        {StaticTrigger, StaticTrigger, false},
        {StaticTrigger, StaticSolid, false},
        {StaticTrigger, BodySolid, true},
        {StaticTrigger, BodyTrigger, true},
        {BodyTrigger, BodyTrigger, true},
        {StaticTrigger, Mover, true},
        {BodySolid, StaticSolid, false},
        {BodySolid, BodySolid, false},
        {StaticSolid, ChildOfBody, true},  // a trigger child of a body counts as the body's
        {Sensor, BodySolid, true},
        {Sensor, Mover, true},
        {Sensor, StaticSolid, true},
        {BodySolid, Sensor, true},
        {Sensor, StaticTrigger, false},
        {Sensor, BodyTrigger, false},
        {BodyTrigger, Sensor, false},
        {Sensor, Sensor, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        float z = 10.f * static_cast<float>(index++);
        auto make = [&](Kind kind, const std::string& name, float x) {
            GameObject* go = Object(name, Vec3(x, 0.f, z));
            switch (kind) {
                case StaticTrigger:
                    go->AddComponent<SphereCollider>(1.f, true);
                    break;
                case StaticSolid:
                    go->AddComponent<BoxCollider>(Vec3(2.f));
                    break;
                case BodyTrigger:
                case BodySolid:
                case Sensor:
                    go->AddComponent<SphereCollider>(1.f, kind != BodySolid)->ignoreTriggers =
                        kind == Sensor;
                    go->AddComponent<Rigidbody>()->isKinematic = true;
                    break;
                case Mover:
                    go->AddComponent<CharacterMover>();
                    break;
                case ChildOfBody: {
                    go->AddComponent<Rigidbody>()->isKinematic = true;
                    GameObject* child = scene->CreateGameObject(name + "-child", &go->transform());
                    child->AddComponent<SphereCollider>(1.f, true);
                    go = child;
                    break;
                }
            }
            return Probe(go);
        };
        make(c.a, "a", 0.f);
        make(c.b, "b", 1.f);
        Step();
        std::vector<std::pair<Collider*, Collider*>> pairs;
        world->TriggerPairs(pairs);
        EXPECT_EQ(!TakeJournal().empty(), c.reported);
        EXPECT_EQ(pairs.size(), c.reported ? 1u : 0u);
        for (GameObject* go : scene->Roots()) {
            if (go->name != "PhysicsWorld")
                Object::Destroy(go);
        }
        Step();
        journal.clear();
    }
}

TEST_F(TriggerTest, ACollidersOwnerFollowsReParentingAndItsBodies) {
    // A static trigger overlapping a wall reports nothing until it belongs to a body.
    StaticBox("wall", Vec3(0.f), Vec3(2.f));
    GameObject* holder = Object("holder", Vec3(50.f, 0.f, 0.f));
    auto* firstBody = holder->AddComponent<Rigidbody>();
    firstBody->isKinematic = true;
    GameObject* middle = Object("middle", Vec3(-50.f, 0.f, 0.f));
    GameObject* sensor = Object("sensor", Vec3(0.f));
    sensor->AddComponent<SphereCollider>(1.f, true)->reportStay = false;
    Probe(sensor);
    Step(2);
    EXPECT_TRUE(TakeJournal().empty());

    const struct {
        const char* what;
        std::function<void()> change;
        const char* expected;  // the sensor's journal at the next step, or ""
    } cases[] = {
        {"under the body", [&] { sensor->transform().SetParent(&holder->transform()); },
         "sensor enter wall"},
        {"back to the root", [&] { sensor->transform().SetParent(nullptr); }, "sensor exit wall"},
        {"under an object without a body",
         [&] { sensor->transform().SetParent(&middle->transform()); }, ""},
        {"that object under the body", [&] { middle->transform().SetParent(&holder->transform()); },
         "sensor enter wall"},
        {"a second body on the holder",
         [&] { holder->AddComponent<Rigidbody>()->isKinematic = true; }, ""},
        {"the first body off: the second owns it", [&] { firstBody->SetEnabled(false); }, ""},
        {"the second body destroyed",
         [&] { Object::Destroy(holder->GetComponents<Rigidbody>().back()); }, "sensor exit wall"},
        {"the first body on again", [&] { firstBody->SetEnabled(true); }, "sensor enter wall"},
        {"a body on the middle object, then the holder's off",
         [&] {
             middle->AddComponent<Rigidbody>()->isKinematic = true;
             firstBody->SetEnabled(false);
         },
         ""},
        {"the middle object back to the root, its body stays",
         [&] { middle->transform().SetParent(nullptr); }, ""},
        {"the sensor to the root", [&] { sensor->transform().SetParent(nullptr); },
         "sensor exit wall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Step(2);  // a destroyed body goes at the end of the first frame
        const Journal got = TakeJournal();
        if (*c.expected)
            EXPECT_EQ(got, Journal{c.expected});
        else
            EXPECT_TRUE(got.empty()) << got.front();
    }
}

TEST_F(TriggerTest, CollidersOfOneObjectDoNotTriggerEachOther) {
    GameObject* go = KinematicSphere("body", Vec3(0.f), 1.f);
    go->AddComponent<SphereCollider>(2.f, true);
    Probe(go);
    Step(2);
    EXPECT_TRUE(TakeJournal().empty());
}

// The survivor gets exactly one exit, whichever way the other collider leaves; the leaver's
// object gets nothing more. Coming back is a new enter.
TEST_F(TriggerTest, LeavingTheWorldSendsOneExitToTheSurvivor) {
    enum How { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider, DisableBody };
    for (How how :
         {DisableCollider, DeactivateObject, DestroyObject, DestroyCollider, DisableBody}) {
        SCOPED_TRACE(static_cast<int>(how));
        GameObject* zone = Object("zone", Vec3(0.f));
        zone->AddComponent<SphereCollider>(1.f, true);
        Probe(zone);
        GameObject* body = KinematicSphere("body", Vec3(0.5f, 0.f, 0.f), 0.5f);
        Probe(body);
        Ref<GameObject> bodyRef(body);
        Step(2);
        TakeJournal();
        switch (how) {
            case DisableCollider:
                body->GetComponent<SphereCollider>()->SetEnabled(false);
                break;
            case DeactivateObject:
                body->SetActive(false);
                break;
            case DestroyObject:
                Object::Destroy(body);
                break;
            case DestroyCollider:
                Object::Destroy(body->GetComponent<SphereCollider>());
                break;
            case DisableBody:  // the pair loses its body: an ordinary exit on both sides
                body->GetComponent<Rigidbody>()->SetEnabled(false);
                break;
        }
        Step(3);
        // Destruction waits for the end of the frame: that frame's stays still arrive.
        bool destroyed = how == DestroyObject || how == DestroyCollider;
        Journal expected;
        if (destroyed)
            expected = {"zone stay body", "body stay zone"};
        expected.push_back("zone exit body");
        if (how == DisableBody)
            expected.push_back("body exit zone");
        EXPECT_EQ(TakeJournal(), expected);
        if (how == DisableCollider || how == DeactivateObject) {
            body->GetComponent<SphereCollider>()->SetEnabled(true);
            body->SetActive(true);
            Step();
            EXPECT_EQ(TakeJournal(), (Journal{"zone enter body", "body enter zone"}));
        }
        Object::Destroy(zone);
        Object::Destroy(bodyRef.Get());
        Step();
        journal.clear();
    }
}

// A pick-up deactivates itself when the hero touches it: the hero's handler runs first and
// the pick-up's object, already inactive, receives nothing; the hero gets its exit next frame.
TEST_F(TriggerTest, HandlerThatDeactivatesTheOtherObject) {
    GameObject* hero = Object("hero", Vec3(0.f, 0.f, 10.f), "Player");
    hero->AddComponent<CharacterMover>();
    TriggerProbe* heroProbe = Probe(hero);
    GameObject* pickUp = Object("pickup", Vec3(0.f, 0.5f, 0.f), "PickUp");
    pickUp->AddComponent<SphereCollider>(0.5f, true);
    Probe(pickUp);
    heroProbe->onEnter = [](Collider& other) {
        if (other.CompareTag("PickUp"))
            other.gameObject().SetActive(false);
    };
    Step();
    hero->transform().SetPosition(Vec3(0.f));
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"hero enter pickup"}));
    Step(2);
    EXPECT_EQ(TakeJournal(), (Journal{"hero exit pickup"}));
}

// A handler that disables its own collider in the middle of a frame's events: the pair's
// other side still learns of both the enter and the exit, and nothing reaches it twice.
TEST_F(TriggerTest, HandlerThatDisablesItsOwnColliderMidDispatch) {
    GameObject* a = KinematicSphere("a", Vec3(0.f), 1.f, "Untagged", true);
    TriggerProbe* probeA = Probe(a);
    GameObject* b = KinematicSphere("b", Vec3(0.5f, 0.f, 0.f), 1.f, "Untagged", true);
    Probe(b);
    probeA->onEnter = [a](Collider&) { a->GetComponent<SphereCollider>()->SetEnabled(false); };
    Step();
    // a was told first and left at once: b never gets an enter, and so no exit either.
    EXPECT_EQ(TakeJournal(), (Journal{"a enter b"}));
    Step(2);
    EXPECT_TRUE(TakeJournal().empty());
}

// A body among three zones (first in one pair, second in the two others) leaves in the middle
// of its enters, its slot is taken and given back before the next step, it returns, and leaves
// again between two steps: every zone hears exactly what it was told the body did.
TEST_F(TriggerTest, ABodyWithSeveralPairsLeavesMidDispatchAndBetweenSteps) {
    auto zoneAt = [&](const std::string& name, float x) {
        GameObject* zone = Object(name, Vec3(x, 0.f, 0.f));
        zone->AddComponent<SphereCollider>(1.f, true);
        return Probe(zone);
    };
    TriggerProbe* first = zoneAt("z1", -0.5f);
    GameObject* body = KinematicSphere("m", Vec3(0.f), 0.5f);
    Probe(body);
    zoneAt("z3", 0.5f);
    zoneAt("z4", 0.f);
    first->onEnter = [body](Collider&) { body->SetActive(false); };
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"z1 enter m"}));

    // Another collider takes the freed slot and leaves before any step: no one hears of it.
    GameObject* stranger = Object("n", Vec3(40.f, 0.f, 0.f));
    stranger->AddComponent<SphereCollider>(0.5f, true);
    stranger->GetComponent<SphereCollider>()->SetEnabled(false);
    Step(2);
    EXPECT_EQ(TakeJournal(), (Journal{"z1 exit m"}));

    first->onEnter = nullptr;
    body->SetActive(true);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"z1 enter m", "m enter z1", "m enter z3", "z3 enter m",
                                      "m enter z4", "z4 enter m"}));
    body->SetActive(false);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"z1 exit m", "z3 exit m", "z4 exit m"}));
}

TEST_F(TriggerTest, DestroyingTheWholeSceneIsSafe) {
    for (int i = 0; i < 20; ++i) {
        GameObject* zone = Object("zone", Vec3(static_cast<float>(i % 4), 0.f, 0.f));
        zone->AddComponent<SphereCollider>(1.f, true);
        Probe(zone);
        Probe(KinematicSphere("body", Vec3(static_cast<float>(i % 3), 0.f, 0.f), 1.f));
    }
    Step(2);
    EXPECT_FALSE(TakeJournal().empty());
    scene.reset();  // tears down objects, colliders and the world in one go
    for (const std::string& line : journal)
        EXPECT_NE(line.find(" exit "), std::string::npos);
}

TEST_F(TriggerTest, NothingIsReportedWhileTimeStandsStill) {
    GameObject* zone = Object("zone", Vec3(0.f));
    zone->AddComponent<SphereCollider>(1.f, true);
    Probe(zone);
    KinematicSphere("body", Vec3(0.5f, 0.f, 0.f), 0.5f);
    Clock::timeScale = 0.f;
    Step(3);
    EXPECT_TRUE(TakeJournal().empty());
    Clock::timeScale = 1.f;
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"zone enter body"}));
}

}  // namespace
}  // namespace physics_test
