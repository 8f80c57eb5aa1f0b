#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/combat/HealthBar.h"
#include "game/combat/HeroStats.h"
#include "support/SessionFixture.h"

namespace {

class PersonHealthBarTest : public SessionFixture {};

// Soldiers and mutants carry a health bar the window can draw: a world canvas lying on the
// ground under the person, with a fill that follows the health and a colour for either side
// (a team without a colour would paint the bar fully transparent).
TEST_F(PersonHealthBarTest, SoldiersAndMutantsShowTheirHealthUnderfoot) {
    Begin();
    session->Start();
    RunUntil(7.0);
    engine::Scene& world = session->World();
    float x = 60.f;
    for (const char* name : {"RifleSoldier", "AngelMutant", "StormMutant", "WolverineMutant"}) {
        SCOPED_TRACE(name);
        engine::GameObject* person = world.Instantiate(name, nullptr, engine::Vec3(x, 0.f, 60.f));
        x += 10.f;
        ASSERT_NE(person, nullptr);
        auto* stats = person->GetComponent<HeroStats>();
        ASSERT_NE(stats, nullptr);
        HealthBar* bar = stats->healthBar;
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->mainContainer && bar->healthSliderMain && bar->healthSliderDublicate);
        // It left the person's hierarchy (so it does not turn with the body) but follows it.
        EXPECT_EQ(bar->SaveParent(), &person->transform());
        EXPECT_EQ(bar->transform().parent(), nullptr);
        auto* canvas = bar->mainContainer->gameObject().GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->IsWorldSpace());
        for (engine::Image* fill : {bar->healthSliderMain, bar->healthSliderDublicate}) {
            EXPECT_EQ(fill->type, engine::Image::Type::Filled);
            EXPECT_TRUE(fill->transform().IsChildOf(bar->mainContainer));
        }
        for (TeamType team : {TeamType::Enemy, TeamType::Union}) {
            stats->Config(team);
            EXPECT_GT(bar->healthSliderMain->color.a, 0.5f) << ToString(team);
        }
        stats->Config(TeamType::Enemy);
        const engine::Color enemy = bar->healthSliderMain->color;
        stats->Config(TeamType::Union);
        EXPECT_NE(bar->healthSliderMain->color, enemy) << "both sides look the same";

        // A hit shows the bar at the health left; the trailing fill catches up after it.
        stats->Damage(nullptr, stats->MaxHealth / 2);
        session->Frame();
        EXPECT_TRUE(bar->IsShown());
        EXPECT_TRUE(bar->mainContainer->gameObject().activeInHierarchy());
        RunUntil(session->Time() + 0.15);
        const float left = static_cast<float>(stats->Health) / static_cast<float>(stats->MaxHealth);
        EXPECT_NEAR(bar->healthSliderMain->fillAmount, left, 0.02f);
        EXPECT_GT(bar->healthSliderDublicate->fillAmount, left + 0.05f);
        RunUntil(session->Time() + 0.5);
        EXPECT_NEAR(bar->healthSliderDublicate->fillAmount, left, 0.02f);

        // 14 m away: the bar glides after it at its follow speed.
        person->transform().SetPosition(engine::Vec3(x, 0.f, 70.f));
        RunUntil(session->Time() + 14.5 / HealthBar::FollowSpeed);
        const engine::Vec3 at = bar->transform().position();
        EXPECT_NEAR(at.x, x, 0.05f);
        EXPECT_NEAR(at.z, 70.f, 0.05f);
        EXPECT_LT(at.y, 0.5f) << "the bar should lie on the ground";
    }
}

}  // namespace
