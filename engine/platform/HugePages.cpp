#include "engine/platform/HugePages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

bool HugePages::PreferForHeap(size_t reserve) {
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    // Blocks of any size below the reserve come from the heap, and the heap keeps its top.
    const int keep = static_cast<int>(std::min<size_t>(reserve, size_t{1} << 30));
    mallopt(M_MMAP_THRESHOLD, std::min(keep, 32 << 20));
    mallopt(M_TRIM_THRESHOLD, keep);
    mallopt(M_TOP_PAD, keep);
    // One block past the heap's free top makes it grow by the reserve; freed, it stays as top.
    void* block = std::malloc(16 << 20);
    if (!block)
        return false;
    std::free(block);
    // The whole heap, what was allocated before included (it is one range of addresses).
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const size_t heap = mallinfo2().arena;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (end - heap) & ~(page - 1);
    if (heap == 0 || end <= start)
        return false;
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0;
#else
    (void)reserve;
    return false;
#endif
}

}  // namespace engine
