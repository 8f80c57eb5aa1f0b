#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Routine.h"
#include "game/frame/ResourceType.h"
#include "game/ui/StepwiseEvent.h"

class InventoryItem;
class InventoryItemView;
class PlayerStorage;

// The row of resource counters. A never-ending routine keeps them in step with the saved
// inventory, one counter per frame, and calls the listeners of UpdatePlayerInventoryAction one
// at a time, 0.1 s apart, so that no cycle does all its work in one frame.
class InventoryList : public engine::Component {
public:
    // Cycles that call this many listeners or more are reported with a warning, once for each
    // count that differs from the last one reported (the same count every cycle is said once).
    static constexpr int ManyListeners = 6;

    PlayerStorage* playerStorageSO = nullptr;
    std::vector<InventoryItemView*> inventoryItems;
    // Called once per cycle, each listener 0.1 s after the previous one.
    inline static StepwiseEvent UpdatePlayerInventoryAction;

    // The first counter of that resource type, or null.
    InventoryItemView* GetInventoryItemView(ResourceType resourceType) const;
    // Stops the running update routine, if any, and starts a new one.
    void StartUpdateList();
    // Starts a refresh of the counters: the first now, then one per frame.
    void UpdatePlayerInventory();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine UpdateList();
    void RefreshView(InventoryItemView* view);

    engine::RoutineHandle updateRoutine;
    InventoryItem* playerItem = nullptr;
    std::vector<StepwiseEvent::ListenerPtr> delegates;
    int invokedCount = 0;
    int warnedCount = 0;  // the counts in the last warning (none yet: 0)
    size_t warnedOf = 0;
    size_t nextView = 0;         // the refresh in progress: the next counter to look up
    long long lastRefresh = -1;  // frame of the last counter refreshed
};
