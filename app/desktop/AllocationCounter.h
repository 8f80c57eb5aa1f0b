#pragma once

#include <cstdint>

// Counts the program's heap allocations (operator new), to show that a steady frame allocates
// nothing. Linking this file into the window replaces the global operator new with one that
// adds one to a counter and then allocates as usual.
class AllocationCounter {
public:
    // Allocations since the start of the program.
    static uint64_t Count();
};
