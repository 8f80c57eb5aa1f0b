#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/IPerson.h"
#include "game/combat/Persons.h"

namespace {

class Someone : public engine::Component, public IPerson {
public:
    ::HeroStats* HeroStats() const override { return nullptr; }
    TeamType Team() const override { return TeamType::Enemy; }
    engine::Transform* Transform() const override { return &transform(); }
    void InitPerson() override {}
};

// A collider made where a destroyed one was has the same address: the registry must neither
// hand out the destroyed owner nor keep it against the new one.
TEST(PersonsRegistryTest, ADestroyedOwnerIsNeverHandedOutAndItsKeyIsTakenOver) {
    engine::Statics::ResetAll();
    engine::Scene scene("persons");
    auto* persons = scene.CreateGameObject("Persons")->AddComponent<Persons>();
    const engine::Collider* key =
        scene.CreateGameObject("Body")->AddComponent<engine::SphereCollider>();
    auto* first = scene.CreateGameObject("First")->AddComponent<Someone>();
    auto* second = scene.CreateGameObject("Second")->AddComponent<Someone>();
    auto* third = scene.CreateGameObject("Third")->AddComponent<Someone>();

    persons->Add(first, key);
    engine::Object::Destroy(&first->gameObject());
    scene.Step(1.f / 60.f);
    EXPECT_EQ(persons->Get(key), nullptr);

    persons->Add(second, key);
    EXPECT_EQ(persons->Get(key), second);
    persons->Add(third, key);  // a living first owner stays
    EXPECT_EQ(persons->Get(key), second);
    EXPECT_EQ(persons->Count(), 1);
    engine::Statics::ResetAll();
}

// An owner or a collider that ends is handed out no more, and only it.
TEST(PersonsRegistryTest, AnOwnerOrColliderThatEndedIsGoneAndOnlyIt) {
    engine::Statics::ResetAll();
    engine::Scene scene("persons");
    auto* persons = scene.CreateGameObject("Persons")->AddComponent<Persons>();
    auto* a = scene.CreateGameObject("A")->AddComponent<Someone>();
    auto* b = scene.CreateGameObject("B")->AddComponent<Someone>();
    auto* c = scene.CreateGameObject("C")->AddComponent<Someone>();
    auto* colliderA = a->gameObject().AddComponent<engine::SphereCollider>();
    auto* colliderB = b->gameObject().AddComponent<engine::SphereCollider>();
    auto* colliderC = scene.CreateGameObject("C body")->AddComponent<engine::SphereCollider>();
    persons->Add(a, colliderA);
    persons->Add(b, colliderB);
    persons->Add(c, colliderC);
    auto owners = [&] {
        return std::vector<IPerson*>{persons->Get(colliderA), persons->Get(colliderB),
                                     persons->Get(colliderC)};
    };
    EXPECT_EQ(owners(), (std::vector<IPerson*>{a, b, c}));
    engine::Object::Destroy(&a->gameObject());
    scene.Step(1.f / 60.f);
    EXPECT_EQ(owners(), (std::vector<IPerson*>{nullptr, b, c}));
    // The owner stays, its collider ends (the key is read, never followed).
    engine::Object::Destroy(colliderC);
    scene.Step(1.f / 60.f);
    EXPECT_EQ(owners(), (std::vector<IPerson*>{nullptr, b, nullptr}));
    engine::Statics::ResetAll();
}

}  // namespace
