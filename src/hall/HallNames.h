#pragma once

#include <cstdio>
#include <string>

// A picture, animation or message key of the hall with one number in it ("hall_title_%d.png").
inline std::string numberedName(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}
