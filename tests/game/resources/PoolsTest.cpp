/*
 * Checks how the token, pick-up, body and empty-object pools stock themselves, hand out free
 * entries, grow and take entries back. The shared pattern is that a request gives the first free
 * entry of the wanted type, and a new one is added only when every such entry is busy. The pools
 * differ in how an entry becomes busy: tokens by a move request, bodies by Config, empty objects
 * by an explicit SetBusy. Growth is therefore tested by keeping entries busy without stepping the
 * scene.
 */
#include "game/resources/EmptyObjectsPool.h"
#include "tests/game/resources/ResourcesFixture.h"

namespace resources_test {
namespace {

class PoolsTest : public ResourcesTest {
protected:
    // Counts busy and parked tokens alike, so the result changes only when the pool grows.
    // BusyTokens covers those in flight.
    int Tokens(ResourceType type) const {
        int n = 0;
        for (ResourceMover* m : tokenPool->ResourceMovers())
            n += m->ResourceType == type ? 1 : 0;
        return n;
    }
    // Sends one token to the hero with no callback and no shrinking. Nothing moves until the scene
    // is stepped.
    void Fly(ResourceType type) {
        ResourcePoolController::PlayResourceMoveAction.Invoke(
            Vec3(0.f, 0.5f, 0.f), &hero->transform(), type, nullptr, false);
    }
};

TEST_F(PoolsTest, InitialStockIsMadeUpFrontAndParked) {
    EXPECT_EQ(Tokens(ResourceType::Money), 20);
    EXPECT_EQ(Tokens(ResourceType::DNA), 20);
    EXPECT_EQ(tokenPool->ResourceMovers().front()->ResourceType, ResourceType::Money);
    for (ResourceMover* m : tokenPool->ResourceMovers()) {
        EXPECT_FALSE(m->IsBusy);
        EXPECT_FALSE(m->gameObject().activeSelf());
        EXPECT_EQ(m->transform().parent(), &tokenPool->transform());
    }
    // The 20 pick-ups are the total for both types, unlike the tokens, which number 20 of each.
    EXPECT_EQ(pickUpPool->PickUps().size(), 20u);
    for (PickUpResource* p : pickUpPool->PickUps())
        EXPECT_FALSE(p->IsBusy());
    EXPECT_EQ(bodyPool->Bodies().size(), 10u);
    EXPECT_EQ(bodyPool->Bodies().front()->ResourceType, ResourceType::Money);
    EXPECT_EQ(bodyPool->Bodies().back()->ResourceType, ResourceType::DNA);
}

TEST_F(PoolsTest, TokenPoolGrowsByOneWhenAllOfATypeFlyAndNeverShrinks) {
    PlaceHero(Vec3(8.f, 0.f, 0.f));
    Step();
    // No step runs between requests, so no token can arrive and become free. These calls use up
    // the 20 in stock and the next one has to add a token.
    for (int i = 0; i < 20; ++i)
        Fly(ResourceType::DNA);
    EXPECT_EQ(BusyTokens(ResourceType::DNA), 20);
    EXPECT_EQ(Tokens(ResourceType::DNA), 20);
    Fly(ResourceType::DNA);
    EXPECT_EQ(Tokens(ResourceType::DNA), 21);
    EXPECT_EQ(BusyTokens(ResourceType::DNA), 21);
    EXPECT_EQ(Tokens(ResourceType::Money), 20) << "a DNA request never takes a Money token";

    // Long enough for all 21 tokens to reach the hero and be parked again.
    StepSeconds(5.f);
    EXPECT_EQ(BusyTokens(ResourceType::DNA), 0);
    EXPECT_EQ(Tokens(ResourceType::DNA), 21);
    for (int i = 0; i < 21; ++i)
        Fly(ResourceType::DNA);
    EXPECT_EQ(Tokens(ResourceType::DNA), 21) << "parked tokens are reused first";
}

TEST_F(PoolsTest, MoneyRequestNeverReturnsADnaToken) {
    // With every Money token busy and all 20 DNA tokens parked, a lookup that ignored the type
    // would return a DNA one instead of growing the pool.
    for (int i = 0; i < 20; ++i)
        Fly(ResourceType::Money);
    ResourceMover* next = tokenPool->GetFreeResource(ResourceType::Money);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->ResourceType, ResourceType::Money);
    EXPECT_EQ(Tokens(ResourceType::Money), 21);
    EXPECT_EQ(BusyTokens(ResourceType::DNA), 0);
}

TEST_F(PoolsTest, BodiesAreTakenFirstFreeAndComeBackToThePool) {
    GameObject* slot = scene->CreateGameObject("Slot");
    slot->transform().SetPosition(Vec3(3.f, 1.f, 2.f));
    ResourceBody* first = bodyPool->GetFreeBody(ResourceType::DNA);
    ASSERT_NE(first, nullptr);
    // The ten bodies are five Money ones at 0 to 4 followed by five DNA ones at 5 to 9.
    EXPECT_EQ(first, bodyPool->Bodies()[5]) << "the first DNA body in list order";
    // Config places the body in the world, parents it to the slot and activates it. From then on
    // the pool passes over it.
    first->Config(slot->transform().position(), Vec3(0.f, 90.f, 0.f), &slot->transform());
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), &slot->transform());
    EXPECT_NEAR(glm::length(first->transform().position() - Vec3(3.f, 1.f, 2.f)), 0.f, 1e-4f);
    EXPECT_NE(bodyPool->GetFreeBody(ResourceType::DNA), first);

    // Reserve releases the body: it is free, inactive and back under the pool, so it is once more
    // the first free DNA body.
    first->Reserve();
    EXPECT_FALSE(first->IsBusy);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(first->transform().parent(), &bodyPool->transform());
    EXPECT_EQ(bodyPool->GetFreeBody(ResourceType::DNA), first);

    // Five requests use up the five Money bodies without growth, and the sixth below brings the
    // list from 10 to 11.
    for (int i = 0; i < 5; ++i) {
        bodyPool->GetFreeBody(ResourceType::Money)->Config(Vec3(0.f), Vec3(0.f), nullptr);
    }
    EXPECT_EQ(bodyPool->Bodies().size(), 10u);
    bodyPool->GetFreeBody(ResourceType::Money);
    EXPECT_EQ(bodyPool->Bodies().size(), 11u);
}

