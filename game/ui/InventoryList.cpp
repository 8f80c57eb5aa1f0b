/*
 * Two paths share the work: a routine that loops while the component is enabled, and the per-frame
 * Update. Each pass of the routine restarts the refresh through UpdatePlayerInventory and then
 * paces the listeners, while Update carries the refresh on from nextView. Both end in RefreshView,
 * which looks the record up again for every counter, so a count that changes during a pass is seen
 * by the counters still to come.
 */
#include "game/ui/InventoryList.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "game/progress/PlayerStorage.h"
#include "game/ui/InventoryItemView.h"

InventoryItemView* InventoryList::GetInventoryItemView(ResourceType resourceType) const {
    for (InventoryItemView* view : inventoryItems) {
        if (view && view->ResourceType == resourceType)
            return view;
    }
    return nullptr;
}

void InventoryList::OnEnable() {
    StartUpdateList();
}

void InventoryList::OnDisable() {
    if (updateRoutine)
        StopRoutine(updateRoutine);
    updateRoutine = {};
    // An index past the end means that no refresh is in progress, the state in which Update
    // returns early.
    nextView = inventoryItems.size();
}

void InventoryList::StartUpdateList() {
    if (updateRoutine)
        StopRoutine(updateRoutine);
    updateRoutine = StartRoutine(UpdateList());
}

engine::Routine InventoryList::UpdateList() {
    for (;;) {
        UpdatePlayerInventory();
        if (!UpdatePlayerInventoryAction.HasListeners()) {
            co_await engine::Wait(0.1f);
            continue;
        }
        UpdatePlayerInventoryAction.TakeListeners(delegates);
        invokedCount = 0;
        for (size_t i = 0; i < delegates.size(); ++i) {
            ++invokedCount;
            // Hold the listener: the call may unsubscribe it.
            const StepwiseEvent::ListenerPtr listener = delegates[i];
            listener->Call();
            co_await engine::Wait(0.1f);
        }
        co_await engine::NextFrame();
        // Six listeners in every cycle give one "invoked: 6/6"; a seventh brings a new warning,
        // and so does a later return to six, since only the last reported pair is remembered.
        if (invokedCount >= ManyListeners &&
            (invokedCount != warnedCount || delegates.size() != warnedOf)) {
            warnedCount = invokedCount;
            warnedOf = delegates.size();
            engine::Log::Warning("invoked: " + std::to_string(invokedCount) + "/" +
                                 std::to_string(delegates.size()));
        }
    }
}

void InventoryList::UpdatePlayerInventory() {
    // A new refresh starts over from the first counter, which is looked up at once.
    nextView = 0;
    if (!inventoryItems.empty()) {
        RefreshView(inventoryItems[0]);
        nextView = 1;
        lastRefresh = engine::Clock::frameCount;
    }
}

void InventoryList::Update() {
    // With three counters, index 0 is done by UpdatePlayerInventory and 1 and 2 by later frames;
    // nextView is then 3 and Update idles until the next restart. The frame check keeps Update
    // from adding a second counter in the frame that started the refresh.
    if (nextView >= inventoryItems.size() || lastRefresh == engine::Clock::frameCount)
        return;
    RefreshView(inventoryItems[nextView]);
    ++nextView;
    lastRefresh = engine::Clock::frameCount;
}

void InventoryList::RefreshView(InventoryItemView* view) {
    if (!view)
        return;
    PlayerData* data = playerStorageSO ? playerStorageSO->ConcretePlayerData() : nullptr;
    playerItem = data ? data->Inventory.GetInventoryItem(view->ResourceType) : nullptr;
    // No player record, no entry for the type and a count of zero or less all hide the counter.
    if (!playerItem || playerItem->Count <= 0)
        view->Hide();
    else
        view->Config(*playerItem);
}
