/*
 * Keeps the first text set for a key and records each later attempt as a duplicate.
 */
#include "messages/MessageTable.h"

namespace content {

void MessageTable::set(const std::string& key, const std::string& text) {
    if (!entries_.emplace(key, text).second) duplicates_.push_back(key);
}

void MessageTable::setInt(const std::string& key, long long value) {
    set(key, std::to_string(value));
}

}  // namespace content
