#pragma once

#include <string>
#include <string_view>

namespace engine {

// The short name of a type ("Hub" for ::Hub or game::Hub), as used in log messages.
template <typename T>
std::string TypeName() {
    std::string_view f = __PRETTY_FUNCTION__;
    // g++ and clang both write "... [with T = Name; ...]" or "[T = Name]".
    auto start = f.find("T = ");
    if (start == std::string_view::npos)
        return std::string(f);
    start += 4;
    auto end = f.find_first_of(";]", start);
    std::string_view name = f.substr(start, end - start);
    // Drop template arguments and namespaces.
    auto angle = name.find('<');
    std::string_view base = angle == std::string_view::npos ? name : name.substr(0, angle);
    auto colon = base.rfind("::");
    if (colon != std::string_view::npos)
        base = base.substr(colon + 2);
    return std::string(base);
}

}  // namespace engine
