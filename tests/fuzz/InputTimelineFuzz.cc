// libFuzzer target: the input timeline (--input). Any text must be accepted or refused with a
// message naming the file and line; an accepted timeline hands out every event once, in order.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/headless/InputTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    InputTimeline timeline;
    std::string error;
    if (!timeline.Parse(text, "fuzz.jsonl", error)) {
        if (error.rfind("fuzz.jsonl:", 0) != 0) {
            std::fprintf(stderr, "a refusal that does not name the file and line: %s\n",
                         error.c_str());
            std::abort();
        }
        return 0;
    }
    double last = -1;
    std::size_t taken = 0;
    timeline.TakeDue(1e300, [&](const InputEvent& e) {
        if (!(e.t >= last)) {
            std::fprintf(stderr, "events out of order\n");
            std::abort();
        }
        last = e.t;
        ++taken;
    });
    std::size_t again = 0;
    timeline.TakeDue(1e300, [&](const InputEvent&) { ++again; });
    if (again != 0) {
        std::fprintf(stderr, "an event was handed out twice (%zu)\n", taken);
        std::abort();
    }
    return 0;
}
