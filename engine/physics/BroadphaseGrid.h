#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

// A uniform hash grid over world space. Items (small integers) are inserted with their bounds
// once per frame; a query visits every item whose cells meet the query box, each item once.
// Items covering too many cells (floors) are kept in a list that every query visits.
// Reset keeps the memory, so a steady frame allocates nothing.
class BroadphaseGrid {
public:
    static constexpr int kMaxCellsPerItem = 64;
    static constexpr int kMaxCellsPerQuery = 512;

    void Reset(float cellSize);
    void Insert(int item, const Aabb& box);

    template <typename Visit>
    void Query(const Aabb& box, Visit&& visit) {
        if (++queryStamp == 0) {
            std::fill(marks.begin(), marks.end(), 0u);
            queryStamp = 1;
        }
        for (int item : large)
            VisitOnce(item, visit);
        int lo[3], hi[3];
        if (!CellRange(box, lo, hi) || CellCount(lo, hi) > kMaxCellsPerQuery) {
            for (const Entry& e : entries)
                VisitOnce(e.item, visit);
            return;
        }
        for (int x = lo[0]; x <= hi[0]; ++x) {
            for (int y = lo[1]; y <= hi[1]; ++y) {
                for (int z = lo[2]; z <= hi[2]; ++z) {
                    int32_t head = Find(Key(x, y, z));
                    for (int32_t e = head; e >= 0; e = entries[static_cast<size_t>(e)].next) {
                        VisitOnce(entries[static_cast<size_t>(e)].item, visit);
                    }
                }
            }
        }
    }

    size_t EntryCount() const { return entries.size(); }
    size_t LargeCount() const { return large.size(); }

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

    static uint64_t Key(int x, int y, int z) {
        constexpr int64_t kBias = 1 << 20;
        constexpr uint64_t kMask = (1u << 21) - 1;
        return ((static_cast<uint64_t>(x + kBias) & kMask) << 42) |
               ((static_cast<uint64_t>(y + kBias) & kMask) << 21) |
               (static_cast<uint64_t>(z + kBias) & kMask);
    }
    static long long CellCount(const int lo[3], const int hi[3]) {
        return static_cast<long long>(hi[0] - lo[0] + 1) * (hi[1] - lo[1] + 1) *
               (hi[2] - lo[2] + 1);
    }
    bool CellRange(const Aabb& box, int lo[3], int hi[3]) const;
    int32_t Find(uint64_t key) const;
    int32_t& HeadFor(uint64_t key);
    void Grow();

    template <typename Visit>
    void VisitOnce(int item, Visit& visit) {
        uint32_t& mark = marks[static_cast<size_t>(item)];
        if (mark == queryStamp)
            return;
        mark = queryStamp;
        visit(item);
    }

    std::vector<Bucket> buckets;
    std::vector<Entry> entries;
    std::vector<int> large;
    std::vector<uint32_t> marks;
    float inverseCell = 0.25f;
    uint32_t stamp = 1;
    uint32_t queryStamp = 0;
    size_t used = 0;
};

}  // namespace engine
