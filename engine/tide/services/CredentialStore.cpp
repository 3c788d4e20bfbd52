/*
 * Keeps key and value strings in memory as a copy of one plist file in the writable directory.
 * Each public read or change first calls ensureLoaded, which reads the file once per directory and
 * again only when the writable path changes. Changes are made on a copy of the map and written out
 * before that copy replaces the one in memory, so a failed write alters neither answer nor state.
 */
#include "tide/services/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Plist.h"

namespace tide {

namespace {
// Used both to narrow an existing file and to create the one that save writes.
constexpr mode_t kOwnerOnly = 0600;
constexpr off_t kMaxFileBytes = 1024 * 1024;
}  // namespace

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
    // Recorded before the file is opened, so a failed load is not retried on each call. Clearing
    // the map keeps values of the previous directory from showing up in this one.
    _directory = dir;
    _values.clear();
    std::string path = dir + kFileName;
    // Never through a symbolic link, never blocking on a FIFO, and only a regular file of this
    // user: anything else at the path is not the store, and is neither narrowed nor read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno != ENOENT) {
            log("credential store %s cannot be opened (%s); starting empty", path.c_str(),
                std::strerror(errno));
        }
        return;
    }
    std::vector<uint8_t> data;
    struct stat st {};
    // The checks use the open descriptor, not the path, so they describe the very file that is
    // read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        log("credential store %s is not a regular file of this user; starting empty", path.c_str());
    } else if (st.st_size > kMaxFileBytes) {
        log("credential store %s is too large to be the store; starting empty", path.c_str());
    } else {
        // Any group or other bit counts: 0644 & 077 is 044, so the file is narrowed, while 0600 &
        // 077 is 0. Reading goes on even if narrowing fails.
        if ((st.st_mode & 077) != 0) {
            // Someone widened the permissions: narrow them again before reading the secrets.
            if (::fchmod(fd, kOwnerOnly) == 0) {
                log("credential store %s was readable by others; access narrowed to its owner",
                    path.c_str());
            } else {
                log("credential store %s is readable by others and cannot be narrowed",
                    path.c_str());
            }
        }
        uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            data.insert(data.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    // Covers a refused file as well as an empty one; the map stays empty.
    if (data.empty()) return;
    Value root = readPlistValueFromData(data.data(), data.size());
    if (root.getType() != Value::Type::MAP) {
        log("credential store %s is unreadable; starting empty", path.c_str());
        return;
    }
    for (const auto& kv : root.asValueMap()) _values[kv.first] = kv.second.asString();
}

// Writes the whole map, not one entry, to the directory ensureLoaded recorded, so that call must
// come first.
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
    // Tells a stored empty value from an absent key, which get cannot.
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
    // An absent key already meets the request, so this succeeds without writing the file.
    if (!_values.count(key)) return true;
    auto next = _values;
    next.erase(key);
    if (!save(next)) return false;
    _values = std::move(next);
    return true;
}

}  // namespace tide
