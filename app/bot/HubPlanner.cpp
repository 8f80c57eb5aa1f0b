/*
 * Picks the hero's next job in the hub and tells when that job is over. Plan offers what the view
 * lists to a GoalChoice at set priorities, and on the way notes in the memory how much money and
 * DNA to hold back for the hub. Begin has to run when a job starts, because Done compares against
 * the price and the tutorial point it stores. Done in turn blocks a tutorial step that makes no
 * headway, and Plan leaves the tutorial out until that block ends.
 */
#include "app/bot/HubPlanner.h"

#include <algorithm>
#include <limits>

#include "app/bot/GameView.h"
#include "app/bot/GoalChoice.h"
#include "app/bot/NavWalker.h"

namespace {

float RingReach(const GameView::Spot& ring) {
    // A radius of 1 gives 0.4; below 0.5 the reach stays at 0.2, above 1.5 at 0.6.
    return std::clamp(ring.radius * 0.4f, 0.2f, 0.6f);
}

}  // namespace

void HubPlanner::Plan(GoalChoice& choice, double now) {
    const int money = view.Money();
    const int dna = view.DNA();

    engine::Vec3 step;
    if (now >= tutorialBlockedUntil && view.TutorialTarget(step))
        choice.Consider(BotJob::Tutorial, step, 0.4f, 100.f, view.Tutorial());

    // What the hub advertises, at the price its label shows.
    int reserve = std::numeric_limits<int>::max();
    int reserveDNA = std::numeric_limits<int>::max();
    bool wantsMoney = false;
    for (const GameView::Offer& offer : view.Offers()) {
        if (offer.money)
            reserve = std::min(reserve, offer.owed);
        else
            reserveDNA = std::min(reserveDNA, offer.owed);
        // Paid only when what is held covers the whole price. An offer short of money raises the
        // priority of a battle below.
        if (offer.held >= offer.owed) {
            choice.Consider(BotJob::Pay, offer.ring.at, RingReach(offer.ring), 80.f,
                            offer.ring.what);
        } else if (offer.money) {
            wantsMoney = true;
        }
    }
    // The reserve is the cheapest price on show: offers of 120 and 50 money give 50. It is 0 when
    // nothing asks for that resource.
    memory.moneyReserve = reserve == std::numeric_limits<int>::max() ? 0 : reserve;
    memory.dnaReserve = reserveDNA == std::numeric_limits<int>::max() ? 0 : reserveDNA;

    for (const GameView::Spot& pickUp : view.PickUps())
        choice.Consider(BotJob::PickUp, pickUp.at, 0.3f, 62.f, pickUp.what);
    // A fuller shelf counts more, up to 15 resources: 4 give priority 54, 40 give 65, which is
    // above a pick-up.
    for (const GameView::Shelf& shelf : view.Shelves())
        choice.Consider(BotJob::Shelf, shelf.spot.at, 0.3f, 50.f + std::min(shelf.resting, 15),
                        shelf.spot.what);
    for (const GameView::Terminal& terminal : view.Terminals()) {
        const GameView::Spot& ring = terminal.ring;
        if (terminal.panel == UIPanelType::Store) {
            const bool stalled = memory.Stalled();
            // With a cheapest upgrade of 40 and a reserve of 50, the store is worth the walk from
            // 90 money. A negative cheapestUpgrade means no price is known, so any money will do.
            // When stalled, the reserve is ignored.
            const bool worth = stalled ? money >= std::max(1, memory.cheapestFightUpgrade)
                               : memory.cheapestUpgrade < 0
                                   ? money > 0
                                   : money >= memory.cheapestUpgrade + memory.moneyReserve;
            if (worth && now - memory.lastStore > 45.0)
                choice.Consider(BotJob::Terminal, ring.at, RingReach(ring), stalled ? 85.f : 52.f,
                                ring.what);
        } else if (terminal.panel == UIPanelType::UpgradeMutants) {
            if (now - memory.lastMutantPanel > 120.0 &&
                (dna >= memory.dnaReserve + 30 || money >= memory.moneyReserve + 80))
                choice.Consider(BotJob::Terminal, ring.at, RingReach(ring), 45.f, ring.what);
        }
    }

    const std::vector<GameView::Spot>& mines = view.Mines();
    for (const GameView::Spot& ring : mines)
        choice.Consider(BotJob::Mine, ring.at, RingReach(ring), 30.f, ring.what);

    GameView::Spot entry;
    if (view.BattleEntry(entry)) {
        const double since = now - memory.lastBattle;
        float priority = 0.f;
        // After 75 s a battle gets 58 if an offer lacks money, else 45. With no mine to work it
        // gets 35 after 20 s. Otherwise the priority stays 0 and the battle is not offered.
        if (since > kBattleInterval)
            priority = wantsMoney ? 58.f : 45.f;
        else if (mines.empty() && since > 20.0)
            priority = 35.f;
        if (priority > 0.f)
            choice.Consider(BotJob::Battle, entry.at, RingReach(entry), priority, entry.what);
    }

    // Reached when nothing is on offer or every target is cooling down. The null target cannot
    // cool down, so a goal is left in any case.
    if (choice.Empty()) {
        const engine::Vec3 at(random.Range(-8.f, 8.f), 0.f, random.Range(-10.f, 2.f));
        choice.Consider(BotJob::Wander, at, 0.6f, 0.f, nullptr);
    }
}

