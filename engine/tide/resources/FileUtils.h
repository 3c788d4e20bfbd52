#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tide {

// Where the game's files are found and where it may write. Reading names resolve through the
// search paths in order (the asset pack first); the writable path is the player's data directory.
// Lookups are safe from worker threads (background texture loads resolve names there).
class FileUtils {
  public:
    static FileUtils* getInstance();

    // Search paths are kept with a trailing separator; a relative one is taken as it stands
    // (relative to the working directory).
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    // The first existing file named `filename` under the search paths, or the name itself when it
    // is absolute and exists; "" when nothing matches.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    // Whole-file reads through fullPathForFilename; empty when the file is missing or unreadable.
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // One entry of a zip archive, read whole; nullopt when the archive or the entry is missing or
    // damaged. The archive is named by a path (or a name the search paths resolve).
    std::optional<std::vector<uint8_t>> getFileDataFromZip(const std::string& zipPath,
                                                           const std::string& entryName) const;
    std::vector<uint8_t> getFileDataFromZip(const std::string& zipPath,
                                            const std::string& entryName, bool* ok) const;

    // The data directory, ending in '/', created on first use: the directory set by
    // setWritablePath, else $XDG_DATA_HOME/deepshot/, else ~/.local/share/deepshot/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Replace the file atomically: the bytes go to a temporary file beside it, are synced, and
    // the temporary is renamed over the target, so a crash leaves either the old or the new file.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path,
                         mode_t mode = 0644) const;
    bool writeDataToFile(const uint8_t* data, size_t size, const std::string& path,
                         mode_t mode = 0644) const;
    bool writeStringToFile(const std::string& content, const std::string& path,
                           mode_t mode = 0644) const;

    // The same atomic replace (a crashed process or a full disk leaves the old file whole), but
    // the fsync of the file and its directory is left to syncDeferredWrites: a background flusher
    // runs it at most deferredSyncInterval() after the write, and the instance runs it once more
    // when the process exits normally. For small files rewritten many times a second.
    bool writeStringToFileDeferringSync(const std::string& content, const std::string& path);
    // Makes every deferred write so far durable now (file and directory fsync).
    void syncDeferredWrites();
    // Files written with a deferred sync that are not yet synced.
    size_t deferredWriteCount() const;
    std::chrono::milliseconds deferredSyncInterval() const;
    void setDeferredSyncInterval(std::chrono::milliseconds interval);

    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    // Creates the directory and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;

    ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

  private:
    FileUtils() = default;
    static std::string defaultWritablePath();
    bool replaceFile(const uint8_t* data, size_t size, const std::string& path, mode_t mode,
                     bool syncNow) const;
    void runFlusher();

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
    mutable bool _writablePathReady = false;

    mutable std::mutex _syncMutex;
    std::condition_variable _syncWake;
    std::set<std::string> _unsynced;
    std::chrono::milliseconds _syncInterval{2000};
    bool _stopFlusher = false;
    std::thread _flusher;
};

}  // namespace tide
