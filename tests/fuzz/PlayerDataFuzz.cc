// libFuzzer target: the save-document reader. Any text must come back as a result (never an
// exception, crash or hang), and a document read cleanly must write and read back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/progress/PlayerDataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(bytes), size);
    PlayerDataParseResult first = PlayerDataJson::Parse(text);
    if (!first.data)
        return 0;
    // Whatever was read, defaults filled in, must survive a save and a load unchanged.
    const std::string written = PlayerDataJson::ToJson(*first.data);
    PlayerDataParseResult second = PlayerDataJson::Parse(written);
    if (!second.Clean()) {
        std::fprintf(stderr, "a written document does not read back cleanly:\n%s\n",
                     written.c_str());
        for (const std::string& problem : second.problems)
            std::fprintf(stderr, "  %s\n", problem.c_str());
        std::abort();
    }
    if (PlayerDataJson::ToJson(*second.data) != written) {
        std::fprintf(stderr, "a written document changes when read back:\n%s\n", written.c_str());
        std::abort();
    }
    return 0;
}
