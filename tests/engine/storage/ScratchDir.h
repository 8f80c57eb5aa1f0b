/*
 * Gives a test its own temporary directory, tied to the lifetime of a ScratchDir, and helpers that
 * write and read whole files byte for byte.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testutil {

// A fresh directory for one test, removed with everything in it afterwards.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "helix-test-XXXXXX");
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and returns
        // null on failure.
        char* made = ::mkdtemp(pattern.data());
        if (made)
            path = made;
    }
    ~ScratchDir() {
        std::error_code ec;
        // Owner rights are added back first, since a directory without them cannot be emptied. The
        // error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path, ec);
    }
    // A copy would delete the same directory a second time, while the other object may still be
    // using it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

private:
    std::filesystem::path path;
};

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace testutil
