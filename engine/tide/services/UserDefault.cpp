/*
 * Keeps an in-memory map as the working copy of an SQLite table, so reads are answered from the
 * map and writes touch the file only at a flush. An access to an unprotected key first goes
 * through ensureOpen, which opens the store or switches it when its directory has changed, and
 * loads the whole table. Writes change the map and record the key in a pending set, from which
 * commitPending later works out what to insert or delete. Keys marked protected branch off to the
 * CredentialStore before any of this. Damage found at open or at a flush leads to setAsideDamaged
 * and a fresh file.
 */
#include "tide/services/UserDefault.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/CredentialStore.h"

namespace tide {

namespace {

// Leading decimal digits, as the store's readers have always converted text.
long long leadingInteger(const std::string& text) {
    // "12abc" gives 12 and text without leading digits gives 0, so a stored "abc" reads as 0, not
    // as the caller's default.
    return std::strtoll(text.c_str(), nullptr, 10);
}

// Extended result codes carry the primary code in their low byte, so the mask lets both kinds be
// compared: 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A file that is there and readable but does not begin as an SQLite database does. SQLite would
// take the journal beside such a file for its own and delete it (or play it into the file)
// before reporting the damage, so it is looked at before SQLite opens it.
bool hasForeignHeader(const std::string& path) {
    static const char kHeader[16] = "SQLite format 3";  // and its terminating zero
    FILE* file = std::fopen(path.c_str(), "rb");
    // A file that is absent or cannot be opened is not called foreign; SQLite's own open then
    // decides what happens to it.
    if (!file) return false;
    char start[sizeof kHeader];
    const size_t got = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    if (got == 0) return false;  // an empty file is an empty database
    // A file of 1 to 15 bytes is too short for the header and counts as foreign too.
    return got < sizeof start || std::memcmp(start, kHeader, sizeof start) != 0;
}

// sqlite3_open_v2 can fail without giving a handle, when it has no memory for one; the text then
// comes from the code alone.
std::string sqliteError(sqlite3* db, int code) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
}

// Ties a prepared statement to a scope, so that the early returns in loadAll and commitPending
// still finalize it. A failed prepare leaves _stmt null, which sqlite3_finalize accepts; callers
// must look at prepareResult before stepping.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return _stmt; }
    int prepareResult() const { return _rc; }

  private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_OK;
};

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

UserDefault::UserDefault() {
    FileUtils::getInstance();  // outlives us, as it is constructed first
    CredentialStore::getInstance();
    _protectedKeys.insert("user_pwd");
}

UserDefault::~UserDefault() {
    close();
}

// The target is worked out anew at each access, which is how a changed writable path takes effect.
// Closing flushes pending writes to the old file before openAt clears the map and the pending set.
void UserDefault::ensureOpen() {
    std::string target =
        _pinnedDirectory.empty() ? FileUtils::getInstance()->getWritablePath() : _pinnedDirectory;
    if (_isOpen && target == _directory) return;
    if (_isOpen) close();
    openAt(target);
}

