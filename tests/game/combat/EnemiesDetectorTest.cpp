#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"

#include "tests/game/combat/CombatFixture.h"

namespace combat_test {
namespace {

// A union fighter at the origin whose detector has radius 4; enemies have body radius 0.5, so
// they touch the sphere once their centre is nearer than 4.5 and leave beyond 6.
class EnemiesDetectorTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        owner = MakeFighter<Bot>("Owner", TeamType::Union, Vec3(0.f), 4.f);
        owner->InitPerson();
        detector = owner->EnemiesDetector;
    }
    Bot* Enemy(const std::string& name, Vec3 at) {
        Bot* enemy = MakeFighter<Bot>(name, TeamType::Enemy, at, 0.1f);
        enemy->InitPerson();
        return enemy;
    }
    int Collected(const Bot* who) const {
        int n = 0;
        for (IPerson* p : detector->DetectedPersons())
            n += p == who ? 1 : 0;
        return n;
    }

    Bot* owner = nullptr;
    EnemiesDetector* detector = nullptr;
};

TEST_F(EnemiesDetectorTest, EntersAtTheRadiusAndLeavesOnlyBeyondOneAndAHalfRadii) {
    Bot* enemy = Enemy("Enemy", Vec3(8.f, 0.f, 0.f));
    Step(2);
    EXPECT_EQ(Collected(enemy), 0);
    EXPECT_FALSE(detector->Avialable());

    struct Move {
        float x;
        int collected;
        const char* why;
    } moves[] = {
        {4.4f, 1, "touches the sphere"},
        {5.9f, 1, "outside the sphere, inside 1.5 x radius: stays"},
        {6.0f, 1, "exactly at 1.5 x radius: stays"},
        {4.3f, 1, "back in: not duplicated"},
        {6.2f, 0, "beyond 1.5 x radius: dropped"},
        {5.0f, 0, "inside 1.5 x radius but not touching: not re-added"},
        {4.0f, 1, "touching again: collected again"},
    };
    for (const Move& m : moves) {
        enemy->transform().SetPosition(Vec3(m.x, 0.f, 0.f));
        Step(2);
        EXPECT_EQ(Collected(enemy), m.collected) << m.why;
    }
    EXPECT_TRUE(detector->Avialable());
}

TEST_F(EnemiesDetectorTest, TheDeadStopCountingAtOnceAndLeaveNextFrame) {
    Bot* enemy = Enemy("Enemy", Vec3(2.f, 0.f, 0.f));
    Step(2);
    ASSERT_TRUE(detector->Avialable());
    enemy->HeroStats()->Damage(owner->HeroStats(), 1000);
    EXPECT_FALSE(detector->Avialable());
    EXPECT_EQ(Collected(enemy), 1);
    Step();
    EXPECT_EQ(Collected(enemy), 0);
}

// Runs its action in the Update of a frame, before the routines (and so the sweep) of that frame.
class InFrame : public engine::Component {
public:
    std::function<void()> action;
    void Update() override {
        if (action)
            action();
        action = nullptr;
    }
};

// A death after the frame's first query (its snapshot of the persons) still drops the entry in
// that frame's sweep, though nobody moved.
TEST_F(EnemiesDetectorTest, ADeathAfterTheFramesFirstLookLeavesInThatFramesSweep) {
    Bot* enemy = Enemy("Enemy", Vec3(2.f, 0.f, 0.f));
    Step(3);
    auto* inFrame = scene->CreateGameObject("InFrame")->AddComponent<InFrame>();
    inFrame->action = [&] {
        ASSERT_TRUE(detector->Avialable());  // the frame's query
        enemy->HeroStats()->Damage(owner->HeroStats(), 1000);
    };
    Step();
    EXPECT_EQ(inFrame->action, nullptr);
    EXPECT_EQ(Collected(enemy), 0);
}

