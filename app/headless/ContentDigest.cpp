/*
 * Works in two passes: the first gathers the relative names of the regular files and sorts them,
 * the second streams each file in 64 KiB blocks through one running hash. A walk that fails or a
 * file that cannot be opened gives an empty string.
 */
#include "app/headless/ContentDigest.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

class Fnv1a {
public:
    void Add(const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            hash ^= static_cast<unsigned char>(data[i]);
            hash *= 0x100000001b3ull;
        }
    }
    // The counted terminating zero keeps neighbouring strings apart: "ab" then "c" feeds different
    // bytes from "a" then "bc".
    void Add(const std::string& text) { Add(text.data(), text.size() + 1); }  // with its end
    uint64_t Value() const { return hash; }

private:
    uint64_t hash = 0xcbf29ce484222325ull;
};

}  // namespace

std::string ContentDigest::Of(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), folder, ec).generic_string());
    }
    if (ec)
        return {};
    // Directory iteration has no fixed order, so without the sort equal folders could give
    // different digests.
    std::sort(files.begin(), files.end());
    Fnv1a digest;
    std::vector<char> buffer(1 << 16);
    for (const std::string& name : files) {
        digest.Add(name);
        digest.Add(std::to_string(fs::file_size(folder / name, ec)));
        std::ifstream in(folder / name, std::ios::binary);
        if (!in)
            return {};
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            digest.Add(buffer.data(), static_cast<size_t>(in.gcount()));
        }
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest.Value()));
    return hex;
}
