/*
 * Hands out slots by scanning busy flags in list order; callers mark the slot themselves, so two
 * calls without marking return the same one.
 */
#include "game/resources/CustomGrid.h"

int CustomGrid::Count() const {
    int count = 0;
    for (const GridPoint& point : gridPoints)
        count += point.IsBusy ? 1 : 0;
    return count;
}

GridPoint* CustomGrid::GetFreePoint() {
    for (GridPoint& point : gridPoints) {
        if (!point.IsBusy)
            return &point;
    }
    return nullptr;
}

void CustomGrid::ResetPoints() {
    for (GridPoint& point : gridPoints)
        point.IsBusy = false;
}