// Small moves of the person, of the sphere alone (its owner, a registered person too, stays) or
// of both add up: the entry goes in the first frame it is beyond 1.5 x the radius, and another
// entry held all along stays.
TEST_F(EnemiesDetectorTest, SmallStepsAddUpToLeavingInTheFirstFrameBeyond) {
    struct Case {
        const char* name;
        float personStep;
        float sphereStep;
    } cases[] = {
        {"the person creeps away", 0.01f, 0.f},
        {"the sphere creeps away", 0.f, 0.01f},
        {"both creep apart", 0.006f, 0.004f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detector->transform().SetLocalPosition(Vec3(0.f));
        Bot* anchor = Enemy("Anchor", Vec3(1.f, 0.f, 0.f));
        Bot* mover = Enemy("Mover", Vec3(9.f, 0.f, 0.f));
        Step(3);
        ASSERT_EQ(Collected(anchor), 1);
        mover->transform().SetPosition(Vec3(4.2f, 0.f, 0.f));
        Step(3);
        ASSERT_EQ(Collected(mover), 1);
        int frame = 0;
        for (; frame < 400 && Collected(mover) == 1; ++frame) {
            mover->transform().SetPosition(Pos(mover) + Vec3(c.personStep, 0.f, 0.f));
            detector->transform().SetLocalPosition(detector->transform().localPosition() -
                                                   (Vec3(c.sphereStep, 0.f, 0.f)));
            Step();
            const float apart = glm::distance(detector->transform().position(), Pos(mover));
            EXPECT_EQ(Collected(mover), apart <= 6.f ? 1 : 0) << "frame " << frame << ", " << apart;
        }
        EXPECT_LT(frame, 400) << "never dropped";
        EXPECT_EQ(Collected(anchor), 1);
        engine::Object::Destroy(&anchor->gameObject());
        engine::Object::Destroy(&mover->gameObject());
        Step(2);
    }
}

TEST_F(EnemiesDetectorTest, NearestOfTheOtherTeamFirstCollectedWinsTiesAndStaleWhenNoneLeft) {
    Bot* first = Enemy("First", Vec3(3.f, 0.f, 0.f));
    Step(2);
    Bot* second = Enemy("Second", Vec3(-3.f, 0.f, 0.f));
    Bot* friendBot = MakeFighter<Bot>("Friend", TeamType::Union, Vec3(0.f, 0.f, 1.f), 0.1f);
    friendBot->InitPerson();
    Step(2);
    ASSERT_EQ(Collected(second), 1);
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), first) << "equal distance: the first";
    EXPECT_EQ(detector->GetNearPerson(Vec3(-1.f, 0.f, 0.f)), second);
    EXPECT_NEAR(detector->NearDistance(), 2.f, 1e-4f);

    // Both enemies walk away; only the friend (own team) stays collected.
    first->transform().SetPosition(Vec3(30.f, 0.f, 0.f));
    second->transform().SetPosition(Vec3(-30.f, 0.f, 0.f));
    Step(2);
    EXPECT_EQ(detector->DetectedPersons().size(), 2u) << "the owner and the friend";
    EXPECT_FALSE(detector->Avialable());
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), second) << "the previous result";
}

// The searches keep the entries of the other team between frames: a held person who changes
// sides, and a person collected after the last search, count at the next one.
TEST_F(EnemiesDetectorTest, SearchesSeeSideChangesAndNewArrivals) {
    Bot* turncoat = MakeFighter<Bot>("Turncoat", TeamType::Union, Vec3(3.f, 0.f, 0.f), 0.1f);
    turncoat->InitPerson();
    Bot* newcomer = Enemy("Newcomer", Vec3(-9.f, 0.f, 0.f));
    Step(2);
    ASSERT_EQ(Collected(turncoat), 1);
    EXPECT_FALSE(detector->Avialable());
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), nullptr);

    turncoat->team = TeamType::Enemy;
    Step();
    EXPECT_TRUE(detector->Avialable());
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), turncoat);

    newcomer->transform().SetPosition(Vec3(-2.f, 0.f, 0.f));
    Step();
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), newcomer);

    turncoat->team = TeamType::Union;
    newcomer->team = TeamType::Union;
    Step();
    EXPECT_FALSE(detector->Avialable());
    EXPECT_EQ(detector->GetNearPerson(Vec3(-1.f, 0.f, 0.f)), newcomer) << "the previous result";
    EXPECT_FLOAT_EQ(detector->NearDistance(), std::numeric_limits<float>::max());
}

TEST_F(EnemiesDetectorTest, ADestroyedPersonIsDroppedAndNeverHandedOut) {
    Bot* enemy = Enemy("Enemy", Vec3(2.f, 0.f, 0.f));
    Step(2);
    ASSERT_EQ(detector->GetNearPerson(Vec3(0.f)), enemy);
    engine::Object::Destroy(&enemy->gameObject());
    Step(2);
    EXPECT_FALSE(detector->Avialable());
    EXPECT_EQ(detector->GetNearPerson(Vec3(0.f)), nullptr);
}

