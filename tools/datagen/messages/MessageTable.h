#pragma once

// A key-to-text table as the game's message and scene tables hold it: every value is a string,
// numbers are stored as their decimal text. Keys are kept sorted so the written file is the same
// byte for byte on every run. Setting a key twice is a fault of the data and is remembered, so
// the generator can refuse to write a table in which one entry silently replaced another.

#include <map>
#include <string>
#include <vector>

#include "tide/base/StringFormat.h"

namespace content {

class MessageTable {
  public:
    void set(const std::string& key, const std::string& text);
    void setInt(const std::string& key, long long value);

    const std::map<std::string, std::string>& entries() const { return entries_; }
    const std::vector<std::string>& duplicateKeys() const { return duplicates_; }

  private:
    std::map<std::string, std::string> entries_;
    std::vector<std::string> duplicates_;
};

// Key families of the tables ("bljs_rate_%d") are built with it.
using tide::formatString;

}  // namespace content