// The directory must end in '/', as the file name is appended directly. Up to three attempts
// follow: read-write, read-write again on a fresh file if the first met damage, then read-only
// just to fill the map.
void UserDefault::openAt(const std::string& directory) {
    _directory = directory;
    _path = directory + kFileName;
    _values.clear();
    _pending.clear();
    // Set before the outcome is known: a store that cannot be used still counts as open, so later
    // accesses work from memory instead of trying the file again each time.
    _isOpen = true;
    _memoryOnly = false;
    FileUtils::getInstance()->createDirectory(directory);
    if (hasForeignHeader(_path)) setAsideDamaged("not a database file");
    std::string error;
    int rc = openAndLoad(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (rc == SQLITE_OK) return;
    if (isDamage(rc)) {
        setAsideDamaged(error);
        rc = openAndLoad(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        if (rc == SQLITE_OK) return;
    }
    // Busy past the retries, locked, unreadable, or a fresh file cannot be made: the file is
    // not ours to replace. Read what it lets us read and keep every change in memory.
    std::string readError;
    // The read-only attempt reports into its own string, so the log line below still names why the
    // writable open failed. A load that broke off halfway is discarded, not kept as a partial set
    // of values.
    if (openAndLoad(SQLITE_OPEN_READONLY, readError) != SQLITE_OK) _values.clear();
    closeDatabase();
    _memoryOnly = true;
    log("preferences store %s cannot be used (%s); this run keeps preferences in memory and "
        "saves none of them",
        _path.c_str(), error.c_str());
}

// Opening alone hardly reads the file, so damage mostly shows in loadAll's first statements. After
// a damage code _db is still open, and the caller must pass on to setAsideDamaged or to another
// openAndLoad, which closes it first.
int UserDefault::openAndLoad(int flags, std::string& error) {
    closeDatabase();
    _values.clear();
    int rc = sqlite3_open_v2(_path.c_str(), &_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = sqliteError(_db, rc);
    } else {
        rc = loadAll(error, (flags & SQLITE_OPEN_READONLY) == 0);
    }
    // A damaged file stays open until it is set aside: closing it first would let SQLite delete
    // or fold in the journal that belongs beside it.
    if (rc != SQLITE_OK && !isDamage(rc)) closeDatabase();
    return rc;
}

int UserDefault::loadAll(std::string& error, bool writable) {
    // A store another program holds is waited for this long before it counts as busy; the
    // read-only fallback takes what it can get at once.
    sqlite3_busy_timeout(_db, writable ? 2000 : 0);
    // Turns SQLITE_OK into SQLITE_ERROR, so that a path that has already failed can never be
    // returned as a success.
    auto failed = [&](int rc) {
        error = sqlite3_errmsg(_db);
        return rc == SQLITE_OK ? SQLITE_ERROR : rc;
    };
    if (writable) {
        // The value column has no declared type, so SQLite keeps integers as integers and text as
        // text; the typeof in the SELECT below depends on that. The read-only attempt skips this
        // step because it may not create a table.
        const char* setup =
            "PRAGMA synchronous=FULL;"
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value);";
        int rc = sqlite3_exec(_db, setup, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(sqlite3_extended_errcode(_db));
    }
    {
        Statement check(_db, "PRAGMA quick_check");
        if (check.prepareResult() != SQLITE_OK) return failed(check.prepareResult());
        // A sound database answers with the single row "ok"; otherwise the first row describes a
        // problem and becomes the error text. A null answer turns into "" and so counts as damage
        // as well.
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failed(rc);
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        std::string result = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (result != "ok") {
            error = result;
            return SQLITE_CORRUPT;
        }
    }
    Statement select(_db, "SELECT key, value, typeof(value) FROM prefs");
    if (select.prepareResult() != SQLITE_OK) return failed(select.prepareResult());
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(select.get(), 0);
        if (!key) continue;
        Entry e;
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2));
        if (type == "integer") {
            e.isInteger = true;
            // Values that are neither integer nor NULL are read as text, so a real 1.5 arrives as
            // "1.5". A NULL leaves an entry with empty text: the key exists, and its default is
            // not used.
            e.integer = sqlite3_column_int64(select.get(), 1);
        } else if (const unsigned char* text = sqlite3_column_text(select.get(), 1)) {
            // The byte count is asked for after sqlite3_column_text, which may convert the value,
            // and it keeps text containing zero bytes whole.
            e.text.assign(reinterpret_cast<const char*>(text),
                          static_cast<size_t>(sqlite3_column_bytes(select.get(), 1)));
        }
        _values[reinterpret_cast<const char*>(key)] = std::move(e);
    }
    // Only SQLITE_DONE means that the table was read to its end; a busy or damaged page also ends
    // the loop.
    if (rc != SQLITE_DONE) return failed(rc);
    return SQLITE_OK;
}

// Renames come first and closing last, so SQLite no longer finds a journal under the old name when
// the handle goes. The caller opens the fresh store.
void UserDefault::setAsideDamaged(const std::string& reason) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string suffix = std::string(".damaged-") + stamp;
    // A second damaged file within the same second gets "-1" after its stamp, the next one "-2",
    // so an earlier copy is not overwritten.
    for (int n = 1; ::access((_path + suffix).c_str(), F_OK) == 0; ++n) {
        suffix = std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    auto* files = FileUtils::getInstance();
    // The side files take the same suffix ahead of their own ending, so the renamed database and
    // its journal still match by SQLite's naming and can be opened together.
    files->renameFile(_path, _path + suffix);
    // A journal left beside the damaged file must not be replayed into the fresh one.
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::string sidePath = _path + side;
        if (::access(sidePath.c_str(), F_OK) == 0)
            files->renameFile(sidePath, _path + suffix + side);
    }
    closeDatabase();
    log("preferences store %s is damaged (%s); set aside as %s%s, starting a fresh store",
        _path.c_str(), reason.c_str(), _path.c_str(), suffix.c_str());
}

void UserDefault::closeDatabase() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Also lifts the pin set by reopen, so the next access follows the writable path again. Values
// that cannot be flushed are dropped here, and the log gives their number.
void UserDefault::close() {
    if (!_isOpen) {
        _pinnedDirectory.clear();
        return;
    }
    if (!_pending.empty() && !flush()) {
        log("preferences store %s: %zu unsaved values lost", _path.c_str(), _pending.size());
    }
    closeDatabase();
    _values.clear();
    _pending.clear();
    _isOpen = false;
    _memoryOnly = false;
    _directory.clear();
    _path.clear();
    _pinnedDirectory.clear();
}

void UserDefault::reopen(const std::string& dataDirectory) {
    // Closing has to come before the pin is set, because close clears _pinnedDirectory.
    close();
    if (!dataDirectory.empty()) {
        _pinnedDirectory = dataDirectory;
        if (_pinnedDirectory.back() != '/') _pinnedDirectory.push_back('/');
    }
    ensureOpen();
}