bool HubPlanner::Done(const Goal& current, double stood, double now) {
    switch (current.job) {
        case BotJob::Tutorial: {
            engine::Vec3 at;
            // Over when the step ends or its point has moved more than half a metre from where
            // Begin noted it.
            if (!view.TutorialTarget(at) || NavWalker::Flat(at, tutorialAt) > 0.5f)
                return true;
            if (stood > 8.0) {
                // The step needs more than standing here: play on and come back later (later
                // each time the same step stays out of reach).
                tutorialBlocks =
                    NavWalker::Flat(at, tutorialBlockedAt) < 0.5f ? tutorialBlocks + 1 : 1;
                tutorialBlockedAt = at;
                // Blocks in a row at the same spot last 30, 60, then 90 s; a step elsewhere starts
                // at 30 s again.
                tutorialBlockedUntil = now + 30.0 * tutorialBlocks;
                return true;
            }
            return false;
        }
        case BotJob::Pay: {
            int shown = 0;
            if (!view.PriceShown(current.what, shown))
                return true;
            // Each change of the price restarts the 2 s wait, so a payment that is still running
            // is not cut off. The job ends at zero, or when the price stands still.
            if (shown != lastShownPrice) {
                lastShownPrice = shown;
                lastPriceChange = now;
            }
            return shown <= 0 || (stood > 1.0 && now - lastPriceChange > 2.0);
        }
        case BotJob::PickUp:
            return !view.PickUpWaiting(current.what) || stood > 0.5;
        case BotJob::Shelf:
            return view.Resting(current.what) == 0 || stood > 1.0;
        case BotJob::Mine: {
            engine::Vec3 ring;
            if (!view.MineRing(current.what, ring))
                return true;
            // A ring that has moved ends the job, so that the next plan can walk to its new place.
            return NavWalker::Flat(ring, current.at) > 0.3f || stood > 12.0;
        }
        default:
            // Jobs without a case here, such as Wander, Terminal and Battle, are over as soon as
            // this is asked.
            return true;
    }
}

void HubPlanner::Begin(const Goal& goal, double now) {
    // -1 differs from any real price, so the first look in Done counts as a change and starts the
    // 2 s wait there.
    lastShownPrice = -1;
    lastPriceChange = now;
    if (goal.job == BotJob::Pay && view.PaysInMoney(goal.what))
        memory.paidHubSinceUpgrade = true;
    if (goal.job == BotJob::Tutorial)
        tutorialAt = goal.at;
}
