#include "tide/resources/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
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

void warnIfWritableByOthers(const std::string& directory) {
    static std::mutex warnedMutex;
    static std::set<std::string> warned;
    struct stat st {};
    if (::stat(directory.c_str(), &st) != 0 || (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return;
    std::lock_guard<std::mutex> lock(warnedMutex);
    if (!warned.insert(directory).second) return;
    log("warning: the data directory %s can be written by other users (mode %03o); they can "
        "change the balances and the preferences (chmod 700 it)",
        directory.c_str(), static_cast<unsigned>(st.st_mode & 0777));
}

// The writer's pid in a temporary's name "<file>.tmp.<pid>.<n>", or 0 when it is not one.
pid_t temporaryWriter(const std::string& name) {
    const size_t lastDot = name.rfind('.');
    if (lastDot == std::string::npos || lastDot == 0) return 0;
    const size_t pidDot = name.rfind('.', lastDot - 1);
    if (pidDot == std::string::npos || pidDot < 4 || name.compare(pidDot - 4, 4, ".tmp") != 0)
        return 0;
    const std::string counter = name.substr(lastDot + 1);
    const std::string pid = name.substr(pidDot + 1, lastDot - pidDot - 1);
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.size() < 12 && t.find_first_not_of("0123456789") == t.npos;
    };
    if (!digits(counter) || !digits(pid)) return 0;
    return static_cast<pid_t>(std::stol(pid));
}

}  // namespace

int FileUtils::removeStaleTemporaries(const std::string& directory) const {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t writer = temporaryWriter(name);
        if (writer <= 0 || writer == ::getpid()) continue;
        // A live writer (another copy of the game, or any process that has the pid now) may
        // still rename its temporary into place.
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        if (::unlinkat(::dirfd(dir), name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(dir);
    if (removed > 0) {
        log("removed %d unfinished temporary file%s of ended processes from %s", removed,
            removed == 1 ? "" : "s", directory.c_str());
    }
    return removed;
}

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

namespace {

// Entry `index` of an open archive, read whole; nullopt when it is damaged or too large.
std::optional<std::vector<uint8_t>> readZipEntry(zip_t* archive, zip_uint64_t index,
                                                 const std::string& archivePath) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) != 0) return std::nullopt;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > FileUtils::kMaxZipEntryBytes) {
        log("zip: %s in %s unpacks to %llu bytes, more than the %llu allowed; not read",
            printable(st.name ? st.name : "?").c_str(), archivePath.c_str(),
            static_cast<unsigned long long>(st.size),
            static_cast<unsigned long long>(FileUtils::kMaxZipEntryBytes));
        return std::nullopt;
    }
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry) return std::nullopt;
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
        if (data.size() > FileUtils::kMaxZipEntryBytes) {
            ok = false;  // more than its directory entry said
            break;
        }
    }
    if (zip_fclose(entry) != 0) ok = false;
    if (!ok) return std::nullopt;
    return data;
}

}  // namespace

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
    const zip_int64_t index = zip_name_locate(archive, entryName.c_str(), 0);
    if (index >= 0) result = readZipEntry(archive, static_cast<zip_uint64_t>(index), path);
    zip_discard(archive);
    return result;
}

bool FileUtils::isZipArchiveSound(const std::string& zipPath) const {
    std::string path = fullPathForFilename(zipPath);
    if (path.empty()) return false;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    bool sound = count > 0;
    for (zip_int64_t i = 0; sound && i < count; ++i) {
        sound = readZipEntry(archive, static_cast<zip_uint64_t>(i), path).has_value();
    }
    zip_discard(archive);
    return sound;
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
        } else {
            warnIfWritableByOthers(_writablePath);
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
    if (path.empty() || path.back() == '/') {
        errno = EISDIR;
        return false;
    }
    static std::atomic<unsigned> counter{0};
    std::string temp =
        path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return false;
    // The mode asked for, whatever the process umask keeps back.
    ::fchmod(fd, mode);
    bool ok = writeAll(fd, data, size) && (!syncNow || ::fsync(fd) == 0);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = error;  // the caller reports why the write failed, not the clean-up
        return false;
    }
    // Make the rename itself durable.
    if (syncNow) syncPath(parentDirectory(path), O_DIRECTORY);
    return true;
}

void FileUtils::writeStringToFileBehind(const std::string& content, const std::string& path) {
    std::unique_lock<std::mutex> lock(_behindMutex);
    const bool wasIdle = _pending.empty() && _unsynced.empty();
    const bool wasPending = !_pending.empty();
    if (wasIdle) _unsyncedSince = std::chrono::steady_clock::now();
    _pending[path] = content;
    if (_stopFlusher) {
        // The flusher is gone (the process is exiting): nobody else would write it.
        lock.unlock();
        flushWritesBehind();
        return;
    }
    startFlusherLocked();
    // A table that was not empty has woken the flusher already, and it empties the table before
    // it sleeps again.
    if (!wasPending && _flusher) _flusher->wake.notify_one();
}

