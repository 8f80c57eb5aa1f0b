// libFuzzer target: the content loader. An input is the text of one scene file, optionally
// followed by a line "%%" and the text of one template file; both are written into a scratch
// content folder (holding the real content's other files) and loaded against the game's real
// component registry. Bad content must be refused with engine::JsonError; anything else
// escaping Load, a crash or a hang is a fault.
// Nothing is built: building from validated content is covered by the tests.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/JsonReader.h"
#include "game/scene/ContentLoader.h"
#include "game/scene/GameAssets.h"

namespace {

constexpr std::string_view Separator = "\n%%\n";

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::string_view(value) != "0";
}

struct Folder {
    std::filesystem::path root;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "helix-content-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        root = pattern;
        // The real content's other files: the checks other parts run on a load read their own
        // (resources, sounds, balance, ...). Its templates only with HELIX_FUZZ_REAL_TEMPLATES=1:
        // with them a valid input gets through every check, but each run is some 200 times
        // slower; without them an input that compiles is refused by the first check that
        // misses a template.
        const bool realTemplates = EnvSet("HELIX_FUZZ_REAL_TEMPLATES");
        for (const auto& entry : std::filesystem::directory_iterator(HELIX_CONTENT_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name == "scenes" || (name == "templates" && !realTemplates))
                continue;
            std::filesystem::copy(entry.path(), root / name,
                                  std::filesystem::copy_options::recursive);
        }
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void WriteOrRemove(const std::filesystem::path& file, const std::string_view* text) {
    if (!text) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text->data(), static_cast<std::streamsize>(text->size()));
    if (!out) {
        std::perror("write");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Folder folder;
    static GameAssets* assets = new GameAssets();  // the registry of every game type
    // HELIX_FUZZ_VERBOSE=1 tells for each input whether it loaded (to check new seeds).
    static const bool verbose = EnvSet("HELIX_FUZZ_VERBOSE");

    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::string_view scene = input, templates;
    bool hasTemplates = false;
    if (size_t at = input.find(Separator); at != std::string_view::npos) {
        scene = input.substr(0, at);
        templates = input.substr(at + Separator.size());
        hasTemplates = true;
    }
    WriteOrRemove(folder.root / "scenes" / "fuzz.json", &scene);
    WriteOrRemove(folder.root / "templates" / "fuzz.json", hasTemplates ? &templates : nullptr);

    ContentLoader loader(assets->Registry());
    try {
        loader.Load(folder.root);
    } catch (const engine::JsonError& e) {
        if (verbose)
            std::fprintf(stderr, "refused: %s\n", e.what());
        return 0;
    }
    if (verbose)
        std::fprintf(stderr, "accepted\n");
    if (!loader.HasScene("scenes/fuzz.json")) {
        std::fprintf(stderr, "content was accepted but its scene is missing\n");
        std::abort();
    }
    return 0;
}