TEST_F(EnemiesDetectorTest, SweepStartsOnceAndResumesAfterTheObjectReturns) {
    Bot* enemy = Enemy("Enemy", Vec3(2.f, 0.f, 0.f));
    Step(2);
    detector->Init(owner);  // a second Init only sets the owner
    detector->gameObject().SetActive(false);
    detector->gameObject().SetActive(true);
    enemy->transform().SetPosition(Vec3(20.f, 0.f, 0.f));
    Step(2);
    EXPECT_EQ(Collected(enemy), 0);
}

// Moves of the body, of the sphere or of both in small steps add up: the body is collected in
// the first frame it touches.
TEST_F(EnemiesDetectorTest, SmallStepsTowardsEachOtherAddUpToCollectingInTheFirstFrameOfTouch) {
    struct Case {
        const char* name;
        float personStep;
        float sphereStep;
    } cases[] = {
        {"the person creeps in", 0.01f, 0.f},
        {"the sphere creeps in", 0.f, 0.01f},
        {"both creep together", 0.006f, 0.004f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detector->transform().SetLocalPosition(Vec3(0.f));
        // Near the sphere (it touches below 4.5).
        Bot* mover = Enemy("Mover", Vec3(6.3f, 0.f, 0.f));
        Step(3);
        ASSERT_EQ(Collected(mover), 0);
        bool touched = false;
        int frame = 0;
        for (; frame < 400 && !touched; ++frame) {
            mover->transform().SetPosition(Pos(mover) - Vec3(c.personStep, 0.f, 0.f));
            detector->transform().SetLocalPosition(detector->transform().localPosition() +
                                                   (Vec3(c.sphereStep, 0.f, 0.f)));
            Step();
            touched =
                mover->mainCollider->WorldShape().Overlaps(detector->sphereCollider->WorldShape());
            EXPECT_EQ(Collected(mover), touched ? 1 : 0) << "frame " << frame;
        }
        EXPECT_TRUE(touched);
        EXPECT_GT(frame, 100) << "touched too early to depend on the steps adding up";
        engine::Object::Destroy(&mover->gameObject());
        Step(2);
    }
}

// Whatever the crowd does, the detector collects exactly what looking at every body in every
// frame collects: the arrivals (touching now, not at the last query) in the order
// their colliders joined the world, without duplicates; the dead, the destroyed and those beyond
// 1.5 x the radius dropped. A small sphere drops persons who still touch it (1.5 x its radius is
// less than its radius plus a body's), and they come back only by touching it anew.
TEST_F(EnemiesDetectorTest, CollectsWhatLookingAtEveryBodyInEveryFrameCollects) {
    for (const float radius : {4.f, 0.8f}) {
        SCOPED_TRACE(radius);
        std::mt19937 rng(11);
        auto uniform = [&rng](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        auto chance = [&](float p) { return uniform(0.f, 1.f) < p; };
        // The crowd fills a box around the watcher, a little wider than the leave distance; a
        // third of it runs straight across at the fastest walk, the rest wanders.
        const Vec3 centre(40.f * radius, 0.f, 0.f);
        const float extent = 2.2f * radius;
        const float stride = 0.04f * radius;
        auto anywhere = [&] {
            return centre + Vec3(uniform(-extent, extent), uniform(-0.3f, 0.3f) * radius,
                                 uniform(-extent, extent));
        };
        Bot* watcher = MakeFighter<Bot>("Watcher", TeamType::Union, centre, radius);
        watcher->InitPerson();
        EnemiesDetector* eyes = watcher->EnemiesDetector;
        struct Other {
            Bot* bot;
            Vec3 velocity;
            bool destroyed;
        };
        std::vector<Other> others;
        auto spawn = [&] {
            Bot* bot = MakeFighter<Bot>("Other", chance(0.5f) ? TeamType::Enemy : TeamType::Union,
                                        anywhere(), 0.1f);
            bot->InitPerson();
            const float angle = uniform(0.f, 6.283f);
            const Vec3 run = others.size() % 3 == 0
                                 ? Vec3(std::cos(angle), 0.f, std::sin(angle)) * stride
                                 : Vec3(0.f);
            others.push_back({bot, run, false});
        };
        for (int i = 0; i < 30; ++i)
            spawn();
        Step();

        // The reference: a query of every body, in every frame.
        std::vector<IPerson*> expected;
        std::vector<std::pair<uint32_t, const engine::Collider*>> before;  // (serial, collider)
        std::vector<Bot*> gone;  // destroyed at the end of the last frame: dropped by this sweep
        auto query = [&] {
            std::vector<std::pair<uint32_t, const engine::Collider*>> now;
            const engine::Shape sphere = eyes->sphereCollider->WorldShape();
            auto consider = [&](Bot* bot) {
                const engine::Collider* body = bot->mainCollider;
                if (body->InWorld() && body->WorldShape().Overlaps(sphere))
                    now.emplace_back(body->Serial(), body);
            };
            consider(owner);
            consider(watcher);
            for (const Other& o : others) {
                if (!o.destroyed)
                    consider(o.bot);
            }
            std::sort(now.begin(), now.end());
            for (const auto& touch : now) {
                if (std::find(before.begin(), before.end(), touch) != before.end())
                    continue;
                IPerson* person = persons->Get(touch.second);
                if (std::find(expected.begin(), expected.end(), person) == expected.end())
                    expected.push_back(person);
            }
            before = now;
        };
        auto sweep = [&] {
            const Vec3 here = eyes->transform().position();
            const float leave = eyes->LeaveDistance();
            std::erase_if(expected, [&](IPerson* p) {
                if (std::find(gone.begin(), gone.end(), p) != gone.end())
                    return true;
                return p->HeroStats()->IsDead ||
                       glm::distance(here, p->Transform()->position()) > leave;
            });
        };

        int collected = 0, dropped = 0;
        for (int frame = 0; frame < 900; ++frame) {
            // Walking, running, a jump now and then; dying, coming back, leaving, arriving.
            for (Other& o : others) {
                if (o.destroyed)
                    continue;
                engine::Transform& t = o.bot->transform();
                if (chance(0.002f)) {
                    t.SetPosition(anywhere());
                } else {
                    const Vec3 walk = o.velocity != Vec3(0.f) ? o.velocity
                                                              : Vec3(uniform(-stride, stride), 0.f,
                                                                     uniform(-stride, stride));
                    Vec3 next = t.position() + walk;
                    if (std::abs(next.x - centre.x) > extent ||
                        std::abs(next.z - centre.z) > extent) {
                        o.velocity = -o.velocity;
                        next = t.position();
                    }
                    t.SetPosition(next);
                }
                if (o.bot->HeroStats()->IsDead) {
                    if (chance(0.02f))
                        o.bot->InitPerson();  // back on its feet, its body back in the world
                } else if (chance(0.002f)) {
                    o.bot->HeroStats()->Damage(nullptr, 1000);
                }
            }
            if (chance(0.2f)) {
                engine::Transform& t = watcher->transform();
                t.SetPosition(t.position() +
                              Vec3(uniform(-stride, stride), 0.f, uniform(-stride, stride)));
            }
            // Destroyed now, its object lasts until the end of this frame.
            std::vector<Bot*> destroying;
            if (chance(0.01f)) {
                Other& o = others[static_cast<size_t>(uniform(0.f, 0.999f) * others.size())];
                if (!o.destroyed) {
                    engine::Object::Destroy(&o.bot->gameObject());
                    destroying.push_back(o.bot);
                }
            }
            if (chance(0.01f))
                spawn();

            // This frame's sweep queries first, then drops.
            const size_t had = expected.size();
            query();
            collected += static_cast<int>(expected.size() - had);
            const size_t afterLook = expected.size();
            sweep();
            dropped += static_cast<int>(afterLook - expected.size());
            Step();
            ASSERT_EQ(eyes->DetectedPersons(), expected) << "frame " << frame;
            for (Other& o : others) {
                if (std::find(destroying.begin(), destroying.end(), o.bot) != destroying.end())
                    o.destroyed = true;
            }
            gone = destroying;
        }
        EXPECT_GT(collected, 50);
        EXPECT_GT(dropped, 50);
        for (Other& o : others) {
            if (!o.destroyed)
                engine::Object::Destroy(&o.bot->gameObject());
        }
        engine::Object::Destroy(&watcher->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace combat_test
