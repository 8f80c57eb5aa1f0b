#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

// A hierarchy of uniform hash grids over world space. Items (small integers) are inserted with
// their bounds once per frame, each into the finest level whose cells it covers no more than
// kMaxCellsPerItem of (the cell edge doubles from one level to the next), so a wide item (a
// detection sphere, a floor) takes a few coarse cells instead of many fine ones. A query visits
// every item whose cells meet the query box, each item once; on a level that holds fewer items
// than the box covers cells, it visits that level's items instead of walking the cells. Items
// too wide even for the coarsest level (or not finite) are kept in a list that every query
// visits. Reset keeps the memory, so a steady frame allocates nothing.
class BroadphaseGrid {
public:
    static constexpr int kMaxCellsPerItem = 64;
    static constexpr int kMaxCellsPerQuery = 512;
    static constexpr int kLevels = 12;

    void Reset(float cellSize);
    void Insert(int item, const Aabb& box);

    template <typename Visit>
    void Query(const Aabb& box, Visit&& visit) {
        if (++queryStamp == 0) {
            std::fill(visitedIn.begin(), visitedIn.end(), 0u);
            queryStamp = 1;
        }
        for (int item : large)
            VisitOnce(item, visit);
        for (uint32_t levels = usedLevels; levels != 0; levels &= levels - 1) {
            const int level = std::countr_zero(levels);
            const std::vector<int>& items = levelItems[static_cast<size_t>(level)];
            int lo[3], hi[3];
            if (!CellRange(box, level, lo, hi)) {
                for (int item : items)
                    VisitOnce(item, visit);
                continue;
            }
            const long long cells = CellCount(lo, hi);
            if (cells > kMaxCellsPerQuery || cells > static_cast<long long>(items.size())) {
                for (int item : items)
                    VisitOnce(item, visit);
                continue;
            }
            for (int x = lo[0]; x <= hi[0]; ++x) {
                for (int y = lo[1]; y <= hi[1]; ++y) {
                    for (int z = lo[2]; z <= hi[2]; ++z) {
                        int32_t head = Find(Key(level, x, y, z));
                        for (int32_t e = head; e >= 0; e = entries[static_cast<size_t>(e)].next) {
                            VisitOnce(entries[static_cast<size_t>(e)].item, visit);
                        }
                    }
                }
            }
        }
    }

    // Cell entries of all levels.
    size_t EntryCount() const { return entries.size(); }
    // Items every query visits.
    size_t LargeCount() const { return large.size(); }
    // Items on a level (0 is the finest).
    size_t LevelCount(int level) const { return levelItems[static_cast<size_t>(level)].size(); }

private:
    struct Bucket {
        uint64_t key = 0;
        uint32_t stamp = 0;
        int32_t head = -1;
    };
    struct Entry {
        int32_t item;
        int32_t next;
    };

    // Four bits of level, twenty of each cell coordinate.
    static uint64_t Key(int level, int x, int y, int z) {
        constexpr int64_t kBias = 1 << 19;
        constexpr uint64_t kMask = (1u << 20) - 1;
        return (static_cast<uint64_t>(level) << 60) |
               ((static_cast<uint64_t>(x + kBias) & kMask) << 40) |
               ((static_cast<uint64_t>(y + kBias) & kMask) << 20) |
               (static_cast<uint64_t>(z + kBias) & kMask);
    }
    static long long CellCount(const int lo[3], const int hi[3]) {
        return static_cast<long long>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) *
               (hi[2] - lo[2] + 1);
    }
    bool CellRange(const Aabb& box, int level, int lo[3], int hi[3]) const;
    int32_t Find(uint64_t key) const;
    int32_t& HeadFor(uint64_t key);
    void Grow();

    template <typename Visit>
    void VisitOnce(int item, Visit& visit) {
        uint32_t& visited = visitedIn[static_cast<size_t>(item)];
        if (visited == queryStamp)
            return;
        visited = queryStamp;
        visit(item);
    }

    std::vector<Bucket> buckets;
    std::vector<Entry> entries;
    std::vector<int> large;
    std::vector<int> levelItems[kLevels];
    // Per item, the stamp of the last query that visited it.
    std::vector<uint32_t> visitedIn;
    // The inverse cell edge of each level, and the levels that hold items (a bit each).
    float levelInverse[kLevels] = {};
    uint32_t usedLevels = 0;
    uint32_t stamp = 1;
    uint32_t queryStamp = 0;
    size_t used = 0;
};

}  // namespace engine
