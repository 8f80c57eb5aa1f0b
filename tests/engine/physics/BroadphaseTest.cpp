#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class BroadphaseTest : public PhysicsTest {
protected:
    using PairSet = std::set<std::pair<Collider*, Collider*>>;

    static bool HasBody(const Collider* c) {
        return c->attachedRigidbody() != nullptr ||
               c->gameObject().GetComponentInParent<CharacterMover>() != nullptr;
    }

    // Every pair checked against every other, by the documented rule.
    PairSet BruteForce() const {
        std::vector<Collider*> all = scene->FindObjectsOfType<Collider>();
        PairSet out;
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                Collider* a = all[i];
                Collider* b = all[j];
                bool trigger = (a->isTrigger && !dynamic_cast<CharacterMover*>(a)) ||
                               (b->isTrigger && !dynamic_cast<CharacterMover*>(b));
                if (!trigger || (!HasBody(a) && !HasBody(b)))
                    continue;
                if (&a->gameObject() == &b->gameObject())
                    continue;
                if (!a->WorldShape().Overlaps(b->WorldShape()))
                    continue;
                if (b->Serial() < a->Serial())
                    std::swap(a, b);
                out.emplace(a, b);
            }
        }
        return out;
    }

    PairSet FromWorld() const {
        std::vector<std::pair<Collider*, Collider*>> pairs;
        world->TriggerPairs(pairs);
        EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
            return std::pair(x.first->Serial(), x.second->Serial()) <
                   std::pair(y.first->Serial(), y.second->Serial());
        }));
        return PairSet(pairs.begin(), pairs.end());
    }
};

TEST_F(BroadphaseTest, SamePairsAsBruteForceOnARandomScene) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> coord(-20.f, 20.f);
    std::uniform_real_distribution<float> size(0.2f, 3.f);
    std::uniform_real_distribution<float> angle(0.f, 360.f);
    std::uniform_int_distribution<int> pick(0, 99);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 400; ++i) {
        GameObject* go =
            Object("o" + std::to_string(i), Vec3(coord(rng), coord(rng) * 0.25f, coord(rng)));
        go->transform().SetEulerAngles(Vec3(angle(rng), angle(rng), angle(rng)));
        int kind = pick(rng);
        bool trigger = pick(rng) < 60;
        if (kind < 10) {
            go->AddComponent<CharacterMover>()->radius = size(rng) * 0.5f;
        } else if (kind < 40) {
            go->AddComponent<SphereCollider>(size(rng), trigger);
        } else if (kind < 70) {
            go->AddComponent<BoxCollider>(Vec3(size(rng), size(rng), size(rng)), trigger);
        } else {
            go->AddComponent<CapsuleCollider>(size(rng) * 0.5f, size(rng) * 2.f, trigger);
        }
        if (kind >= 10 && pick(rng) < 40) {
            auto* body = go->AddComponent<Rigidbody>();
            body->isKinematic = true;
        }
        objects.push_back(go);
    }
    // A few wide ones that cover more cells than the grid keeps per item.
    for (int i = 0; i < 3; ++i) {
        GameObject* go = Object("wide" + std::to_string(i), Vec3(coord(rng), 0.f, coord(rng)));
        go->AddComponent<BoxCollider>(Vec3(60.f, 1.f, 4.f), true);
    }
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        Step();
        PairSet expected = BruteForce();
        EXPECT_GT(expected.size(), 50u);
        EXPECT_EQ(FromWorld(), expected);
        for (GameObject* go : objects) {
            if (pick(rng) < 50) {
                go->transform().SetPosition(go->transform().position() +
                                            Vec3(coord(rng), 0.f, coord(rng)) * 0.1f);
            }
        }
    }
}

}  // namespace
}  // namespace physics_test
