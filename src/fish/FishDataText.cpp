/*
 * Cuts table text into line views and turns single fields into numbers, with odd input giving a
 * value rather than an error.
 */
#include "fish/FishDataText.h"

#include <climits>
#include <cstdlib>

namespace fishdata {

std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        // In "a\n\nb" the second '\n' is found at begin itself, so nothing is added.
        if (end > begin) lines.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    return lines;
}

int toInt(const char* field) {
    const long value = std::strtol(field, nullptr, 10);
    // Where long has 64 bits, 3000000000 fits it and is cut here.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double toDouble(const char* field) {
    return std::strtod(field, nullptr);
}

}  // namespace fishdata
