#include "messages/MessageTable.h"

#include <cstdio>

namespace content {

void MessageTable::set(const std::string& key, const std::string& text) {
    if (!entries_.emplace(key, text).second) duplicates_.push_back(key);
}

void MessageTable::setInt(const std::string& key, long long value) {
    set(key, std::to_string(value));
}

std::string formatKey(const char* pattern, int a) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a);
    return buffer;
}

std::string formatKey(const char* pattern, int a, int b) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace content
