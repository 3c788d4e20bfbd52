#pragma once

#include <set>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace tide {

// The preferences store: integer and string values by key, in an SQLite database in the data
// directory. Writes are buffered in memory; flush commits every pending write in one
// transaction, so after a crash the store holds exactly the state of the last flush. A database
// that SQLite reports damaged (at open, by its integrity check, or while running) is set aside
// (renamed with its journal, with a log line) and a fresh store is started; a running store
// re-saves what it holds into the fresh one. Any other failure at open (busy past a 2 s wait,
// locked, unreadable, cannot be created) renames nothing: the run reads what it can and keeps
// every change in memory, saving none (flush reports false).
//
// Keys marked protected ("user_pwd" from the start) never reach the database: they are kept in
// the CredentialStore, written at once.
//
// The store follows the engine's writable path: when it changes, pending writes are flushed to
// the old store and the store at the new path is opened.
class UserDefault {
  public:
    static constexpr const char* kFileName = "preferences.sqlite";

    static UserDefault* getInstance();
    ~UserDefault();

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    void setBoolForKey(const std::string& key, bool value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Commits the pending writes atomically and durably; false (with a log line) when the
    // database refused them, in which case they stay pending.
    bool flush();
    size_t pendingWrites() const { return _pending.size(); }

    void protectKey(const std::string& key) { _protectedKeys.insert(key); }
    bool isProtectedKey(const std::string& key) const { return _protectedKeys.count(key) > 0; }

    // Flushes, closes and opens the store in `dataDirectory` (the writable path when empty):
    // tests use it to read what a previous run left behind.
    void reopen(const std::string& dataDirectory = "");
    // Flushes and closes; the next access opens the store again.
    void close();
    std::string getDatabasePath() const { return _path; }

  private:
    struct Entry {
        bool isInteger = false;
        long long integer = 0;
        std::string text;
    };

    UserDefault();
    void ensureOpen();
    void openAt(const std::string& directory);
    int openAndLoad(int flags, std::string& error);
    int loadAll(std::string& error, bool writable);
    void setAsideDamaged(const std::string& reason);
    void closeDatabase();
    bool commitPending(std::string& error);
    void write(const std::string& key, const Entry* entry);

    sqlite3* _db = nullptr;
    bool _isOpen = false;
    bool _memoryOnly = false;  // the file could not be used: nothing is written this run
    int _lastErrorCode = 0;
    std::string _pinnedDirectory;  // set by reopen(dir); otherwise the writable path is followed
    std::string _directory;
    std::string _path;
    std::unordered_map<std::string, Entry> _values;
    // Keys written since the last flush; a missing entry in _values means "deleted".
    std::set<std::string> _pending;
    std::set<std::string> _protectedKeys;
};

}  // namespace tide
