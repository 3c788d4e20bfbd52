#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tide/base/Geometry.h"
#include "tide/base/Value.h"

namespace tide {

// XML property lists (dict, array, string, integer, real, true, false) to and from Value.
// Unreadable input gives an empty result and a log line, never an exception.

// The root value of a plist document; Value::Null when it does not parse.
Value readPlistValueFromData(const uint8_t* data, size_t size);
Value readPlistValueFromFile(const std::string& filename);

// The root dictionary; empty when the document does not parse or its root is not a dict.
ValueMap readPlistData(const uint8_t* data, size_t size);
ValueMap readPlistFile(const std::string& filename);
// The root array; empty when the document does not parse or its root is not an array.
ValueVector readPlistArrayFile(const std::string& filename);

// Dictionary keys are written in sorted order so that the output is stable.
std::string writePlistToString(const Value& root);
bool writePlistFile(const Value& root, const std::string& path);
bool writePlistFile(const ValueMap& root, const std::string& path);

// Brace notation: "{x,y}" for points and sizes, "{{x,y},{w,h}}" for rectangles. Text that is not
// exactly of that form (missing braces, wrong count, non-numbers, non-finite numbers, anything
// after the closing brace) reads as all zeros.
Vec2 pointFromString(const std::string& text);
Size sizeFromString(const std::string& text);
Rect rectFromString(const std::string& text);
std::string pointToString(const Vec2& point);
std::string sizeToString(const Size& size);
std::string rectToString(const Rect& rect);

}  // namespace tide