// Writes the pending keys in one transaction and leaves _pending as it is; flush clears it on
// success. On failure _lastErrorCode tells flush whether the cause was damage.
bool UserDefault::commitPending(std::string& error) {
    if (!_db) {
        error = "no database";
        return false;
    }
    // IMMEDIATE takes the write lock at the start, so another writer makes this line fail, while
    // there is nothing yet to roll back.
    int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        _lastErrorCode = rc;
        return false;
    }
    Statement upsert(_db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    Statement remove(_db, "DELETE FROM prefs WHERE key = ?1");
    rc = upsert.prepareResult() != SQLITE_OK ? upsert.prepareResult() : remove.prepareResult();
    for (auto it = _pending.begin(); rc == SQLITE_OK && it != _pending.end(); ++it) {
        auto valueIt = _values.find(*it);
        // A pending key that is no longer in _values was deleted, so its row is removed; any other
        // gets its current value, however often it changed since the last flush.
        sqlite3_stmt* stmt = valueIt == _values.end() ? remove.get() : upsert.get();
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, it->c_str(), static_cast<int>(it->size()), SQLITE_TRANSIENT);
        if (valueIt != _values.end()) {
            const Entry& e = valueIt->second;
            if (e.isInteger) {
                sqlite3_bind_int64(stmt, 2, e.integer);
            } else {
                sqlite3_bind_text(stmt, 2, e.text.data(), static_cast<int>(e.text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        rc = sqlite3_step(stmt);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The message is fetched before ROLLBACK, which would replace it with its own result.
        error = sqlite3_errmsg(_db);
        _lastErrorCode = rc;
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}

bool UserDefault::flush() {
    // Pending writes belong to the store that is open, even if the writable path has moved on.
    if (!_isOpen || _pending.empty()) return true;
    if (_memoryOnly) return false;  // said once, when the store was opened
    std::string error;
    // Cleared so that a damage code from an earlier flush cannot send this one into the recovery
    // below.
    _lastErrorCode = SQLITE_OK;
    if (commitPending(error)) {
        _pending.clear();
        return true;
    }
    if (isDamage(_lastErrorCode)) {
        // The file went bad under us: set it aside and save everything we hold into a fresh one.
        auto values = std::move(_values);
        setAsideDamaged(error);
        std::string directory = _directory;
        openAt(directory);
        _values = std::move(values);
        // The fresh file is empty, so every held key has to be written, not just the changed ones.
        // Deletions need no entry: their rows are not there.
        for (const auto& kv : _values) _pending.insert(kv.first);
        if (commitPending(error)) {
            _pending.clear();
            return true;
        }
    }
    log("preferences store %s: flush failed (%s)", _path.c_str(), error.c_str());
    return false;
}

void UserDefault::write(const std::string& key, const Entry* entry) {
    // Must precede the change, since opening a store clears both the map and the pending set.
    ensureOpen();
    if (entry) {
        _values[key] = *entry;
    } else {
        _values.erase(key);
    }
    _pending.insert(key);
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    if (isProtectedKey(key)) {
        auto* store = CredentialStore::getInstance();
        // The CredentialStore holds text, so an integer goes in through to_string and is parsed
        // again here.
        return store->has(key) ? static_cast<int>(leadingInteger(store->get(key))) : defaultValue;
    }
    ensureOpen();
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const Entry& e = it->second;
    return static_cast<int>(e.isInteger ? e.integer : leadingInteger(e.text));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    if (isProtectedKey(key)) {
        auto* store = CredentialStore::getInstance();
        return store->has(key) ? store->get(key) : defaultValue;
    }
    ensureOpen();
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    const Entry& e = it->second;
    return e.isInteger ? std::to_string(e.integer) : e.text;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    if (!hasKey(key)) return defaultValue;
    std::string text = getStringForKey(key);
    // Only the exact text "true" or a non-zero leading number is true: "2x" is true, while "yes"
    // and "TRUE" are false even when the default is true. The default serves absent keys alone.
    return text == "true" || leadingInteger(text) != 0;
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    if (isProtectedKey(key)) {
        CredentialStore::getInstance()->set(key, std::to_string(value));
        return;
    }
    Entry e;
    e.isInteger = true;
    e.integer = value;
    write(key, &e);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    if (isProtectedKey(key)) {
        CredentialStore::getInstance()->set(key, value);
        return;
    }
    Entry e;
    e.text = value;
    write(key, &e);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

bool UserDefault::hasKey(const std::string& key) {
    if (isProtectedKey(key)) return CredentialStore::getInstance()->has(key);
    ensureOpen();
    return _values.count(key) > 0;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (isProtectedKey(key)) {
        CredentialStore::getInstance()->erase(key);
        return;
    }
    write(key, nullptr);
}

}  // namespace tide
