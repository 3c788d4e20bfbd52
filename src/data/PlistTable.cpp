/*
 * Keeps a property-list dictionary as a map of texts and converts an entry to the wanted type at
 * each lookup. load empties the map and then uses overlay to fill it; the typed readers all go
 * through find, so an absent key gives that type's zero value.
 */
#include "data/PlistTable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "tide/resources/Plist.h"

void PlistTable::load(const std::string& path) {
    _texts.clear();
    overlay(path);
}

void PlistTable::overlay(const std::string& path) {
    for (const auto& entry : tide::readPlistFile(path)) {
        _texts[entry.first] = entry.second.asString();
    }
}

const std::string* PlistTable::find(const std::string& key) const {
    auto it = _texts.find(key);
    return it == _texts.end() ? nullptr : &it->second;
}

// The pointer leads into the stored text, so it must not be kept across a load or an overlay that
// replaces the entry.
const char* PlistTable::stringFromKey(const std::string& key) const {
    const std::string* text = find(key);
    return text ? text->c_str() : "";
}

int PlistTable::intFromKey(const std::string& key) const {
    const std::string* text = find(key);
    if (!text) return 0;
    // Text without leading digits gives 0, and 99999999999 is held at 2147483647 instead of
    // wrapping in the cast.
    long long v = std::strtoll(text->c_str(), nullptr, 10);
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return static_cast<int>(v);
}

float PlistTable::floatFromKey(const std::string& key) const {
    const std::string* text = find(key);
    return text ? std::strtof(text->c_str(), nullptr) : 0.0f;
}

bool PlistTable::booleanFromKey(const std::string& key) const {
    const std::string* text = find(key);
    // The comparison is exact: "0.0" and "False" count as true.
    return text && !text->empty() && *text != "0" && *text != "false";
}

tide::Vec2 PlistTable::pointFromKey(const std::string& key) const {
    const std::string* text = find(key);
    return text ? tide::pointFromString(*text) : tide::Vec2();
}

tide::Rect PlistTable::rectFromKey(const std::string& key) const {
    const std::string* text = find(key);
    return text ? tide::rectFromString(*text) : tide::Rect();
}

tide::Size PlistTable::sizeFromKey(const std::string& key) const {
    const std::string* text = find(key);
    return text ? tide::sizeFromString(*text) : tide::Size();
}
