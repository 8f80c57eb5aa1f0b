#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A sensor of radius 2 at the origin (its sphere out of the physics), heard by a probe on its
// object; bodies of radius 0.5 touch it once nearer than 2.5.
class SensorPassTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        eye = Object("eye", Vec3(0.f));
        sphere = eye->AddComponent<SphereCollider>(2.f, true);
        sphere->SetEnabled(false);
        probe = Probe(eye);
        world->Sensors().AddSensor(*probe, *sphere);
    }
    Collider* Watched(const std::string& name, Vec3 at) {
        auto* body = KinematicSphere(name, at, 0.5f)->GetComponent<SphereCollider>();
        world->Sensors().Watch(*body);
        return body;
    }
    static void Place(Collider* c, float x) { c->transform().SetPosition(Vec3(x, 0.f, 0.f)); }

    GameObject* eye = nullptr;
    SphereCollider* sphere = nullptr;
    TriggerProbe* probe = nullptr;
};

TEST_F(SensorPassTest, ArrivalsComeOnceInJoiningOrderAndAgainAfterLeaving) {
    Collider* first = Watched("first", Vec3(10.f, 0.f, 0.f));
    Collider* second = Watched("second", Vec3(-10.f, 0.f, 0.f));
    Step();
    EXPECT_TRUE(TakeJournal().empty());

    Place(second, -2.f);
    Place(first, 2.4f);
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"eye enter first", "eye enter second"}))
        << "in the order they joined the world, whatever their places";
    Step(3);
    EXPECT_TRUE(TakeJournal().empty()) << "touching on: nothing more";

    Place(first, 2.6f);
    Step();
    Place(first, 1.f);
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"eye enter first"}));

    // Out of the world and back counts as leaving and arriving.
    second->SetEnabled(false);
    Step();
    second->SetEnabled(true);
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"eye enter second"}));

    // A sensor added again starts with nothing touching it.
    world->Sensors().RemoveSensor(*probe);
    Step();
    world->Sensors().AddSensor(*probe, *sphere);
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"eye enter first", "eye enter second"}));
}

TEST_F(SensorPassTest, OnlyWatchedSolidsOfOtherObjectsCount) {
    KinematicSphere("unwatched", Vec3(1.f, 0.f, 0.f), 0.5f);
    world->Sensors().Watch(*eye->AddComponent<SphereCollider>(0.5f));
    auto* trigger = KinematicSphere("trigger", Vec3(-1.f, 0.f, 0.f), 0.5f, "Untagged", true);
    world->Sensors().Watch(*trigger->GetComponent<SphereCollider>());
    Collider* unwatched = Watched("unwatched later", Vec3(0.f, 1.f, 0.f));
    world->Sensors().Unwatch(*unwatched);
    Watched("watched", Vec3(0.f, -1.f, 0.f));
    Step(2);
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"eye enter watched"}));

    // A watched collider destroyed is forgotten; one made in its place is new.
    Object::Destroy(scene->Find("watched"));
    Step();
    Watched("watched again", Vec3(0.f, -1.f, 0.f));
    Step();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"eye enter watched again"}));
}

}  // namespace
}  // namespace physics_test
