#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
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
    // damaged, or when the entry unpacks to more than kMaxZipEntryBytes (checked before reading,
    // so a small archive cannot fill the memory). The archive is named by a path (or a name the
    // search paths resolve).
    static constexpr uint64_t kMaxZipEntryBytes = 8 * 1024 * 1024;
    std::optional<std::vector<uint8_t>> getFileDataFromZip(const std::string& zipPath,
                                                           const std::string& entryName) const;
    std::vector<uint8_t> getFileDataFromZip(const std::string& zipPath,
                                            const std::string& entryName, bool* ok) const;
    // True when every entry of the archive reads back whole (consistent directory, sizes within
    // the cap, CRCs right): what a copy cut short or damaged on the disk fails.
    bool isZipArchiveSound(const std::string& zipPath) const;

    // The data directory, ending in '/', created on first use (owner only, 0700): the directory
    // set by setWritablePath, else $XDG_DATA_HOME/deepshot/, else ~/.local/share/deepshot/. An
    // existing one that others may write to is used, with one warning in the log.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // $XDG_DATA_HOME/deepshot/, else ~/.local/share/deepshot/ (nothing is created).
    static std::string defaultWritablePath();

    // Replace the file atomically: the bytes go to a temporary file beside it ("<file>.tmp.<pid>.
    // <n>"), are synced, and the temporary is renamed over the target, after which the directory
    // is synced, so a crash leaves either the old or the new file. The player's files are theirs
    // alone: the mode defaults to 0600.
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path,
                         mode_t mode = 0600) const;
    bool writeDataToFile(const uint8_t* data, size_t size, const std::string& path,
                         mode_t mode = 0600) const;
    bool writeStringToFile(const std::string& content, const std::string& path,
                           mode_t mode = 0600) const;

    // Writes behind, for small files rewritten many times a second (the player's value files):
    // the content goes to a table of pending writes (path -> newest content) and the call returns
    // at once. A background thread writes the table as soon as it wakes, with the same atomic
    // replace (a crashed process or a full disk leaves the old file whole), so several changes
    // of one file between two wake-ups cost one write of the newest content; a failed write is
    // logged and the file keeps its old content until its next write. The fsync of the files and
    // their directories is batched: at most deferredSyncInterval() after the write, at
    // syncDeferredWrites, and once more when the process exits normally. A forked child has no
    // background thread: its writes behind wait for its own flush or its exit.
    void writeStringToFileBehind(const std::string& content, const std::string& path);
    // Writes everything still pending on the calling thread, without syncing it to the disk: what
    // a reader of the files (a test, a tool, a child about to be forked) needs first.
    void flushWritesBehind();
    // Writes everything still pending on the calling thread, then makes every write behind so far
    // durable (file and directory fsync).
    void syncDeferredWrites();
    // Files written behind that are not yet durable (pending or written and not yet synced).
    size_t deferredWriteCount() const;
    std::chrono::milliseconds deferredSyncInterval() const;
    void setDeferredSyncInterval(std::chrono::milliseconds interval);

    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& oldPath, const std::string& newPath) const;
    // Creates the directory and any missing parents (0700); true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    // Removes the temporaries that writes in `directory` left behind in processes that no longer
    // run (a write cut short by a crash or a kill); returns how many went.
    int removeStaleTemporaries(const std::string& directory) const;

    ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

  private:
    FileUtils();
    bool replaceFile(const uint8_t* data, size_t size, const std::string& path, mode_t mode,
                     bool syncNow) const;
    void syncWrittenFiles();
    struct Flusher {
        std::thread thread;
        std::condition_variable wake;
        std::condition_variable started;
        bool running = false;  // set by the thread itself, once it is up
    };
    void startFlusherLocked();
    void runFlusher(Flusher& self);
    // fork() copies neither the flusher thread nor a mutex's owner: the locks are held across it,
    // and the child forgets the parent's flusher.
    void lockForFork();
    void unlockAfterFork(bool inChild);

    mutable std::mutex _mutex;
    std::vector<std::string> _searchPaths;
    mutable std::string _writablePath;
    mutable bool _writablePathReady = false;

    // Held from taking the pending table to the end of its writes, so an older content can never
    // land after a newer one, and around a batch of syncs; always taken before _behindMutex, never
    // while holding it.
    std::mutex _writeMutex;
    mutable std::mutex _behindMutex;
    std::map<std::string, std::string> _pending;
    std::set<std::string> _unsynced;  // written (or being written), not yet synced
    std::chrono::steady_clock::time_point _unsyncedSince;
    std::chrono::milliseconds _syncInterval{2000};
    bool _stopFlusher = false;
    std::unique_ptr<Flusher> _flusher;
    Flusher* _abandonedFlusher = nullptr;  // a forked child's copy of its parent's
    bool _forkedChild = false;
};

}  // namespace tide
