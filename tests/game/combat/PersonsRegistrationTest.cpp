#include <gtest/gtest.h>

#include "engine/physics/SphereCollider.h"
#include "game/combat/HeroStatsDummy.h"
#include "game/combat/TrainingDummy.h"
#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// A destroyed person leaves Persons: a collider made later at the same address must not lead
// to the freed owner (a detector touching it would read freed memory).
class PersonsRegistrationTest : public CombatTest {};

TEST_F(PersonsRegistrationTest, DestroyedBotsAndDummiesLeaveTheRegistry) {
    Bot* bot = MakeFighter<Bot>("Soldier", TeamType::Enemy, Vec3(0.f));
    bot->InitPerson();
    GameObject* dummyObject = scene->CreateGameObject("Dummy");
    auto* dummy = dummyObject->AddComponent<TrainingDummy>();
    dummy->heroStats = dummyObject->AddComponent<HeroStatsDummy>();
    dummy->mainCollider = dummyObject->AddComponent<engine::SphereCollider>(0.5f);
    dummy->InitPerson();
    Bot* other = MakeFighter<Bot>("Other", TeamType::Union, Vec3(5.f, 0.f, 0.f));
    other->InitPerson();
    const engine::Collider* botCollider = bot->mainCollider;
    const engine::Collider* dummyCollider = dummy->mainCollider;
    ASSERT_EQ(persons->Get(botCollider), bot);
    ASSERT_EQ(persons->Get(dummyCollider), dummy);

    scene->Destroy(&bot->gameObject());
    scene->Destroy(dummyObject);
    Step();
    EXPECT_EQ(persons->Get(botCollider), nullptr);
    EXPECT_EQ(persons->Get(dummyCollider), nullptr);
    EXPECT_EQ(persons->Get(other->mainCollider), other) << "the others stay";
    EXPECT_EQ(persons->Count(), 1);
}

}  // namespace
}  // namespace combat_test
