#pragma once

// Asks the processor to start loading the cache line that holds `address`, for a loop that will
// read it a little later. Only a hint: it changes nothing the program computes, and any address
// may be named (even one that is not mapped). The build option HELIX_PREFETCH=OFF turns every
// hint off, to measure what they bring.

namespace engine {

inline void Prefetch(const void* address) {
#if HELIX_PREFETCH
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// The same for a line about to be written.
inline void PrefetchForWrite(const void* address) {
#if HELIX_PREFETCH
    __builtin_prefetch(address, 1);
#else
    (void)address;
#endif
}

}  // namespace engine
