#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills a label format: every "{0}", "{1}", ... is replaced by that argument; placeholders
// without an argument stay as they are.
std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);
std::string FormatText(std::string_view format, long long arg0);
std::string FormatText(std::string_view format, long long arg0, long long arg1);
