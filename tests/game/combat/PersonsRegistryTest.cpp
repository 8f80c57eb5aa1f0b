#include <gtest/gtest.h>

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

}  // namespace
