#pragma once

#include <map>
#include <string>

namespace tide {

// Protected storage for secrets such as the account password: a file in the data directory that
// only its user may read (mode 0600), kept apart from the preferences store. Values are written
// at once (atomically) and are never logged. Follows the engine's writable path.
class CredentialStore {
  public:
    static constexpr const char* kFileName = "credentials.plist";

    static CredentialStore* getInstance();

    // "" when absent.
    std::string get(const std::string& key);
    bool has(const std::string& key);
    // False when the file cannot be written; the value is then not kept either.
    bool set(const std::string& key, const std::string& value);
    bool erase(const std::string& key);
    std::string getFilePath();

  private:
    CredentialStore() = default;
    void ensureLoaded();
    bool save(const std::map<std::string, std::string>& values);

    std::string _directory;  // data directory the values were read from
    std::map<std::string, std::string> _values;
};

}  // namespace tide
