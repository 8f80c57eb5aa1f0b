/*
 * Exercises the parts the hero carries, one group of tests for each: animation parameters, tool
 * models and other body parts, foot puffs and the target arrow. Most groups are plain aliases of
 * the shared hero fixture, while the one for puffs extends it with feet and a recorder of events.
 * A test usually sets a component's fields or calls it directly, steps the scene if the effect
 * takes frames, and reads the outcome from animator parameters, active flags or recorded events.
 * Choosing a tool and firing a punch act at once and are checked without a step.
 */
#include <string>
#include <vector>

#include "HeroFixture.h"
#include "game/frame/GameManager.h"
#include "game/hero/HeroChair.h"
#include "game/hero/HeroSkin.h"
#include "game/presentation/ParticleController.h"

namespace hero_test {
namespace {

using AnimationControllerTest = HeroTest;

TEST_F(AnimationControllerTest, WorkFlagChangesOnlyForLibraryAndNone) {
    struct Case {
        WorkType type;
        bool before;
        bool after;
    };
    // Library starts from false and None from true, so each has to change the flag. Laboratory is
    // tried from both values, which rules out both setting and clearing it.
    const Case cases[] = {
        {WorkType::Library, false, true},     {WorkType::None, true, false},
        {WorkType::Laboratory, true, true},   {WorkType::Science, true, true},
        {WorkType::Laboratory, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        animator->SetBool("library_work", c.before);
        animation->SetWork(c.type);
        EXPECT_EQ(animator->GetBool("library_work"), c.after);
    }
}

TEST_F(AnimationControllerTest, SecondIdleChangeStartsFromWhereTheFirstStopped) {
    animation->toolAnimations.push_back(
        {ToolType::Xbook, AnimationType::IdleNet, AnimationType::IdleNet, "punch"});
    // With 0, 1 and -1 as targets, the second change runs opposite to the first, so a blend
    // restarted from the wrong value would show.
    animation->animationSetValues.push_back({AnimationType::IdleRod, -1.f});
    animation->toolAnimations.push_back(
        {ToolType::Xped, AnimationType::IdleRod, AnimationType::Default, "punch"});
    Step(30);
    ASSERT_FLOAT_EQ(animator->GetFloat("Idle_Variant"), 0.f);
    animation->SetHeroIdle(ToolType::Xbook);  // towards 1
    // Nine frames, 0.15 s, stop in the middle of the blend; a whole one is expected to be over
    // within 19 frames, about 0.32 s.
    Step(9);
    const float reached = animator->GetFloat("Idle_Variant");
    EXPECT_GT(reached, 0.05f);
    EXPECT_LT(reached, 0.95f);
    animation->SetHeroIdle(ToolType::Xped);  // towards -1, from where the first stopped
    // The call by itself must not move the value; it changes only with the next frame.
    EXPECT_FLOAT_EQ(animator->GetFloat("Idle_Variant"), reached);
    Step(1);
    EXPECT_LT(animator->GetFloat("Idle_Variant"), reached);
    Step(18);
    EXPECT_FLOAT_EQ(animator->GetFloat("Idle_Variant"), -1.f);
    // The run variant is untouched by idle changes.
    EXPECT_FLOAT_EQ(animator->GetFloat("Run_Variant"), 0.f);
    // The same tool now drives the other parameter, while the idle one has to keep the -1 it
    // reached.
    animation->SetHeroRun(ToolType::Xbook);
    Step(19);
    EXPECT_FLOAT_EQ(animator->GetFloat("Run_Variant"), 1.f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Idle_Variant"), -1.f);
}

TEST_F(AnimationControllerTest, PunchFiresTheToolsTrigger) {
    animation->toolAnimations.push_back(
        {ToolType::Xbook, AnimationType::Default, AnimationType::Default, "swing"});
    // A second entry for the same tool: the first match wins, so this trigger must stay at zero.
    animation->toolAnimations.push_back(
        {ToolType::Xbook, AnimationType::Default, AnimationType::Default, "second"});
    // Only the tool is filled in, so its trigger is the type's default, which the count below
    // expects to be "punch".
    ToolAnimation byDefault;
    byDefault.ToolType = ToolType::XPhone;
    animation->toolAnimations.push_back(byDefault);

    animation->Punch(ToolType::XPhone);
    animation->Punch(ToolType::Xbook);
    animation->Punch(ToolType::LaboratoryFlask);  // no entry: nothing fires
    // Given a name instead of a tool, the call fires that trigger directly without looking in the
    // table.
    animation->Punch("Hit");
    EXPECT_EQ(animator->TriggerCount("punch"), 1);
    EXPECT_EQ(animator->TriggerCount("swing"), 1);
    EXPECT_EQ(animator->TriggerCount("second"), 0);
    EXPECT_EQ(animator->TriggerCount("Hit"), 1);
}

TEST_F(AnimationControllerTest, StateParametersAndAttackDecay) {
    animation->SetState(0.6f);
    // Puts a sideways blend in the way, so that the next SetState has to bring it back to 0 and
    // not merely leave it there.
    animator->SetFloat("MoveBlendHorizontal", 0.3f);
    animation->SetState(0.8f);
    EXPECT_FLOAT_EQ(animation->CurrencyMoveState(), 0.8f);
    EXPECT_FLOAT_EQ(animator->GetFloat("MoveBlendHorizontal"), 0.f);
    animation->Attack(true);
    animation->SetRecruiting(true);
    animation->Reload(true);
    EXPECT_TRUE(animator->GetBool("HeroAttack"));
    EXPECT_TRUE(animator->GetBool("Recruiting"));
    EXPECT_TRUE(animator->GetBool("Reload"));

    // Written straight into the animator, to give the decay something to work on.
    animator->SetFloat("Attack_Type", 1.f);
    // One frame takes 20/60, a third of the distance, and leaves about 0.667.
    Step();
    // Drawn towards 0 by dt x 20 of the way each frame.
    EXPECT_NEAR(animation->CurrencyAttackState(), 1.f - 20.f / 60.f, 1e-5f);
    // Each frame keeps two thirds of the value, so after 61 frames in all it is about 2e-11, far
    // below the tolerance.
    Step(60);
    EXPECT_NEAR(animation->CurrencyAttackState(), 0.f, 1e-6f);

    animation->SetActiveAnimator(false);
    EXPECT_FALSE(animator->enabled());
}

using ToolsTest = HeroTest;

TEST_F(ToolsTest, ShowsOnlyTheFirstModelOfTheType) {
    auto model = [&](const char* name, ToolType type) {
        auto* set =
            scene->CreateGameObject(name, &heroBody->transform())->AddComponent<HeroToolSet>();
        set->HeroToolType = type;
        return set;
    };
    HeroToolSet* first = model("Book A", ToolType::Xbook);
    HeroToolSet* second = model("Book B", ToolType::Xbook);
    HeroToolSet* cup = model("Cup", ToolType::LaboratoryCup);
    // Replaces the fixture's list, so the book model built there takes no part. The cup stands
    // first to show that the type decides and not the position alone.
    tools->toolSets = {cup, first, second};

    EXPECT_EQ(tools->ChangeTools(ToolType::Xbook), first);
    EXPECT_EQ(tools->CurrencyToolType, ToolType::Xbook);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_FALSE(cup->gameObject().activeSelf());

    // Neither type has a model here. The first round must also hide the book left showing above,
    // and in both the current tool falls back to Hand.
    for (ToolType missing : {ToolType::XPhone, ToolType::Hand}) {
        EXPECT_EQ(tools->ChangeTools(missing), nullptr);
        EXPECT_EQ(tools->CurrencyToolType, ToolType::Hand);
        for (ToolSet* set : tools->toolSets)
            EXPECT_FALSE(set->gameObject().activeSelf());
    }
}

TEST_F(ToolsTest, BodyIsItsOwnPreviewObject) {
    IObjectRender* render = heroBody;
    EXPECT_EQ(render->Object(), &heroBody->gameObject());
}

TEST_F(ToolsTest, ChairTurnsItsWheelsByTheDistanceMoved) {
    GameObject* chair = scene->CreateGameObject("Chair");
    chair->transform().SetPosition(Vec3(3.f, 0.f, 4.f));
    GameObject* wheel = scene->CreateGameObject("Wheel", &chair->transform());
    auto* wheels = chair->AddComponent<HeroChair>();
    // Ten degrees for each unit moved: the first 5 units (3 and 4 along the axes) give 50 degrees.
    wheels->wheelSpeedMultiplier = 10.f;
    wheels->wheels = {&wheel->transform()};
    // The angle of the whole rotation from the unturned pose; it has no sign, so the axis is
    // checked separately at the end.
    auto pitch = [&] { return glm::degrees(glm::angle(wheel->transform().localRotation())); };

    Step();  // the first frame measures from the origin: 5 units
    EXPECT_NEAR(pitch(), 50.f, 1e-3f);
    const Quat after = wheel->transform().localRotation();
    Step(10);  // standing still
    EXPECT_EQ(wheel->transform().localRotation(), after);
    // One more unit adds 10 degrees to the 50 already there, which shows that the turn builds up
    // instead of being set anew.
    chair->transform().SetPosition(Vec3(3.f, 0.f, 5.f));
    Step();
    EXPECT_NEAR(pitch(), 60.f, 1e-3f);
    // About the wheel's own right axis.
    EXPECT_NEAR(std::abs(glm::axis(wheel->transform().localRotation()).x), 1.f, 1e-4f);
}

TEST_F(ToolsTest, SkinRemovesTheSpareBodyOnce) {
    GameObject* spare = scene->CreateGameObject("SpareBody");
    auto* spareBody = spare->AddComponent<HeroBody>();
    auto* skin = scene->CreateGameObject("Skin")->AddComponent<HeroSkin>();
    skin->HeroBody = spareBody;
    GameManager::LevelStartAction.Invoke();
    // A frame passes before the lookup, so that the removal has been carried out.
    Step();
    EXPECT_EQ(scene->Find("SpareBody"), nullptr);
    EXPECT_EQ(skin->HeroBody, nullptr);
    GameManager::LevelStartAction.Invoke();  // nothing left to remove
    Step();
    // The hero's own body, which the skin never pointed at, must survive both events.
    EXPECT_NE(scene->Find("Body"), nullptr);
}

// Hangs two feet under the hero's body and records the place of each puff in the order played,
// checking its type as it comes in.
class ParticleStepsTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        subs.Add(ParticleController::PlayParticleAction, [this](Vec3 p, ParticleType t) {
            EXPECT_EQ(t, ParticleType::SmokePuff);
            puffs.push_back(p);
        });
        feet = scene->CreateGameObject("Feet", &heroBody->transform());
        for (const char* name : {"LeftFoot", "RightFoot"}) {
            GameObject* foot = scene->CreateGameObject(name, &feet->transform());
            // The first letter of the name picks the side: -0.2 for the left foot, 0.2 for the
            // right. Both rest 0.03 above the body's origin.
            foot->transform().SetLocalPosition(Vec3(name[0] == 'L' ? -0.2f : 0.2f, 0.03f, 0.f));
            foot->transform().SetLocalEulerAngles(Vec3(90.f, 0.f, 0.f));  // forward points down
            footBones.push_back(&foot->transform());
        }
        steps = feet->AddComponent<ParticleSteps>();
        steps->footSets = {{Foot::Left, footBones[0], false}, {Foot::Right, footBones[1], false}};
    }
    void TearDown() override {
        // The callback writes into this fixture, so it is removed before the base class takes the
        // scene apart.
        subs.Clear();
        HeroTest::TearDown();
    }
    engine::Subscriptions subs;
    std::vector<Vec3> puffs;
    GameObject* feet = nullptr;
    std::vector<engine::Transform*> footBones;
    ParticleSteps* steps = nullptr;
};

TEST_F(ParticleStepsTest, OnePuffPerContact) {
    // Standing from the start: canPlaying starts false, so no puff until a foot has been up.
    PrepareAndLand();
    EXPECT_TRUE(puffs.empty());
    // the left foot lifts
    {
        Vec3 p = footBones[0]->localPosition();
        p.y = 0.5f;
        footBones[0]->SetLocalPosition(p);
    }
    Step();
    // The flag marks a foot that has been up and may puff at its next contact; the other foot
    // never left the floor and stays unarmed.
    EXPECT_TRUE(steps->footSets[0].canPlaying);
    EXPECT_FALSE(steps->footSets[1].canPlaying);
    // and comes down
    {
        Vec3 p = footBones[0]->localPosition();
        p.y = 0.03f;
        footBones[0]->SetLocalPosition(p);
    }
    // The foot stays down for 30 frames and still gives a single puff, so a contact has to use up
    // the flag.
    Step(30);
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_NEAR(glm::distance(puffs[0], footBones[0]->position()), 0.f, 1e-4f);
    // Both feet in the air while the hero falls: each puffs once on landing.
    hero->transform().SetPosition(HeroPosition() + Vec3(0.f, 2.f, 0.f));
    // The earlier puff and one for each foot make 3.
    Step(90);
    EXPECT_EQ(puffs.size(), 3u);
}

using PlayerTargetArrowTest = HeroTest;

TEST_F(PlayerTargetArrowTest, LivesInWorldSpaceMeasuringFromTheHero) {
    // The fixture creates the arrow as a child of the hero, so it has detached itself and kept its
    // former parent to measure from.
    EXPECT_EQ(arrow->transform().parent(), nullptr);
    EXPECT_EQ(arrow->arrowParent(), &hero->transform());
    EXPECT_FALSE(arrow->bodyTransfrom->gameObject().activeSelf());
}

TEST_F(PlayerTargetArrowTest, TargetNearTheHeroIsDroppedWithoutShowing) {
    GameObject* target = scene->CreateGameObject("Target");
    // At 3 units the target is within the arrow's distance, which the next test puts at exactly 4.
    target->transform().SetPosition(Vec3(3.f, 0.f, 0.f));
    arrow->SetArrowTarget(&target->transform());
    Step();
    EXPECT_EQ(arrow->arrowTarget(), nullptr);
    EXPECT_FALSE(arrow->bodyTransfrom->gameObject().activeSelf());
}

TEST_F(PlayerTargetArrowTest, ShowsOnAFarTargetUntilTheHeroComesNear) {
    GameObject* target = scene->CreateGameObject("Target");
    target->transform().SetPosition(Vec3(10.f, 0.f, 0.f));
    arrow->SetArrowTarget(&target->transform());
    PrepareAndLand();
    EXPECT_TRUE(arrow->bodyTransfrom->gameObject().activeSelf());
    EXPECT_EQ(arrow->transform().position(), Vec3(10.f, 0.f, 0.f));
    // Exactly at the distance it is not in range any more.
    hero->transform().SetPosition(Vec3(6.f, 0.f, 0.f));
    // From x = 6 the target at x = 10 is 4 away, and that already counts as near.
    Step();
    EXPECT_EQ(arrow->arrowTarget(), nullptr);
    EXPECT_FALSE(arrow->bodyTransfrom->gameObject().activeSelf());
    // Walking away again does not bring it back: it needs a new target.
    hero->transform().SetPosition(Vec3(-10.f, 0.f, 0.f));
    // The hero is now 20 units from the old target, far enough to show the arrow if the target had
    // been kept.
    Step();
    EXPECT_FALSE(arrow->bodyTransfrom->gameObject().activeSelf());
}

TEST_F(PlayerTargetArrowTest, TargetThatGoesAwayHidesTheArrow) {
    GameObject* target = scene->CreateGameObject("Target");
    target->transform().SetPosition(Vec3(10.f, 0.f, 0.f));
    arrow->SetArrowTarget(&target->transform());
    Step();
    ASSERT_TRUE(arrow->bodyTransfrom->gameObject().activeSelf());
    engine::Object::Destroy(target);
    // Two frames leave time for the target to go and for the arrow to notice; it must let go of
    // the pointer as well as hide its body.
    Step(2);
    EXPECT_EQ(arrow->arrowTarget(), nullptr);
    EXPECT_FALSE(arrow->bodyTransfrom->gameObject().activeSelf());
}

}  // namespace
}  // namespace hero_test
