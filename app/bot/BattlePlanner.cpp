#include "app/bot/BattlePlanner.h"

#include <algorithm>
#include <cmath>

#include "app/bot/GameView.h"
#include "app/bot/GoalChoice.h"
#include "app/bot/NavWalker.h"

namespace {

float RingReach(const GameView::Spot& ring) {
    return std::clamp(ring.radius * 0.4f, 0.2f, 0.6f);
}

// The nearest enemy standing (the first of equals), or null.
const GameView::Foe* Nearest(const std::vector<GameView::Foe>& foes, engine::Vec3 self,
                             float& distance) {
    const GameView::Foe* nearest = nullptr;
    distance = 1e9f;
    for (const GameView::Foe& foe : foes) {
        const float d = NavWalker::Flat(self, foe.at);
        if (d < distance) {
            distance = d;
            nearest = &foe;
        }
    }
    return nearest;
}

}  // namespace

void BattlePlanner::Plan(GoalChoice& choice) {
    const GameView::Arena arena = view.Battle();
    if (!arena.level || arena.finished)
        return;  // the result panel is on its way
    const engine::Vec3 self = view.HeroAt();
    if (!arena.started) {
        for (const GameView::Spot& start : view.StartPoints())
            choice.Consider(BotJob::StartFight, start.at, 0.3f, 100.f, start.what);
        return;
    }
    float distance = 0.f;
    const bool anyone = Nearest(view.Foes(), self, distance) != nullptr;
    // A beaten mutant waits in its ring; standing there under fire is no plan, so the ring
    // comes once nobody is left shooting.
    for (const GameView::Spot& ring : view.Recruits())
        choice.Consider(BotJob::Recruit, ring.at, RingReach(ring), anyone ? 40.f : 90.f, ring.what);
    if (!anyone)
        return;
    throwRange = view.ThrowRange(throwRange);

    // Props near the hero are gathered by themselves and stay in hand while the hero keeps
    // near them; thrown ones grow back where they were. With none in hand, fetch the nearest.
    if (view.InHand().props == 0 && !retreating) {
        for (const GameView::Spot& prop : view.LevelProps())
            choice.Consider(BotJob::Props, prop.at, 5.f, 75.f, prop.what);
    }
    if (choice.Empty())
        choice.Consider(BotJob::Fight, self, 100.f, 80.f, arena.level);
}

bool BattlePlanner::Done(const Goal& current, double stood) const {
    switch (current.job) {
        case BotJob::StartFight:
            return !view.Battle().zone || view.Battle().started || stood > 2.0;
        case BotJob::Props:
            return stood > 1.0;
        case BotJob::Fight:
            // Over with the level (the plan turns to props when none are in hand).
            return view.Battle().finished;
        case BotJob::Recruit:
            return !view.RecruitOpen(current.what) || stood > 3.0;
        default:
            return true;
    }
}

bool BattlePlanner::Fight(float dt, engine::Vec3 right, engine::Vec3 forward, bool pressed,
                          engine::Vec2& stick) {
    const GameView::Arena arena = view.Battle();
    if (!arena.level)
        return false;
    sinceRelease += dt;
    const engine::Vec3 self = view.HeroAt();
    float d = 0.f;
    const GameView::Foe* nearest = Nearest(view.Foes(), self, d);
    if (!nearest)
        return false;
    const bool melee = nearest->melee;
    engine::Vec3 toEnemy = nearest->at - self;
    toEnemy.y = 0.f;
    const engine::Vec3 line = d > 1e-3f ? toEnemy / d : engine::Vec3(0.f, 0.f, 1.f);
    const engine::Vec3 across(-line.z, 0.f, line.x);

    // The thumb is off the stick for a moment: the hero throws what it holds.
    if (releaseLeft > 0.f) {
        releaseLeft -= dt;
        return false;
    }

    // Hurt: out of the enemies' sight until the wounds have closed, then back in.
    const float health = view.HealthShare();
    if (!retreating && health < kRetreatHealth)
        retreating = true;
    else if (retreating && health >= 1.f)
        retreating = false;

    const GameView::Hand hand = view.InHand();
    const float reach = throwRange * 0.9f;
    if (!retreating && hand.usable > 0 && d <= reach && sinceRelease > 0.45f && pressed) {
        releaseLeft = kReleaseTime;
        sinceRelease = 0.f;
        return false;
    }

    engine::Vec3 move(0.f);
    if (retreating) {
        // Away from the nearest enemy, sliding sideways along the arena's edge.
        move = -line * 1.f + across * (side * 0.6f);
    } else {
        legLeft -= dt;
        if (legLeft <= 0.f) {
            side = -side;
            legLeft = random.Range(0.45f, 0.9f);
            legStart = self;
        }
        // Across the line of fire, drifting into the band where the hero reaches the enemy
        // and a mutant's claws do not reach the hero.
        const float nearEdge = melee ? 3.5f : 3.f;
        float radial = 0.f;
        if (d > reach)
            radial = std::min(1.2f, (d - reach) * 0.5f + 0.6f);
        else if (d < nearEdge)
            radial = -1.f;
        else if (hand.usable == 0 && d < reach - 1.f)
            radial = -0.3f;  // nothing to throw: no need to stand close
        move = across * side + line * radial;
        // Keep the props in reach, or they are dropped.
        if (hand.props > 0) {
            const engine::Vec3 c = hand.sum / static_cast<float>(hand.props);
            const float far = NavWalker::Flat(self, c);
            if (far > 7.5f)
                move += (engine::Vec3(c.x, self.y, c.z) - self) / far * 0.8f;
        }
    }
    // The arena's edge: turn the other way before running into it.
    const engine::Vec3 centre = arena.centre;
    const engine::Vec3 ahead = self + glm::normalize(move + engine::Vec3(1e-4f)) * 1.5f;
    if (std::abs(ahead.x - centre.x) > kArenaHalf || std::abs(ahead.z - centre.z) > kArenaHalf) {
        side = -side;
        move = across * side - line * (retreating ? 0.3f : 0.f);
        if (std::abs(self.x - centre.x) > kArenaHalf || std::abs(self.z - centre.z) > kArenaHalf)
            move += glm::normalize(engine::Vec3(centre.x - self.x, 0.f, centre.z - self.z));
    }
    // A leg that makes no headway (a crate in the way) turns round.
    if (!retreating && legLeft < 0.2f && NavWalker::Flat(self, legStart) < 0.3f)
        legLeft = 0.f;
    stick = NavWalker::StickFor(move, right, forward);
    return true;
}

bool BattlePlanner::FightLine(double now, const char* job, std::string& line) {
    if (now < nextFightLine)
        return false;
    nextFightLine = now + 1.0;
    const GameView::Arena arena = view.Battle();
    if (!arena.level || !arena.started)
        return false;
    const engine::Vec3 self = view.HeroAt();
    std::string foes;
    for (const GameView::Foe& foe : view.Foes()) {
        if (!foes.empty())
            foes += ",";
        foes.append("[")
            .append(std::to_string(foe.health))
            .append(",")
            .append(std::to_string(std::lround(NavWalker::Flat(self, foe.at))))
            .append("]");
    }
    line.assign("\"fight\":")
        .append(std::to_string(view.HeroHealth()))
        .append(",\"job\":\"")
        .append(job)
        .append("\",\"at\":")
        .append(TracePlace(self))
        .append(",\"props\":")
        .append(std::to_string(view.InHand().usable))
        .append(",\"foes\":[")
        .append(foes)
        .append("]");
    return true;
}
