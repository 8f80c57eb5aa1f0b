/*
 * Copies the format from left to right and puts in arguments on the way. Inserted text is not
 * scanned again, so an argument holding "{1}" stays as written.
 */
#include "game/ui/TextFormat.h"

#include <vector>

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
    std::vector<std::string_view> list(args);
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            size_t close = format.find('}', i + 1);
            // Takes one to three digits: "{0}" spans 2 and "{123}" spans 4, while "{}" and
            // "{1234}" remain text.
            if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(format[k] - '0');
                }
                if (digits && index < list.size()) {
                    out.append(list[index]);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the brace is copied on a mismatch, so "{{0}" with 7 gives "{7".
        out.push_back(format[i]);
        ++i;
    }
    return out;
}

std::string FormatText(std::string_view format, long long arg0) {
    // A named string, because the argument list holds only a view into it.
    std::string a = std::to_string(arg0);
    return FormatText(format, {a});
}

std::string FormatText(std::string_view format, long long arg0, long long arg1) {
    std::string a = std::to_string(arg0);
    std::string b = std::to_string(arg1);
    return FormatText(format, {a, b});
}
