#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/core/Object.h"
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
                const bool ta = a->isTrigger && !dynamic_cast<CharacterMover*>(a);
                const bool tb = b->isTrigger && !dynamic_cast<CharacterMover*>(b);
                if (!(ta || tb) || (!HasBody(a) && !HasBody(b)))
                    continue;
                if (ta && tb && (a->ignoreTriggers || b->ignoreTriggers))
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

    // Re-parents some small objects onto fighters (or their sensors) and back to the root,
    // toggles and destroys bodies. Small objects never get children, so no cycle can form.
    void ChangeOwners(std::vector<GameObject*>& objects, const std::vector<GameObject*>& fighters,
                      std::mt19937& rng) {
        std::uniform_int_distribution<int> pick(0, 99);
        for (GameObject*& go : objects) {
            if (!go || go->transform().childCount() > 0)
                continue;  // a fighter (or gone)
            const int roll = pick(rng);
            if (roll < 15) {
                GameObject* f = fighters[static_cast<size_t>(pick(rng)) % fighters.size()];
                Transform* parent = pick(rng) < 50 ? &f->transform() : f->transform().GetChild(0);
                go->transform().SetParent(parent);
            } else if (roll < 25) {
                go->transform().SetParent(nullptr);
            } else if (roll < 35) {
                if (auto* body = go->GetComponent<Rigidbody>())
                    body->SetEnabled(!body->enabled());
            } else if (roll < 38) {
                if (auto* body = go->GetComponent<Rigidbody>())
                    Object::Destroy(body);
            } else if (roll < 41) {
                go->AddComponent<Rigidbody>()->isKinematic = true;
            }
        }
        for (GameObject* f : fighters) {
            if (pick(rng) < 20) {
                auto* first = f->GetComponent<Rigidbody>();
                first->SetEnabled(!first->enabled());
            }
        }
    }

    // Changes what the colliders' shapes are made of between the steps (sizes, centres, kinds)
    // and moves the plain parent that carries some of them: the world keeps the shapes of still
    // static colliders, and must see every such change.
    static void ChangeShapes(const std::vector<GameObject*>& objects, GameObject* rack,
                             std::mt19937& rng) {
        std::uniform_int_distribution<int> pick(0, 99);
        std::uniform_real_distribution<float> size(0.2f, 3.f);
        rack->transform().SetPosition(rack->transform().position() + Vec3(0.7f, 0.f, -0.4f));
        rack->transform().SetLocalEulerAngles(rack->transform().localEulerAngles() +
                                              Vec3(0.f, 9.f, 0.f));
        for (GameObject* go : objects) {
            Collider* c = go ? go->GetComponent<Collider>() : nullptr;
            if (!c || dynamic_cast<CharacterMover*>(c))
                continue;
            const int roll = pick(rng);
            if (roll < 10) {
                if (auto* sphere = dynamic_cast<SphereCollider*>(c))
                    sphere->radius = size(rng);
                else if (auto* box = dynamic_cast<BoxCollider*>(c))
                    box->size.z = size(rng);
                else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c))
                    capsule->height = size(rng) * 2.f;
            } else if (roll < 15) {
                c->center = Vec3(size(rng), 0.f, -size(rng));
            } else if (roll < 20) {
                c->isTrigger = !c->isTrigger;
            } else if (roll < 23) {
                c->ignoreTriggers = !c->ignoreTriggers;
            }
        }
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

// A random scene: small colliders of every kind (some on kinematic bodies), a few wide static
// triggers, and optionally wide sensors on bodies (detection spheres of fighters), some of
// which ignore other triggers.
struct SceneMix {
    const char* name;
    unsigned seed;
    int smallOnes;
    int wideSensors;
    int ignoringShare;  // percent of the triggers that ignore triggers
    // Between the steps, colliders are re-parented onto fighters and back, bodies are
    // disabled, enabled and destroyed: the owner of every collider must follow.
    bool ownersChange = false;
    // Bodies with triggers wider than the broadphase takes in its columns.
    bool huge = false;
    // Bodies (and a static trigger) thousands of units away from the rest.
    bool far = false;
    // Bodies with solids wider than the columns, and solids on bodies beyond the extent of the
    // small triggers, inside a wide trigger of a body.
    bool hugeSolids = false;
    // Percent of the small colliders that are triggers.
    int triggerShare = 60;
    // Between the steps, the colliders change size, centre and kind, and some of them ride on a
    // plain parent that moves.
    bool shapesChange = false;
};

