#include "tide/resources/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "tide/base/Log.h"

namespace tide {

namespace {

std::string withTrailingSeparator(std::string path) {
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    uint8_t buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.insert(out.end(), buffer, buffer + n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string parentDirectory(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void syncPath(const std::string& path, int extraFlags) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | extraFlags);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withTrailingSeparator(path);
    if (p.empty()) return;
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& existing : _searchPaths) {
        if (existing == p) return;
    }
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), p);
    } else {
        _searchPaths.push_back(p);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> normalised;
    for (const auto& p : paths) {
        if (!p.empty()) normalised.push_back(withTrailingSeparator(p));
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = std::move(normalised);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (filename.front() == '/') return isRegularFile(filename) ? filename : "";
    for (const auto& dir : getSearchPaths()) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    // No search path matched: a name relative to the working directory still counts.
    return isRegularFile(filename) ? filename : "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<uint8_t> data;
    std::string path = fullPathForFilename(filename);
    if (path.empty() || !readWholeFile(path, data)) data.clear();
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

std::optional<std::vector<uint8_t>> FileUtils::getFileDataFromZip(
    const std::string& zipPath, const std::string& entryName) const {
    std::string path = fullPathForFilename(zipPath);
    if (path.empty() || entryName.empty()) return std::nullopt;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        log("zip: cannot open %s (error %d)", path.c_str(), error);
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> result;
    if (zip_file_t* entry = zip_fopen(archive, entryName.c_str(), 0)) {
        std::vector<uint8_t> data;
        uint8_t buffer[64 * 1024];
        bool ok = true;
        for (;;) {
            zip_int64_t n = zip_fread(entry, buffer, sizeof buffer);
            if (n < 0) {
                ok = false;  // damaged entry (bad CRC or compressed data)
                break;
            }
            if (n == 0) break;
            data.insert(data.end(), buffer, buffer + n);
        }
        if (zip_fclose(entry) != 0) ok = false;
        if (ok) result = std::move(data);
    }
    zip_discard(archive);
    return result;
}

std::vector<uint8_t> FileUtils::getFileDataFromZip(const std::string& zipPath,
                                                   const std::string& entryName, bool* ok) const {
    auto data = getFileDataFromZip(zipPath, entryName);
    if (ok) *ok = data.has_value();
    return data ? std::move(*data) : std::vector<uint8_t>();
}

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (xdg && xdg[0] == '/') return withTrailingSeparator(xdg) + "deepshot/";
    const char* home = std::getenv("HOME");
    std::string homeDir = (home && home[0] == '/') ? home : "";
    if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid())) {
            if (pw->pw_dir) homeDir = pw->pw_dir;
        }
    }
    if (homeDir.empty()) return "./deepshot-data/";
    return withTrailingSeparator(homeDir) + ".local/share/deepshot/";
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_writablePath.empty()) _writablePath = defaultWritablePath();
    if (!_writablePathReady) {
        // Created on first use; a failure is logged and retried at the next call.
        _writablePathReady = createDirectory(_writablePath);
        if (!_writablePathReady) {
            log("cannot create the data directory %s: %s", _writablePath.c_str(),
                std::strerror(errno));
        }
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withTrailingSeparator(path);
    _writablePathReady = false;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path,
                                mode_t mode) const {
    return writeDataToFile(data.data(), data.size(), path, mode);
}

bool FileUtils::writeStringToFile(const std::string& content, const std::string& path,
                                  mode_t mode) const {
    return writeDataToFile(reinterpret_cast<const uint8_t*>(content.data()), content.size(), path,
                           mode);
}

bool FileUtils::writeDataToFile(const uint8_t* data, size_t size, const std::string& path,
                                mode_t mode) const {
    return replaceFile(data, size, path, mode, true);
}

bool FileUtils::replaceFile(const uint8_t* data, size_t size, const std::string& path, mode_t mode,
                            bool syncNow) const {
    if (path.empty() || path.back() == '/') return false;
    static std::atomic<unsigned> counter{0};
    std::string temp =
        path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data, size) && (!syncNow || ::fsync(fd) == 0);
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    if (syncNow) syncPath(parentDirectory(path), O_DIRECTORY);
    return true;
}

bool FileUtils::writeStringToFileDeferringSync(const std::string& content,
                                               const std::string& path) {
    if (!replaceFile(reinterpret_cast<const uint8_t*>(content.data()), content.size(), path, 0644,
                     false)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(_syncMutex);
    const bool wasIdle = _unsynced.empty();
    _unsynced.insert(path);
    if (!_flusher.joinable() && !_stopFlusher) _flusher = std::thread([this] { runFlusher(); });
    if (wasIdle) _syncWake.notify_all();
    return true;
}

void FileUtils::syncDeferredWrites() {
    std::set<std::string> files;
    {
        std::lock_guard<std::mutex> lock(_syncMutex);
        files.swap(_unsynced);
    }
    // A file replaced again meanwhile is queued again by that write, so syncing whatever the
    // name points to now never loses a newer value's sync.
    std::set<std::string> directories;
    for (const std::string& file : files) {
        syncPath(file, 0);
        directories.insert(parentDirectory(file));
    }
    for (const std::string& directory : directories) syncPath(directory, O_DIRECTORY);
}

size_t FileUtils::deferredWriteCount() const {
    std::lock_guard<std::mutex> lock(_syncMutex);
    return _unsynced.size();
}

std::chrono::milliseconds FileUtils::deferredSyncInterval() const {
    std::lock_guard<std::mutex> lock(_syncMutex);
    return _syncInterval;
}

void FileUtils::setDeferredSyncInterval(std::chrono::milliseconds interval) {
    std::lock_guard<std::mutex> lock(_syncMutex);
    _syncInterval = interval;
    _syncWake.notify_all();
}

void FileUtils::runFlusher() {
    std::unique_lock<std::mutex> lock(_syncMutex);
    while (!_stopFlusher) {
        _syncWake.wait(lock, [this] { return _stopFlusher || !_unsynced.empty(); });
        if (_stopFlusher) break;
        // Writes arriving within the interval share one sync; a changed interval counts at once.
        const auto since = std::chrono::steady_clock::now();
        while (!_stopFlusher && std::chrono::steady_clock::now() < since + _syncInterval) {
            _syncWake.wait_until(lock, since + _syncInterval);
        }
        lock.unlock();
        syncDeferredWrites();
        lock.lock();
    }
}

FileUtils::~FileUtils() {
    {
        std::lock_guard<std::mutex> lock(_syncMutex);
        _stopFlusher = true;
    }
    _syncWake.notify_all();
    if (_flusher.joinable()) _flusher.join();
    syncDeferredWrites();
}

bool FileUtils::removeFile(const std::string& path) const {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& oldPath, const std::string& newPath) const {
    return !oldPath.empty() && !newPath.empty() && ::rename(oldPath.c_str(), newPath.c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        size_t next = path.find('/', pos + 1);
        partial = path.substr(0, next);
        pos = next;
        if (partial.empty() || partial == "/") continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectoryExist(path);
}

}  // namespace tide
