#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/resources/GridPoint.h"

// An ordered list of slots with busy flags (output shelves, waiting areas, team areas).
class CustomGrid : public engine::Component {
public:
    // Set up in content; the list is not resized during play (slots are referred to by address).
    std::vector<GridPoint> gridPoints;

    std::vector<GridPoint>& Points() { return gridPoints; }
    int Size() const { return static_cast<int>(gridPoints.size()); }
    // Slots taken.
    int Count() const;
    // The first slot that is not busy, or null. Does not mark it.
    GridPoint* GetFreePoint();
    void ResetPoints();
};
