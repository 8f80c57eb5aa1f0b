#include "engine/platform/HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The flags of the mapping that holds `address`, as the system lists them ("" when not found).
std::string MappingFlags(const void* address) {
    const auto at = reinterpret_cast<uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 &&
            line.find(':') > line.find(' ')) {
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line;
    }
    return "";
}

}  // namespace

// What the game allocates after the call (small records and big arrays alike) lands in memory
// marked for large pages.
TEST(HugePagesTest, WhatIsAllocatedAfterwardsIsMarkedForLargePages) {
    if (!engine::HugePages::PreferForHeap(size_t{64} << 20))
        GTEST_SKIP() << "this system gives no large pages to the heap";
    for (size_t bytes : {size_t{64}, size_t{4096}, size_t{1} << 20, size_t{8} << 20}) {
        SCOPED_TRACE(bytes);
        std::unique_ptr<char[]> block(new char[bytes]);
        block[0] = 1;
        const std::string flags = MappingFlags(block.get());
        ASSERT_FALSE(flags.empty());
        EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
    }
}
