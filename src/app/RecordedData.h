#pragma once

// The data directory as a recording keeps it: every file the game reads at start (value files,
// the preferences store, the data archive), without the lock and without the stored password,
// whose value is replaced by a marker. A replay lays the files out in a fresh directory of its own.

#include <map>
#include <string>

namespace RecordedData {

// What a recording keeps of credentials.plist's "user_pwd" when one is stored.
constexpr const char* kPasswordMarker = "(left out of the recording)";

std::map<std::string, std::string> snapshot(const std::string& dir);
// `files` in `dir` (which must be absent or empty), or without one in a new directory under the
// system's temporary one; the directory with a trailing separator, empty when it cannot be made.
std::string layOut(const std::map<std::string, std::string>& files, const std::string& dir = "");
// The stored password's value replaced by the marker (an empty one stays empty).
std::string withoutPassword(const std::string& credentials);

}  // namespace RecordedData
