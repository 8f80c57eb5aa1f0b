/*
 * Files item bounds into an open-addressed hash table of cells, where each bucket heads a linked
 * list threaded by index through `entries`. Reset has to run before the first Insert: it sets the
 * cell sizes, allocates the buckets and empties the table by advancing `stamp`, so a bucket is
 * occupied only while its stamp matches. Insert chooses a level and links the item into each
 * covered cell through HeadFor; Find reads the same chains back.
 */
#include "engine/physics/BroadphaseGrid.h"

#include <algorithm>

namespace engine {

namespace {

// All 64 bits of the key reach the low bits of the result (x, y and z each fill a third).
size_t HashKey(uint64_t key, size_t mask) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ull;
    key ^= key >> 33;
    return static_cast<size_t>(key) & mask;
}

// Cell coordinates stay within the twenty bits a key keeps for each.
constexpr float kCellLimit = static_cast<float>(1 << 18);

}  // namespace

void BroadphaseGrid::Reset(float cellSize) {
    const float inverseCell = cellSize > 0.f ? 1.f / cellSize : 0.25f;
    for (int level = 0; level < kLevels; ++level)
        levelInverse[level] = std::ldexp(inverseCell, -level);
    usedLevels = 0;
    // When the counter wraps to 0, stamps from long ago could match again, so they are all
    // cleared; 0 then stays the mark of an empty bucket.
    if (++stamp == 0) {
        for (Bucket& b : buckets)
            b.stamp = 0;
        stamp = 1;
    }
    used = 0;
    entries.clear();
    large.clear();
    for (std::vector<int>& items : levelItems)
        items.clear();
    if (buckets.empty())
        buckets.resize(1024);
}

bool BroadphaseGrid::CellRange(const Aabb& box, int level, int lo[3], int hi[3]) const {
    const float inverse = levelInverse[level];
    for (int i = 0; i < 3; ++i) {
        float a = box.min[i] * inverse;
        float b = box.max[i] * inverse;
        if (!std::isfinite(a) || !std::isfinite(b) || a < -kCellLimit || b > kCellLimit) {
            return false;
        }
        lo[i] = static_cast<int>(std::floor(a));
        hi[i] = static_cast<int>(std::floor(b));
        if (hi[i] < lo[i])
            return false;
    }
    return true;
}

void BroadphaseGrid::Insert(int item, const Aabb& box) {
    if (static_cast<size_t>(item) >= visitedIn.size()) {
        visitedIn.resize(std::max(static_cast<size_t>(item) + 1, visitedIn.size() * 2), 0u);
    }
    int lo[3], hi[3];
    int level = 0;
    // With a cell edge of 4, a cube from 0 to 40 covers 11, 6, then 3 cells per axis; 1331 and 216
    // exceed 64, so 27 cells on level 2 are used.
    for (;; ++level) {
        if (level == kLevels || !CellRange(box, level, lo, hi)) {
            large.push_back(item);
            return;
        }
        if (CellCount(lo, hi) <= kMaxCellsPerItem)
            break;
    }
    levelItems[static_cast<size_t>(level)].push_back(item);
    usedLevels |= 1u << level;
    for (int x = lo[0]; x <= hi[0]; ++x) {
        for (int y = lo[1]; y <= hi[1]; ++y) {
            for (int z = lo[2]; z <= hi[2]; ++z) {
                // The reference is fetched anew for each cell because a later HeadFor may grow the
                // table and invalidate it.
                int32_t& head = HeadFor(Key(level, x, y, z));
                entries.push_back({item, head});
                head = static_cast<int32_t>(entries.size() - 1);
            }
        }
    }
}

int32_t BroadphaseGrid::Find(uint64_t key) const {
    size_t mask = buckets.size() - 1;
    for (size_t i = HashKey(key, mask);; i = (i + 1) & mask) {
        const Bucket& b = buckets[i];
        // A stale bucket ends the probe; one exists because HeadFor keeps the table at most half
        // full.
        if (b.stamp != stamp)
            return -1;
        if (b.key == key)
            return b.head;
    }
}

int32_t& BroadphaseGrid::HeadFor(uint64_t key) {
    // Of 1024 buckets, 512 may fill; the next call doubles the table, keeping the size a power of
    // two for the mask.
    if ((used + 1) * 2 > buckets.size())
        Grow();
    size_t mask = buckets.size() - 1;
    for (size_t i = HashKey(key, mask);; i = (i + 1) & mask) {
        Bucket& b = buckets[i];
        if (b.stamp != stamp) {
            b.stamp = stamp;
            b.key = key;
            b.head = -1;
            ++used;
            return b.head;
        }
        if (b.key == key)
            return b.head;
    }
}

void BroadphaseGrid::Grow() {
    std::vector<Bucket> old = std::move(buckets);
    buckets.assign(old.size() * 2, Bucket{});
    size_t mask = buckets.size() - 1;
    for (const Bucket& b : old) {
        if (b.stamp != stamp)
            continue;
        for (size_t i = HashKey(b.key, mask);; i = (i + 1) & mask) {
            if (buckets[i].stamp != stamp) {
                // Chains survive the move because `head` is an index into `entries`.
                buckets[i] = b;
                break;
            }
        }
    }
}

}  // namespace engine
