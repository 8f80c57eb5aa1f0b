#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/bot/GameView.h"
#include "engine/core/Scene.h"
#include "support/SessionFixture.h"

namespace {

std::ostream& operator<<(std::ostream& out, const GameView::Spot& s) {
    return out << s.what << "@" << s.at.x << "," << s.at.y << "," << s.at.z << "r" << s.radius
               << " ";
}

// Everything a view shows, written out in its order.
std::string Look(GameView& view) {
    std::ostringstream out;
    if (!view.Refresh())
        return "no hero";
    out << "hero " << view.HeroAt().x << "," << view.HeroAt().z << " hub " << view.InHub()
        << " money " << view.Money() << " DNA " << view.DNA() << "\ntutorial " << view.Tutorial();
    engine::Vec3 step(0.f);
    if (view.TutorialTarget(step))
        out << " step " << step.x << "," << step.z;
    out << "\noffers ";
    for (const auto& o : view.Offers())
        out << o.ring << o.owed << "/" << o.held << (o.money ? "$ " : "D ");
    out << "\npickUps ";
    for (const auto& s : view.PickUps())
        out << s;
    out << "\nshelves ";
    for (const auto& s : view.Shelves())
        out << s.spot << s.resting << " ";
    out << "\nterminals ";
    for (const auto& t : view.Terminals())
        out << t.ring << static_cast<int>(t.panel) << " ";
    out << "\nmines ";
    for (const auto& s : view.Mines())
        out << s;
    GameView::Spot entry;
    if (view.BattleEntry(entry))
        out << "\nentry " << entry;
    const GameView::Arena arena = view.Battle();
    out << "\narena " << arena.zone << " level " << arena.level << " started " << arena.started
        << " finished " << arena.finished << " centre " << arena.centre.x << "," << arena.centre.z
        << "\nstarts ";
    for (const auto& s : view.StartPoints())
        out << s;
    out << "\nfoes ";
    for (const auto& f : view.Foes())
        out << f.what << "@" << f.at.x << "," << f.at.z << "h" << f.health << " ";
    out << "\nrecruits ";
    for (const auto& s : view.Recruits())
        out << s;
    out << "\nprops ";
    for (const auto& s : view.LevelProps())
        out << s;
    const GameView::Hand hand = view.InHand();
    out << "\nhand " << hand.props << "/" << hand.usable;
    if (const GameView::StorePanel* store = view.Store()) {
        out << "\nstore " << store->close;
        for (const auto& row : store->rows)
            out << " " << *row.title << ":" << *row.price << (row.open ? "+" : "-");
    }
    return out.str();
}

class GameViewTest : public SessionFixture {};

// A view that keeps its handles over a played run (objects built, pooled, destroyed, the
// battle levels loaded and unloaded) sees at every moment what a view that has just searched
// the scene sees, in the same order, and searched only now and then.
TEST_F(GameViewTest, KeptHandlesSeeWhatAFreshSearchSees) {
    CommandLine o = Options();
    o.bot = true;
    Begin(o);
    session->Start();
    GameView kept(session->World(), session->Assets().playerStorage);
    int looks = 0;
    bool battled = false;
    bool shopped = false;
    while (session->Time() < 300.0) {
        session->Frame();
        if (session->Frames() % 15 != 0)
            continue;
        GameView fresh(session->World(), session->Assets().playerStorage);
        const std::string seen = Look(kept);
        ASSERT_EQ(seen, Look(fresh)) << "at " << session->Time() << " s";
        ++looks;
        battled = battled || seen.find("\nfoes 0x") != std::string::npos;
        shopped = shopped || seen.find("\nstore ") != std::string::npos;
    }
    // The run went through the hub and a fight.
    EXPECT_TRUE(battled);
    EXPECT_TRUE(shopped);
    EXPECT_LT(kept.Binds() * 10, looks);

    // Objects that end with nothing built in their place are let go of too.
    session->World().Unload();
    GameView fresh(session->World(), session->Assets().playerStorage);
    EXPECT_EQ(Look(kept), Look(fresh));
}

}  // namespace
