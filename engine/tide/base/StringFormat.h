#pragma once

#include <cstdio>
#include <string>

namespace tide {

// printf-style formatting into a string of whatever length it needs, for keys and file names
// built from numbers ("fish_%d_num"). The pattern is always one of our own, never outside text.
template <typename... Args>
std::string formatString(const char* pattern, Args... args) {
    const int length = std::snprintf(nullptr, 0, pattern, args...);
    if (length <= 0) return std::string();
    std::string out(static_cast<size_t>(length), '\0');
    std::snprintf(&out[0], out.size() + 1, pattern, args...);
    return out;
}

}  // namespace tide