TEST_F(PoolsTest, EmptyObjectsAreActiveExactlyWhileBusy) {
    // The batch holds back the pool's start-up until EndBatch, so that poolSize is already 2 when
    // the stock is made.
    scene->BeginBatch();
    auto* pool = scene->CreateGameObject("Empties")->AddComponent<EmptyObjectsPool>();
    pool->poolSize = 2;
    scene->EndBatch();
    ASSERT_EQ(pool->Objects().size(), 2u);
    EXPECT_EQ(pool->Objects()[0]->Object->gameObject().name, "empty-temp");
    EXPECT_EQ(pool->Objects()[0]->Object->parent(), &pool->transform());

    EmptyObject* a = pool->GetFreeEmptyObject();
    EXPECT_EQ(pool->GetFreeEmptyObject(), a) << "taking does not mark it";
    // The caller has to mark the object before asking again, or the next request returns the same
    // one.
    a->SetBusy(true);
    EXPECT_TRUE(a->Object->gameObject().activeSelf());
    EmptyObject* b = pool->GetFreeEmptyObject();
    b->SetBusy(true);
    // Both stocked objects are busy by now, so this request adds a third, which stays inactive
    // until it is marked.
    EmptyObject* c = pool->GetFreeEmptyObject();
    EXPECT_EQ(pool->Objects().size(), 3u);
    EXPECT_FALSE(c->Object->gameObject().activeSelf());
    a->SetBusy(false);
    EXPECT_FALSE(a->Object->gameObject().activeSelf());
    EXPECT_EQ(pool->GetFreeEmptyObject(), a);
    // InitPool adds another poolSize objects to those present and replaces none: 3 + 2 = 5.
    pool->InitPool();
    EXPECT_EQ(pool->Objects().size(), 5u);
}

TEST_F(PoolsTest, RequestsWhileThePoolIsDisabledAreDropped) {
    // Disabling the pool removes its listener from the static action, so a request made now
    // reaches nobody. Enabling it subscribes to all three move actions again.
    tokenPool->SetEnabled(false);
    EXPECT_FALSE(ResourcePoolController::PlayResourceMoveAction.HasListeners());
    tokenPool->SetEnabled(true);
    EXPECT_TRUE(ResourcePoolController::PlayResourceMoveAction.HasListeners());
    EXPECT_TRUE(ResourcePoolController::PlayResourceMoveWithJumpAction.HasListeners());
    EXPECT_TRUE(ResourcePoolController::PlayResourceMoveDirectionAction.HasListeners());
}

}  // namespace
}  // namespace resources_test