void FileUtils::flushWritesBehind() {
    // Held from taking the table to the end of its writes: a newer table can only be taken, and
    // written, after this one is on the disk.
    std::lock_guard<std::mutex> writing(_writeMutex);
    std::map<std::string, std::string> batch;
    std::vector<const std::string*> newlyUnsynced;
    {
        std::lock_guard<std::mutex> lock(_behindMutex);
        batch.swap(_pending);
        // Counted as unsynced from now on; no sync can take them before they are written, since
        // a sync holds the same write lock.
        for (const auto& entry : batch) {
            if (_unsynced.insert(entry.first).second) newlyUnsynced.push_back(&entry.first);
        }
    }
    std::vector<const std::string*> failed;
    for (const auto& [path, content] : batch) {
        if (!replaceFile(reinterpret_cast<const uint8_t*>(content.data()), content.size(), path,
                         0600, false)) {
            log("file %s not written (%s); it keeps its old value until the next write",
                path.c_str(), std::strerror(errno));
            failed.push_back(&path);
        }
    }
    if (failed.empty()) return;
    // A failed write has nothing to sync, unless an earlier write of the file still does.
    std::lock_guard<std::mutex> lock(_behindMutex);
    for (const std::string* path : failed) {
        for (const std::string* fresh : newlyUnsynced) {
            if (fresh == path) _unsynced.erase(*path);
        }
    }
}

void FileUtils::syncDeferredWrites() {
    flushWritesBehind();
    syncWrittenFiles();
}

void FileUtils::syncWrittenFiles() {
    // Held so that a fork never finds this thread in the middle of it (see lockForFork).
    std::lock_guard<std::mutex> writing(_writeMutex);
    std::set<std::string> files;
    {
        std::lock_guard<std::mutex> lock(_behindMutex);
        files.swap(_unsynced);
        // What is still on its way counts from now: it arrived after the files taken here.
        _unsyncedSince = std::chrono::steady_clock::now();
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
    std::lock_guard<std::mutex> lock(_behindMutex);
    size_t count = _unsynced.size();
    for (const auto& entry : _pending) count += _unsynced.count(entry.first) == 0;
    return count;
}

std::chrono::milliseconds FileUtils::deferredSyncInterval() const {
    std::lock_guard<std::mutex> lock(_behindMutex);
    return _syncInterval;
}

void FileUtils::setDeferredSyncInterval(std::chrono::milliseconds interval) {
    std::lock_guard<std::mutex> lock(_behindMutex);
    _syncInterval = interval;
    if (_flusher) _flusher->wake.notify_one();
}

void FileUtils::startFlusherLocked() {
    if (_flusher || _stopFlusher || _forkedChild) return;
    _flusher = std::make_unique<Flusher>();
    Flusher* flusher = _flusher.get();
    flusher->thread = std::thread([this, flusher] { runFlusher(*flusher); });
}

void FileUtils::runFlusher(Flusher& self) {
    std::unique_lock<std::mutex> lock(_behindMutex);
    self.running = true;
    self.started.notify_all();
    while (!_stopFlusher) {
        if (!_pending.empty()) {
            lock.unlock();
            flushWritesBehind();
            lock.lock();
        } else if (_unsynced.empty()) {
            self.wake.wait(
                lock, [this] { return _stopFlusher || !_pending.empty() || !_unsynced.empty(); });
        } else if (std::chrono::steady_clock::now() < _unsyncedSince + _syncInterval) {
            // Woken early by a new write, a changed interval or the stop; each is looked at again.
            self.wake.wait_until(lock, _unsyncedSince + _syncInterval);
        } else {
            lock.unlock();
            syncWrittenFiles();
            lock.lock();
        }
    }
}

namespace {
// The instance the fork handlers act on (null once it is destroyed), and whether the handlers
// took its locks for the fork in progress.
std::atomic<FileUtils*> forkInstance{nullptr};
thread_local bool lockedForFork = false;
}  // namespace

FileUtils::FileUtils() {
    forkInstance = this;
    static const int registered = ::pthread_atfork(
        [] {
            if (FileUtils* instance = forkInstance.load()) {
                instance->lockForFork();
                lockedForFork = true;
            }
        },
        [] {
            if (lockedForFork) forkInstance.load()->unlockAfterFork(false);
            lockedForFork = false;
        },
        [] {
            if (lockedForFork) forkInstance.load()->unlockAfterFork(true);
            lockedForFork = false;
        });
    (void)registered;
}

void FileUtils::lockForFork() {
    // With both held the flusher is asleep or waiting for one of them, never inside the
    // allocator (whose locks the child would inherit held); only a flusher still being born may
    // be, so the fork waits for it to be up.
    _writeMutex.lock();
    std::unique_lock<std::mutex> lock(_behindMutex);
    if (_flusher) _flusher->started.wait(lock, [this] { return _flusher->running; });
    lock.release();  // held across the fork
}

void FileUtils::unlockAfterFork(bool inChild) {
    // The child has no flusher thread, only the parent's bookkeeping of it: that is left behind
    // unjoined and undestroyed. Nor does it start one (a thread started in a child of a threaded
    // process is not safe everywhere): its writes behind wait for its own flush or its exit.
    if (inChild) {
        _abandonedFlusher = _flusher.release();
        _forkedChild = true;
    }
    _behindMutex.unlock();
    _writeMutex.unlock();
}

FileUtils::~FileUtils() {
    std::unique_ptr<Flusher> flusher;
    {
        std::lock_guard<std::mutex> lock(_behindMutex);
        _stopFlusher = true;
        flusher = std::move(_flusher);
    }
    if (flusher) {
        flusher->wake.notify_one();
        flusher->thread.join();
    }
    // What the flusher had not written yet is written here, and everything is made durable.
    syncDeferredWrites();
    forkInstance = nullptr;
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
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return isDirectoryExist(path);
}

}  // namespace tide
