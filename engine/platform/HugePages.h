#pragma once

#include <cstddef>

namespace engine {

// The game's objects are many and small and a big fight walks tens of thousands of them each
// frame, scattered over a few tens of megabytes: with the usual 4 KB pages most of those walks
// also miss the processor's address cache. Called first thing in main, this asks the system to
// back the heap the game is about to fill with large (2 MB) pages where it can: the heap is
// grown by `reserve` bytes of address space at once (memory is only used once touched), marked
// for large pages, and kept (freed memory stays in it instead of going back to the system in
// small pieces). Large blocks come from the heap too. A system without large pages changes
// nothing. True when the heap was marked.
class HugePages {
public:
    static constexpr size_t kDefaultReserve = size_t{512} << 20;
    static bool PreferForHeap(size_t reserve = kDefaultReserve);
};

}  // namespace engine
