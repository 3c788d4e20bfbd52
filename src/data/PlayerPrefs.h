#pragma once

#include <string>

// The game's short way to the preferences store. Absent integer keys read 0, absent string keys
// "". The store keeps secrets such as "user_pwd" in the credential storage by itself, never in
// the plain preferences file.
class PlayerPrefs {
  public:
    static int getInt(const std::string& key, int fallback = 0);
    static void setInt(const std::string& key, int value);
    static std::string getString(const std::string& key, const std::string& fallback = "");
    static void setString(const std::string& key, const std::string& value);
    static void flush();
};
