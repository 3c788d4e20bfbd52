#include "tide/services/CredentialStore.h"

#include <sys/stat.h>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Plist.h"

namespace tide {

namespace {
constexpr mode_t kOwnerOnly = 0600;
}

CredentialStore* CredentialStore::getInstance() {
    static CredentialStore instance;
    return &instance;
}

std::string CredentialStore::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void CredentialStore::ensureLoaded() {
    std::string dir = FileUtils::getInstance()->getWritablePath();
    if (dir == _directory) return;
    _directory = dir;
    _values.clear();
    std::string path = dir + kFileName;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    if ((st.st_mode & 077) != 0) {
        // Someone widened the permissions: narrow them again before reading the secrets.
        if (::chmod(path.c_str(), kOwnerOnly) == 0) {
            log("credential store %s was readable by others; access narrowed to its owner",
                path.c_str());
        } else {
            log("credential store %s is readable by others and cannot be narrowed", path.c_str());
        }
    }
    Value root = readPlistValueFromFile(path);
    if (root.getType() != Value::Type::MAP) {
        log("credential store %s is unreadable; starting empty", path.c_str());
        return;
    }
    for (const auto& kv : root.asValueMap()) _values[kv.first] = kv.second.asString();
}

bool CredentialStore::save(const std::map<std::string, std::string>& values) {
    ValueMap map;
    for (const auto& kv : values) map[kv.first] = Value(kv.second);
    std::string path = _directory + kFileName;
    if (!FileUtils::getInstance()->writeStringToFile(writePlistToString(Value(map)), path,
                                                     kOwnerOnly)) {
        log("credential store %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

std::string CredentialStore::get(const std::string& key) {
    ensureLoaded();
    auto it = _values.find(key);
    return it == _values.end() ? "" : it->second;
}

bool CredentialStore::has(const std::string& key) {
    ensureLoaded();
    return _values.count(key) > 0;
}

bool CredentialStore::set(const std::string& key, const std::string& value) {
    ensureLoaded();
    auto next = _values;
    next[key] = value;
    if (!save(next)) return false;
    _values = std::move(next);
    return true;
}

bool CredentialStore::erase(const std::string& key) {
    ensureLoaded();
    if (!_values.count(key)) return true;
    auto next = _values;
    next.erase(key);
    if (!save(next)) return false;
    _values = std::move(next);
    return true;
}

}  // namespace tide
