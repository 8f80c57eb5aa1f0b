// libFuzzer target: each content file kind besides scenes and templates (ContentLoaderFuzz has
// those). The first byte picks the kind (balance.json, levels.json, resources.json, sounds.json),
// the rest is the file's text; it replaces that file in a scratch copy of the real content, which
// is then loaded as the game loads it. Bad content must be refused with engine::JsonError; any
// other escape, a crash or a hang is a fault.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "game/scene/GameAssets.h"

namespace {

namespace fs = std::filesystem;
constexpr std::array<const char*, 4> Kinds = {"balance.json", "levels.json", "resources.json",
                                              "sounds.json"};

struct Folder {
    fs::path root;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "helix-file-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        root = pattern;
        for (const auto& entry : fs::directory_iterator(HELIX_CONTENT_DIR))
            fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Restore(const char* name) const {
        fs::copy_file(fs::path(HELIX_CONTENT_DIR) / name, root / name,
                      fs::copy_options::overwrite_existing);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Folder folder;
    static const bool quiet = [] {
        engine::Log::SetMinimumPrintedLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    if (size == 0)
        return 0;
    const char* kind = Kinds[bytes[0] % Kinds.size()];
    std::string_view text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    {
        std::ofstream out(folder.root / kind, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    GameAssets assets;
    try {
        assets.LoadContent(folder.root);
    } catch (const engine::JsonError&) {
    }
    folder.Restore(kind);
    return 0;
}
