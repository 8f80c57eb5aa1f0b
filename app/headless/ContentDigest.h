#pragma once

#include <filesystem>
#include <string>

// A digest of a content folder: every file's path (relative, '/'-separated), size and bytes, in
// path order, through 64-bit FNV-1a, as 16 hexadecimal digits. Two folders with the same files give
// the same digest on any machine.
class ContentDigest {
public:
    // Empty when the folder cannot be read.
    static std::string Of(const std::filesystem::path& folder);
};
