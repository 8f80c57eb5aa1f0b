// libFuzzer target: the whole settings store as it starts. An input is the text of settings.json,
// optionally followed by a line "%%" and the text of its backup; both are written into a scratch
// data folder and loaded. Load must never crash or hang, must keep the damaged bytes on disk, and
// whatever it ends with must save and load back cleanly to the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/storage/StoreFileReader.h"

namespace {

namespace fs = std::filesystem;
constexpr std::string_view Separator = "\n%%\n";

fs::path Scratch() {
    std::string pattern = (fs::temp_directory_path() / "helix-store-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern;
}

void Write(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const fs::path dir = Scratch();
    static const bool quiet = [] {
        engine::Log::SetMinimumPrintedLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::string_view file = input, backup;
    bool hasBackup = false;
    if (std::size_t at = input.find(Separator); at != std::string_view::npos) {
        file = input.substr(0, at);
        backup = input.substr(at + Separator.size());
        hasBackup = true;
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    Write(dir / "settings.json", file);
    if (hasBackup)
        Write(dir / "settings.json.bak", backup);

    // The reader on its own: a sound text is read whole.
    engine::StoreFileContents contents = engine::StoreFileReader::Read(file);
    if (contents.problem.empty() && !contents.notStrings.empty())
        Fault("non-string values were taken as a sound store");

    engine::SettingsStore store(dir);
    const bool clean = store.Load();
    if (!clean && store.ReadError().empty()) {
        // Damage is moved aside byte for byte, never lost.
        if (store.DamagedCopy().empty() || Read(store.DamagedCopy()) != file)
            Fault("a damaged store was not kept as it was");
    }
    if (!store.Save())
        Fault("the store could not be saved");
    engine::SettingsStore again(dir);
    if (!again.Load())
        Fault("a saved store does not load cleanly");
    if (again.Keys() != store.Keys())
        Fault("a saved store loads back with other keys");
    for (const std::string& key : store.Keys()) {
        // Every value read is valid UTF-8 (the reader checks it), so it comes back as it was.
        if (again.Get(key) != store.Get(key))
            Fault("a value of a sound store changed through a save");
    }
    return 0;
}
