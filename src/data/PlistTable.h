#pragma once

#include <string>
#include <unordered_map>

#include "data/MessageFormat.h"
#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"

// A read-only table of text values by key, loaded from a property-list dictionary: the message
// table and the per-scene fish tables. A missing or unreadable file is an empty table, in which
// every text reads "", every number 0 and every flag false.
class PlistTable : public tide::Ref {
  public:
    const char* stringFromKey(const std::string& key) const;
    int intFromKey(const std::string& key) const;
    float floatFromKey(const std::string& key) const;
    bool booleanFromKey(const std::string& key) const;
    tide::Vec2 pointFromKey(const std::string& key) const;
    tide::Rect rectFromKey(const std::string& key) const;
    tide::Size sizeFromKey(const std::string& key) const;

    // The message of `key` filled with `args` through the checked formatter: a message whose
    // placeholders do not match the arguments is shown as it stands.
    template <typename... Args>
    std::string format(const std::string& key, Args&&... args) const {
        return formatMessage(key, stringFromKey(key), {MessageArg(std::forward<Args>(args))...});
    }

    bool isLoaded() const { return !_texts.empty(); }

  protected:
    void load(const std::string& path);
    // Lays the entries of another table over this one's (a missing file changes nothing).
    void overlay(const std::string& path);

  private:
    const std::string* find(const std::string& key) const;

    // Every entry as text: numbers are stored as their decimal text in these tables, and an entry
    // written as a plist number reads the same way.
    std::unordered_map<std::string, std::string> _texts;
};
