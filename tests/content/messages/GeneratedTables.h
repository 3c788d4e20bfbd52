#pragma once

// Access to the message and scene tables as the build generated them into the asset pack, read
// back through the engine's own plist reader, the way the game reads them.

#include <optional>
#include <string>

#include "tide/base/StringFormat.h"
#include "tide/base/Value.h"

namespace deepshot::test {

// Path inside the generated asset pack.
std::string generatedAsset(const std::string& name);

// The table as a dictionary (empty when the file is missing or unreadable); loaded once per
// path and kept for the test run.
const tide::ValueMap& generatedTable(const std::string& name);

// The text under `key`; nothing when the key is absent or not a string.
std::optional<std::string> tableText(const tide::ValueMap& table, const std::string& key);

// The decimal number under `key`, read as strictly as a tuning number should be: the whole text
// must be an optional '-' and digits. Absent or other text fails the calling test.
long long tableNumber(const tide::ValueMap& table, const std::string& key);

// A key of a numbered family ("bljs_rate_%d").
template <typename... Numbers>
std::string key(const char* pattern, Numbers... numbers) {
    return tide::formatString(pattern, numbers...);
}

}  // namespace deepshot::test