TEST_F(BroadphaseTest, SamePairsAsBruteForceOnRandomScenes) {
    const SceneMix mixes[] = {
        {"small colliders", 20240611, 400, 0, 0},
        {"wide sensors on bodies", 77, 300, 60, 50},
        {"every trigger ignores triggers", 5, 300, 40, 100},
        {"owners change between steps", 31337, 300, 30, 20, true},
        {"very wide bodies", 4242, 300, 20, 0, false, true},
        {"bodies far apart", 99, 300, 20, 0, false, true, true},
        {"very wide solids, solids past the small triggers", 2718, 300, 10, 0, false, true, false,
         true},
        {"only wide triggers on bodies", 1618, 300, 0, 0, false, true, false, true, 0},
        {"shapes change between steps", 1414, 300, 20, 20, false, false, false, false, 60, true},
    };
    for (const SceneMix& mix : mixes) {
        SCOPED_TRACE(mix.name);
        scene = std::make_unique<Scene>("physics");
        world = PhysicsWorld::Attach(*scene);
        std::mt19937 rng(mix.seed);
        std::uniform_real_distribution<float> coord(-20.f, 20.f);
        std::uniform_real_distribution<float> size(0.2f, 3.f);
        std::uniform_real_distribution<float> wide(6.f, 12.f);
        std::uniform_real_distribution<float> angle(0.f, 360.f);
        std::uniform_int_distribution<int> pick(0, 99);
        auto ignoring = [&](Collider* c) {
            if (c->isTrigger && pick(rng) < mix.ignoringShare)
                c->ignoreTriggers = true;
        };
        std::vector<GameObject*> objects;
        std::vector<GameObject*> fighters;
        for (int i = 0; i < mix.smallOnes; ++i) {
            GameObject* go = Object(std::string("o").append(std::to_string(i)),
                                    Vec3(coord(rng), coord(rng) * 0.25f, coord(rng)));
            go->transform().SetEulerAngles(Vec3(angle(rng), angle(rng), angle(rng)));
            int kind = pick(rng);
            bool trigger = pick(rng) < mix.triggerShare;
            if (kind < 10) {
                go->AddComponent<CharacterMover>()->radius = size(rng) * 0.5f;
            } else if (kind < 40) {
                ignoring(go->AddComponent<SphereCollider>(size(rng), trigger));
            } else if (kind < 70) {
                ignoring(
                    go->AddComponent<BoxCollider>(Vec3(size(rng), size(rng), size(rng)), trigger));
            } else {
                ignoring(
                    go->AddComponent<CapsuleCollider>(size(rng) * 0.5f, size(rng) * 2.f, trigger));
            }
            if (kind >= 10 && pick(rng) < 40) {
                auto* body = go->AddComponent<Rigidbody>();
                body->isKinematic = true;
            }
            objects.push_back(go);
        }
        // A few wide ones that cover more cells than the finest grid keeps per item.
        for (int i = 0; i < 3; ++i) {
            GameObject* go = Object("wide" + std::to_string(i), Vec3(coord(rng), 0.f, coord(rng)));
            ignoring(go->AddComponent<BoxCollider>(Vec3(60.f, 1.f, 4.f), true));
        }
        // Fighters: a kinematic body with a solid capsule and, on a child, a wide sensor.
        for (int i = 0; i < mix.wideSensors; ++i) {
            GameObject* go =
                Object("fighter" + std::to_string(i), Vec3(coord(rng), 0.f, coord(rng)));
            go->AddComponent<Rigidbody>()->isKinematic = true;
            go->AddComponent<CapsuleCollider>(0.4f, 2.f);
            GameObject* sensor = scene->CreateGameObject("sensor", &go->transform());
            ignoring(sensor->AddComponent<SphereCollider>(wide(rng), true));
            if (mix.ownersChange && i % 3 == 0)
                go->AddComponent<Rigidbody>()->isKinematic = true;  // a second body
            objects.push_back(go);
            fighters.push_back(go);
        }
        if (mix.huge) {
            for (int i = 0; i < 4; ++i) {
                GameObject* go = Object("huge" + std::to_string(i), Vec3(coord(rng), 0.f, 0.f));
                go->AddComponent<Rigidbody>()->isKinematic = true;
                go->AddComponent<BoxCollider>(Vec3(i % 2 ? 400.f : 3.f, 1.f, 300.f), true);
            }
        }
        if (mix.far) {
            for (int i = 0; i < 6; ++i) {
                GameObject* go = Object("far" + std::to_string(i),
                                        Vec3(i % 2 ? 30000.f : -30000.f, 0.f, 20000.f * i));
                go->AddComponent<Rigidbody>()->isKinematic = true;
                go->AddComponent<SphereCollider>(1.f, i < 3);
            }
            GameObject* farTrigger = Object("far-trigger", Vec3(30000.f, 0.f, 20000.f));
            farTrigger->AddComponent<SphereCollider>(2.f, true);
        }
        if (mix.hugeSolids) {
            for (int i = 0; i < 3; ++i) {
                GameObject* go =
                    Object("huge-solid" + std::to_string(i), Vec3(coord(rng), 0.f, coord(rng)));
                go->AddComponent<Rigidbody>()->isKinematic = true;
                go->AddComponent<BoxCollider>(Vec3(i == 0 ? 400.f : 2.f, 1.f, 300.f));
            }
            std::uniform_real_distribution<float> beyond(45.f, 60.f);
            for (int i = 0; i < 30; ++i) {
                GameObject* go = Object("beyond" + std::to_string(i),
                                        Vec3(i % 2 ? beyond(rng) : -beyond(rng), 0.f, coord(rng)));
                go->AddComponent<Rigidbody>()->isKinematic = true;
                go->AddComponent<SphereCollider>(1.f);
                objects.push_back(go);
            }
            for (float x : {-52.f, 52.f}) {
                GameObject* go = Object("side-sensor", Vec3(x, 0.f, 0.f));
                go->AddComponent<Rigidbody>()->isKinematic = true;
                go->AddComponent<BoxCollider>(Vec3(16.f, 2.f, 400.f), true);
            }
        }
        GameObject* rack = Object("rack", Vec3(1.f, 0.f, -2.f));
        if (mix.shapesChange) {
            for (size_t i = 0; i < objects.size(); i += 5)
                objects[i]->transform().SetParent(&rack->transform());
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
            if (mix.shapesChange)
                ChangeShapes(objects, rack, rng);
            if (mix.ownersChange) {
                ChangeOwners(objects, fighters, rng);
                Step();  // destroyed bodies go at the end of this frame
            }
        }
    }
}

}  // namespace
}  // namespace physics_test
