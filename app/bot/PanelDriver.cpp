/*
 * Presses the buttons of whichever panel is up, one press at a time. Advance has to run every
 * frame to let the tap interval pass, and Watch has to note a panel before Handle acts on it,
 * since it restarts the panel's clock and tap count. Handle then picks the button by panel type,
 * and every press goes through Tap, which keeps the counts. What the store and mutant panels show
 * is weighed against the reserves in the shared memory, and prices and visit times are written
 * back there for later plans.
 */
#include "app/bot/PanelDriver.h"

#include <charconv>
#include <limits>
#include <string>

#include "app/bot/GameView.h"
#include "app/headless/InputGate.h"

namespace {

int Number(const std::string& text) {
    // Reads leading digits only, so "25 x" gives 25; text that starts with no number, or one too
    // large for an int, gives -1.
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? value : -1;
}

}  // namespace

bool PanelDriver::Watch(UIPanelType panel, double now) {
    if (panel == shownPanel)
        return false;
    shownPanel = panel;
    panelSince = now;
    panelTaps = 0;
    return true;
}

bool PanelDriver::Tap(engine::Button* button) {
    // A refused press leaves sinceTap as it was, so the next frame may try again without waiting.
    if (!button || !input.Press(*button))
        return false;
    ++presses;
    ++panelTaps;
    sinceTap = 0.f;
    return true;
}

void PanelDriver::Handle(UIPanelType panel, double now) {
    // A new panel is left alone for 0.6 s, and presses are at least kTapInterval apart.
    if (now - panelSince < 0.6 || sinceTap < kTapInterval)
        return;
    switch (panel) {
        case UIPanelType::Store:
            HandleStore(now);
            return;
        case UIPanelType::LevelResult: {
            GameView::ResultPanel result;
            if (view.Result(result)) {
                // Read before Tap raises panelTaps. Only the first press counts the result, so
                // pressing again while the panel stays up does not lengthen the streak.
                const bool first = panelTaps == 0;
                if (Tap(result.get) && first && result.title)
                    memory.lossStreak = *result.title == "Win!" ? 0 : memory.lossStreak + 1;
            }
            return;
        }
        case UIPanelType::BattlePopUp: {
            GameView::PopUp popUp;
            if (view.BattlePopUp(popUp)) {
                // Noted even if neither button takes the press; the hub planner measures its wait
                // for the next battle from here.
                memory.lastBattle = now;
                if (!Tap(popUp.accept))
                    Tap(popUp.close);
            }
            return;
        }
        case UIPanelType::UpgradeMutants:
            HandleMutants(now);
            return;
        default:
            return;  // loading, location change, film: nothing to press
    }
}

void PanelDriver::HandleStore(double now) {
    memory.lastStore = now;
    const GameView::StorePanel* store = view.Store();
    if (!store)
        return;
    const int money = view.Money();
    engine::Button* buy = nullptr;
    int buyPrice = std::numeric_limits<int>::max();
    int cheapest = -1;
    int cheapestFight = -1;
    for (const GameView::StoreRow& row : store->rows) {
        const std::string& text = *row.price;
        const int price = text == "Free" ? 0 : Number(text);
        if (price < 0)
            continue;  // "max"
        // Rows that cannot be bought now count too, as the price is what later plans save for. It
        // stays -1 when no row has a price.
        if (cheapest < 0 || price < cheapest)
            cheapest = price;
        // Losing fight after fight: what makes the hero stronger comes first, and before the
        // next room.
        const bool fights = *row.title == "Force" || *row.title == "Health";
        if (fights && (cheapestFight < 0 || price < cheapestFight))
            cheapestFight = price;
        // With 100 money and a reserve of 60, a price of 30 leaves 70 and passes, while 50 does
        // not. When stalled, 50 passes too, but only for Force or Health.
        const bool affordable =
            memory.Stalled() ? fights && money >= price : money - price >= memory.moneyReserve;
        if (row.open && price < buyPrice && affordable) {
            buy = row.buy;
            buyPrice = price;
        }
    }
    memory.cheapestUpgrade = cheapest;
    memory.cheapestFightUpgrade = cheapestFight;
    // Read before the purchase below clears the loss streak and the paid mark.
    const bool stalled = memory.Stalled();
    // After six presses in one visit, or with nothing left to buy, the store is closed.
    if (buy && panelTaps < 6 && Tap(buy)) {
        if (stalled)
            memory.paidHubSinceUpgrade = false;
        memory.lossStreak = 0;  // stronger now: give the fights another go first
    } else {
        Tap(store->close);
    }
}

void PanelDriver::HandleMutants(double now) {
    // Page through the slots: buy a slot or pay DNA towards a level where the card's button
    // takes it and the purchase leaves enough for the hub; then close.
    memory.lastMutantPanel = now;
    GameView::MutantsPanel panel;
    if (!view.Mutants(panel))
        return;
    // No press yet means a new visit, so the page counts of the last one are dropped.
    if (panelTaps == 0) {
        pagesSeen = 0;
        pageTaps = 0;
    }
    const std::string& text = *panel.text;
    const int price = Number(text);
    // "Free" is no number to Number, so it is accepted here and price stays -1. A price of 80 with
    // 150 money leaves 70, which passes a reserve of 60.
    bool worth = panel.asked || text == "Free";
    if (price > 0)
        worth = worth || view.Money() - price >= memory.moneyReserve;
    else if (text == "Upgrade")
        worth = worth || view.DNA() - 10 >= memory.dnaReserve;
    // At most three presses go to one card. If they are used up or the press is refused, the next
    // page is tried; with 4 slots that is three page turns, after which the panel is closed.
    if (panel.interactable && worth && pageTaps < 3 && Tap(panel.interact)) {
        ++pageTaps;
    } else if (pagesSeen + 1 < panel.slots && panelTaps < 12 && Tap(panel.next)) {
        ++pagesSeen;
        pageTaps = 0;
    } else {
        Tap(panel.close);
    }
}
