/*
 * Keeps the server's data in one SQLite database reached through a single connection, _db. The
 * constructor opens the file and migrates it to the current schema; after that, calls take _mutex,
 * run their SQL through Statement, and wrap reads that decide a write in a Transaction. The
 * helpers exec, migrate, readAccount and readOrder take no lock themselves, so methods that
 * already hold the mutex can share them. SQLite failures surface as StoreError, while expected
 * outcomes such as a missing row or a duplicate key come back as return values. Backup and restore
 * copy whole databases between _db and a second connection.
 */
#include "server/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "server/store/Schema.h"

namespace deepshot::server {

// One prepared statement with its values bound by position, finalized on destruction.
class SqliteStore::Statement {
  public:
    // When preparation fails, SQLite leaves _stmt null, so nothing leaks although the destructor
    // does not run for a constructor that throws. Only the first statement in sql is compiled;
    // text holding several, like the schema steps, has to go through exec().
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) fail();
    }
    ~Statement() { sqlite3_finalize(_stmt); }

    // Placeholders are filled left to right, so calls must follow the order of the question marks
    // in the SQL. SQLITE_TRANSIENT makes SQLite take its own copy, which lets callers bind a
    // temporary string and step the statement later.
    Statement& bind(const std::string& text) {
        check(sqlite3_bind_text(_stmt, ++_next, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int64_t value) {
        check(sqlite3_bind_int64(_stmt, ++_next, value));
        return *this;
    }
    // An empty optional is stored as SQL NULL, which is how a code without an expiry is written.
    // It still uses up a placeholder, so the values after it keep their positions.
    Statement& bind(const std::optional<int64_t>& value) {
        if (value) return bind(*value);
        check(sqlite3_bind_null(_stmt, ++_next));
        return *this;
    }
    // True while there is a row to read.
    bool step() {
        // Anything other than a row or a normal end is an error, including a lock still held by
        // another connection once the busy timeout has run out.
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) fail();
        return false;
    }
    // Runs a statement that returns no rows; the number of rows it changed.
    int run() {
        // The count belongs to the connection and not to this statement, so the store's mutex must
        // stay held from the step to the read. An INSERT that hits ON CONFLICT DO NOTHING counts
        // 0, an UPDATE counts the rows its WHERE matched even if the values stay the same; callers
        // compare with 1 to learn whether they had an effect.
        step();
        return sqlite3_changes(_db);
    }
    std::string text(int column) {
        // The text is fetched before its byte count, since the fetch may convert the value and
        // change its length. Using the count keeps zero bytes inside the text, and NULL reads as
        // an empty string; isNull() tells the two apart.
        const auto* p = sqlite3_column_text(_stmt, column);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(_stmt, column)))
                 : std::string();
    }
    int64_t integer(int column) { return sqlite3_column_int64(_stmt, column); }
    bool isNull(int column) { return sqlite3_column_type(_stmt, column) == SQLITE_NULL; }

  private:
    void check(int rc) {
        if (rc != SQLITE_OK) fail();
    }
    // The message is the connection's latest error, so this has to run before another call on _db
    // replaces it.
    [[noreturn]] void fail() { throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(_db)); }

    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
    // SQLite numbers placeholders from 1, so this is incremented before use: the first bind goes
    // to 1, the second to 2.
    int _next = 0;
};

// BEGIN IMMEDIATE: the write lock is taken at the start, so the checks inside see what the
// transaction will change. Rolled back unless committed.
class SqliteStore::Transaction {
  public:
    // If BEGIN fails, exec() throws and the destructor does not run, so no ROLLBACK is sent for a
    // transaction that never started.
    explicit Transaction(SqliteStore& store) : _store(store) { store.exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
        // The result is ignored because a destructor must not throw. Methods declare the
        // transaction after the lock guard, so on an early return or an exception the rollback
        // runs while the mutex is still held.
        if (!_done) sqlite3_exec(_store._db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        // _done is set after COMMIT succeeds; if it throws, the destructor still rolls back and
        // the connection is not left inside an open transaction.
        _store.exec("COMMIT");
        _done = true;
    }

  private:
    SqliteStore& _store;
    bool _done = false;
};

SqliteStore::SqliteStore(const std::string& path) {
    // Password hashes, redeem codes and progress: the folders made for the database are its
    // owner's alone, and so is a new database file (SQLite gives its journals the same mode).
    if (path != ":memory:") {
        const std::filesystem::path dir = std::filesystem::path(path).parent_path();
        std::filesystem::path partial;
        // Makes the parents one level at a time: for a/b/store.db it makes a, then a/b. A folder
        // that exists already is accepted and keeps its mode, and a path without a folder skips
        // the loop.
        for (const auto& part : dir) {
            partial /= part;
            if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
                throw StoreError("sqlite: cannot make the folder " + partial.string() + ": " +
                                 std::strerror(errno));
        }
        // Creating the file here fixes its mode before SQLite writes to it; an existing file keeps
        // its own. A failure is not reported at this point, because the open below fails in turn
        // and gives the message.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    if (sqlite3_open_v2(path.c_str(), &_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it carries the error
        // text, so the message is copied before the close. A null handle means that not even the
        // connection could be allocated.
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw StoreError("sqlite: cannot open " + path + ": " + message);
    }
    // The destructor does not run when a constructor throws, so the connection must be closed here
    // if a setting or the migration fails.
    try {
        // A file the server may read but not write would answer every read and fail every write.
        if (sqlite3_db_readonly(_db, "main") == 1)
            throw StoreError("sqlite: " + path + " is read-only for this user");
        // Waits up to 5000 ms for another connection's lock before reporting busy. It is set first
        // so that the statements below benefit from it too.
        sqlite3_busy_timeout(_db, 5000);
        exec("PRAGMA journal_mode=WAL");
        // In WAL mode FULL syncs the log at each commit, so a commit that has returned survives a
        // power loss.
        exec("PRAGMA synchronous=FULL");
        // SQLite enforces foreign keys per connection, normally not by default, and ignores this
        // setting inside a transaction, so it has to come before migrate() opens one.
        exec("PRAGMA foreign_keys=ON");
        migrate();
    } catch (...) {
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_close(_db);
}

void SqliteStore::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // The text is copied before sqlite3_free() releases it, as SQLite allocated it and the
        // caller owns it.
        std::string message = error ? error : sqlite3_errmsg(_db);
        sqlite3_free(error);
        throw StoreError("sqlite: " + message);
    }
}

// Brings the database to kSchemaVersion in one transaction, so a failing step leaves the old
// schema and the old version number together. It takes no lock: the constructor runs before the
// store is shared, and restore() holds the mutex already.
void SqliteStore::migrate() {
    Transaction tx(*this);
    exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // A new database has no version row and stays at 0, so all steps run.
    int64_t version = 0;
    {
        Statement q(_db, "SELECT version FROM schema_version");
        if (q.step()) version = q.integer(0);
    }
    if (version > kSchemaVersion) {
        throw StoreError("the database has schema version " + std::to_string(version) +
                         ", newer than this server's " + std::to_string(kSchemaVersion));
    }
    // Step n of the schema sits at index n - 1, so the version found is also the index of the
    // first step to apply. With version 1 and kSchemaVersion 2, only kSchemaSteps[1] runs, which
    // adds the orders table; with version 2 the loop does nothing.
    for (int64_t step = version; step < kSchemaVersion; ++step) exec(kSchemaSteps[step]);
    if (version < kSchemaVersion) {
        // The table has no key, so the old row is deleted before the new one goes in; this keeps
        // it at a single row, which the SELECT above relies on.
        Statement(_db, "DELETE FROM schema_version").run();
        Statement(_db, "INSERT INTO schema_version VALUES (?)").bind(int64_t{kSchemaVersion}).run();
    }
    tx.commit();
}

std::optional<int> SqliteStore::switchValue(const std::string& name) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db, "SELECT value FROM switches WHERE name = ?");
    q.bind(name);
    // Keeps a switch that was never set apart from one set to 0.
    if (!q.step()) return std::nullopt;
    return static_cast<int>(q.integer(0));
}

void SqliteStore::setSwitch(const std::string& name, int value) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement(_db,
              "INSERT INTO switches (name, value) VALUES (?, ?)"
              " ON CONFLICT (name) DO UPDATE SET value = excluded.value")
        .bind(name)
        .bind(int64_t{value})
        .run();
}

std::optional<Announcement> SqliteStore::latestAnnouncement() {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db,
                "SELECT title, content, version FROM announcements"
                " ORDER BY version DESC LIMIT 1");
    if (!q.step()) return std::nullopt;
    return Announcement{q.text(0), q.text(1), static_cast<int>(q.integer(2))};
}

int SqliteStore::addAnnouncement(const std::string& title, const std::string& content) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The write lock covers both the SELECT and the INSERT, so two connections cannot work out the
    // same next version.
    Transaction tx(*this);
    int64_t version = 1;
    {
        // On an empty table MAX is NULL and COALESCE turns it into 0, so the first announcement
        // gets version 1; after version 7 the next is 8.
        Statement q(_db, "SELECT COALESCE(MAX(version), 0) + 1 FROM announcements");
        if (q.step()) version = q.integer(0);
    }
    Statement(_db, "INSERT INTO announcements (version, title, content) VALUES (?, ?, ?)")
        .bind(version)
        .bind(title)
        .bind(content)
        .run();
    tx.commit();
    return static_cast<int>(version);
}

std::optional<std::string> SqliteStore::catchTables(int index) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db, "SELECT reply FROM catch_tables WHERE idx = ?");
    q.bind(int64_t{index});
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

void SqliteStore::setCatchTables(int index, const std::string& reply) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement(_db,
              "INSERT INTO catch_tables (idx, reply) VALUES (?, ?)"
              " ON CONFLICT (idx) DO UPDATE SET reply = excluded.reply")
        .bind(int64_t{index})
        .bind(reply)
        .run();
}

std::vector<ShopEntry> SqliteStore::shopEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db, "SELECT name, start, url FROM shop ORDER BY name");
    std::vector<ShopEntry> entries;
    while (q.step()) entries.push_back({q.text(0), static_cast<int>(q.integer(1)), q.text(2)});
    return entries;
}

void SqliteStore::setShopEntry(const ShopEntry& entry) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement(_db,
              "INSERT INTO shop (name, start, url) VALUES (?, ?, ?) ON CONFLICT (name)"
              " DO UPDATE SET start = excluded.start, url = excluded.url")
        .bind(entry.name)
        .bind(int64_t{entry.start})
        .bind(entry.url)
        .run();
}

bool SqliteStore::createAccount(const std::string& userId, const std::string& passwordHash,
                                int64_t now) {
    std::lock_guard<std::mutex> lock(_mutex);
    // True when the account was added. For a user id that is taken nothing is inserted, the stored
    // password hash stays, and the result is false.
    return Statement(_db,
                     "INSERT INTO accounts (user_id, password_hash, created_at) VALUES (?, ?, ?)"
                     " ON CONFLICT (user_id) DO NOTHING")
               .bind(userId)
               .bind(passwordHash)
               .bind(now)
               .run() == 1;
}

// Joins the account row with its progress fields, using a second query. The caller must hold
// _mutex; locking here would make account() and accounts() lock a non-recursive mutex twice.
std::optional<Account> SqliteStore::readAccount(const std::string& userId) {
    Statement q(_db, "SELECT user_id, password_hash, created_at FROM accounts WHERE user_id = ?");
    q.bind(userId);
    if (!q.step()) return std::nullopt;
    Account account{q.text(0), q.text(1), {}, q.integer(2)};
    Statement p(_db, "SELECT field, value FROM account_progress WHERE user_id = ?");
    p.bind(userId);
    while (p.step()) account.progress[p.text(0)] = p.integer(1);
    return account;
}

std::optional<Account> SqliteStore::account(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    return readAccount(userId);
}

std::vector<Account> SqliteStore::accounts() {
    std::lock_guard<std::mutex> lock(_mutex);
    // The ids are collected first and the query is finished before readAccount() runs its own
    // statements. One lock spans the whole listing, so other threads using this store cannot
    // change accounts halfway through.
    std::vector<std::string> ids;
    {
        Statement q(_db, "SELECT user_id FROM accounts ORDER BY user_id");
        while (q.step()) ids.push_back(q.text(0));
    }
    std::vector<Account> result;
    for (const auto& id : ids) {
        if (auto account = readAccount(id)) result.push_back(std::move(*account));
    }
    return result;
}

bool SqliteStore::setPasswordHash(const std::string& userId, const std::string& passwordHash) {
    std::lock_guard<std::mutex> lock(_mutex);
    // False means there is no such account; setting the same hash again still counts as a change
    // and gives true.
    return Statement(_db, "UPDATE accounts SET password_hash = ? WHERE user_id = ?")
               .bind(passwordHash)
               .bind(userId)
               .run() == 1;
}

bool SqliteStore::setProgress(const std::string& userId,
                              const std::map<std::string, int64_t>& fields) {
    std::lock_guard<std::mutex> lock(_mutex);
    Transaction tx(*this);
    {
        Statement q(_db, "SELECT 1 FROM accounts WHERE user_id = ?");
        q.bind(userId);
        // Without this check, an unknown user would break the foreign key of account_progress and
        // end in a StoreError instead of false.
        if (!q.step()) return false;
    }
    // Fields are merged: those in the map are inserted or overwritten, and stored fields that it
    // does not name keep their values. All of them are written or none, and an empty map gives
    // true for an existing account.
    for (const auto& [field, value] : fields) {
        Statement(_db,
                  "INSERT INTO account_progress (user_id, field, value) VALUES (?, ?, ?)"
                  " ON CONFLICT (user_id, field) DO UPDATE SET value = excluded.value")
            .bind(userId)
            .bind(field)
            .bind(value)
            .run();
    }
    tx.commit();
    return true;
}

LoginGuard SqliteStore::loginGuard(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db,
                "SELECT failures, window_start, locked_until FROM login_guard WHERE user_id = ?");
    q.bind(userId);
    // A user without a row gets a default LoginGuard, so reading does not create one.
    if (!q.step()) return {};
    return {static_cast<int>(q.integer(0)), q.integer(1), q.integer(2)};
}

// Reads, changes and writes the guard as one step, so concurrent login attempts cannot overwrite
// each other's counts. The result is the guard as stored.
LoginGuard SqliteStore::updateLoginGuard(const std::string& userId,
                                         const std::function<LoginGuard(LoginGuard)>& change) {
    std::lock_guard<std::mutex> lock(_mutex);
    Transaction tx(*this);
    LoginGuard guard;
    {
        Statement q(_db,
                    "SELECT failures, window_start, locked_until FROM login_guard"
                    " WHERE user_id = ?");
        q.bind(userId);
        if (q.step()) guard = {static_cast<int>(q.integer(0)), q.integer(1), q.integer(2)};
    }
    // The callback runs with the mutex held and the transaction open, so it must not call this
    // store, which would lock the same mutex again, and it should be quick. If it throws, the
    // transaction is rolled back and the stored guard stays as it was.
    guard = change(guard);
    Statement(_db,
              "INSERT INTO login_guard (user_id, failures, window_start, locked_until)"
              " VALUES (?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET"
              " failures = excluded.failures, window_start = excluded.window_start,"
              " locked_until = excluded.locked_until")
        .bind(userId)
        .bind(int64_t{guard.failures})
        .bind(guard.windowStart)
        .bind(guard.lockedUntil)
        .run();
    tx.commit();
    return guard;
}

bool SqliteStore::addCode(const RedeemCode& code) {
    std::lock_guard<std::mutex> lock(_mutex);
    // An existing code is left untouched, with its remaining uses and expiry, and the result is
    // false.
    return Statement(_db,
                     "INSERT INTO codes (code, result, uses_left, expires_at) VALUES (?, ?, ?, ?)"
                     " ON CONFLICT (code) DO NOTHING")
               .bind(code.code)
               .bind(code.result)
               .bind(int64_t{code.usesLeft})
               .bind(code.expiresAt)
               .run() == 1;
}

std::vector<RedeemCode> SqliteStore::codes() {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db, "SELECT code, result, uses_left, expires_at FROM codes ORDER BY code");
    std::vector<RedeemCode> result;
    while (q.step()) {
        RedeemCode code{q.text(0), q.integer(1), static_cast<int>(q.integer(2)), std::nullopt};
        // A NULL expiry must stay an empty optional; read as an integer it would become 0, a time
        // long past.
        if (!q.isNull(3)) code.expiresAt = q.integer(3);
        result.push_back(std::move(code));
    }
    return result;
}

// Takes one use of a code for one account. The checks, the redemption row and the decrement share
// a transaction, and each early return rolls it back, so a refused attempt changes nothing.
RedeemOutcome SqliteStore::redeem(const std::string& code, const std::string& userId, int64_t now) {
    std::lock_guard<std::mutex> lock(_mutex);
    Transaction tx(*this);
    {
        Statement q(_db, "SELECT 1 FROM accounts WHERE user_id = ?");
        q.bind(userId);
        if (!q.step()) return {RedeemStatus::NoAccount};
    }
    RedeemOutcome outcome{RedeemStatus::Redeemed};
    {
        Statement q(_db, "SELECT result, uses_left, expires_at FROM codes WHERE code = ?");
        q.bind(code);
        if (!q.step()) return {RedeemStatus::UnknownCode};
        // The expiry is the first moment the code no longer works: with expires_at 1000, a
        // redemption at 999 passes and one at 1000 is refused. NULL means no expiry.
        if (!q.isNull(2) && now >= q.integer(2)) return {RedeemStatus::Expired};
        if (q.integer(1) <= 0) return {RedeemStatus::UsedUp};
        outcome.result = q.integer(0);
    }
    int inserted = Statement(_db,
                             "INSERT INTO redemptions (code, user_id, redeemed_at) VALUES (?, ?, ?)"
                             " ON CONFLICT (code, user_id) DO NOTHING")
                       .bind(code)
                       .bind(userId)
                       .bind(now)
                       .run();
    // The primary key on code and user lets an account redeem a code once. The insert comes before
    // the decrement, so a repeat returns here without taking a use.
    if (inserted != 1) return {RedeemStatus::AlreadyRedeemed};
    // The count was above 0 under this transaction's write lock, so it cannot go negative: a code
    // with 1 use left drops to 0, and the next attempt ends at UsedUp.
    Statement(_db, "UPDATE codes SET uses_left = uses_left - 1 WHERE code = ?").bind(code).run();
    tx.commit();
    return outcome;
}

bool SqliteStore::confirmRedemption(const std::string& code, const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Confirming again also gives true, since the row still matches; false means that this account
    // has no redemption of the code.
    return Statement(_db, "UPDATE redemptions SET confirmed = 1 WHERE code = ? AND user_id = ?")
               .bind(code)
               .bind(userId)
               .run() == 1;
}

std::vector<Redemption> SqliteStore::redemptions(const std::string& code) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db,
                "SELECT code, user_id, redeemed_at, confirmed FROM redemptions WHERE code = ?"
                " ORDER BY user_id");
    q.bind(code);
    std::vector<Redemption> result;
    while (q.step()) result.push_back({q.text(0), q.text(1), q.integer(2), q.integer(3) != 0});
    return result;
}

namespace {

// orderOf() reads these columns by position, so a change in their order or number must be made in
// both places.
constexpr const char* kOrderColumns = "id, device_no, item, amount, state, created_at";

// Works on a statement that stands on a row selected with kOrderColumns. A state name that
// orderStateNamed() does not recognize is read as Void instead of failing the whole listing.
template <typename Row>
Order orderOf(Row& q) {
    return {q.text(0),
            q.text(1),
            static_cast<int>(q.integer(2)),
            q.integer(3),
            orderStateNamed(q.text(4)).value_or(OrderState::Void),
            q.integer(5)};
}

}  // namespace

bool SqliteStore::createOrder(const Order& order) {
    std::lock_guard<std::mutex> lock(_mutex);
    // An id already in use leaves the stored order as it is and gives false. The state is stored
    // by name, the form orderOf() turns back into an OrderState.
    return Statement(_db,
                     "INSERT INTO orders (id, device_no, item, amount, state, created_at)"
                     " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO NOTHING")
               .bind(order.id)
               .bind(order.deviceNo)
               .bind(int64_t{order.item})
               .bind(order.amount)
               .bind(std::string(orderStateName(order.state)))
               .bind(order.createdAt)
               .run() == 1;
}

// The caller must hold _mutex: order() calls this under its lock, and creditOrder() calls it
// inside its transaction.
std::optional<Order> SqliteStore::readOrder(const std::string& id) {
    Statement q(_db,
                (std::string("SELECT ") + kOrderColumns + " FROM orders WHERE id = ?").c_str());
    q.bind(id);
    if (!q.step()) return std::nullopt;
    return orderOf(q);
}

std::optional<Order> SqliteStore::order(const std::string& id) {
    std::lock_guard<std::mutex> lock(_mutex);
    return readOrder(id);
}

std::vector<Order> SqliteStore::orders() {
    std::lock_guard<std::mutex> lock(_mutex);
    // The joined SQL is a temporary that lives until the constructor returns, which is long enough
    // because the text is compiled there. Sorting by id after created_at gives orders made at the
    // same time a fixed sequence.
    Statement q(
        _db,
        (std::string("SELECT ") + kOrderColumns + " FROM orders ORDER BY created_at, id").c_str());
    std::vector<Order> result;
    while (q.step()) result.push_back(orderOf(q));
    return result;
}

std::vector<Order> SqliteStore::orders(const std::string& deviceNo, OrderState state) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db, (std::string("SELECT ") + kOrderColumns +
                      " FROM orders WHERE device_no = ? AND state = ? ORDER BY created_at, id")
                         .c_str());
    q.bind(deviceNo).bind(std::string(orderStateName(state)));
    std::vector<Order> result;
    while (q.step()) result.push_back(orderOf(q));
    return result;
}

bool SqliteStore::moveOrder(const std::string& id, OrderState from, OrderState to) {
    std::lock_guard<std::mutex> lock(_mutex);
    // The expected state is part of the WHERE, so the check and the change are one statement. If
    // two callers try to move an order out of the same state into a different one, the first gets
    // true and the second matches no row and gets false. An unknown id gives false too.
    return Statement(_db, "UPDATE orders SET state = ? WHERE id = ? AND state = ?")
               .bind(std::string(orderStateName(to)))
               .bind(id)
               .bind(std::string(orderStateName(from)))
               .run() == 1;
}

CreditStatus SqliteStore::creditOrder(const OrderClaim& claim) {
    std::lock_guard<std::mutex> lock(_mutex);
    Transaction tx(*this);
    // The decision is made on the order as read under the write lock, so no other connection can
    // change it before the update. A missing order reaches creditDecision() as an empty optional.
    const CreditStatus status = creditDecision(readOrder(claim.id), claim);
    if (status != CreditStatus::Credited) return status;
    // The literal has to stay the name that orderStateNamed() knows for the credited state;
    // otherwise the order would read back as Void.
    Statement(_db, "UPDATE orders SET state = 'credited' WHERE id = ?").bind(claim.id).run();
    tx.commit();
    return status;
}

namespace {

// Copies the whole of from into to, page by page, waiting while another connection writes.
void copyDatabase(sqlite3* from, sqlite3* to, const std::string& what) {
    sqlite3_backup* copy = sqlite3_backup_init(to, "main", from, "main");
    // The backup API reports a failed start on the destination connection, hence the message from
    // to.
    if (!copy) throw StoreError("sqlite: cannot " + what + ": " + sqlite3_errmsg(to));
    int rc;
    // Each step copies up to 256 pages and gives SQLITE_OK while more remain: 600 pages take three
    // steps, the last ending in SQLITE_DONE. Busy and locked are retried after 20 ms with no limit
    // on the tries, so the call lasts until the other connection lets go; other errors end the
    // loop.
    while ((rc = sqlite3_backup_step(copy, 256)) == SQLITE_OK || rc == SQLITE_BUSY ||
           rc == SQLITE_LOCKED) {
        if (rc != SQLITE_OK) sqlite3_sleep(20);
    }
    // Must run after failures as well, since it frees the copy and ends its hold on both
    // connections. The step's own code is kept in rc for the message.
    sqlite3_backup_finish(copy);
    if (rc != SQLITE_DONE) throw StoreError("sqlite: cannot " + what + ": " + sqlite3_errstr(rc));
}

// A connection to another file, closed on destruction.
struct OtherFile {
    sqlite3* db = nullptr;
    OtherFile(const std::string& path, int flags) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            // The destructor does not run when this constructor throws, so the handle is closed
            // here; closing a null one does nothing.
            sqlite3_close(db);
            throw StoreError("sqlite: cannot open " + path + ": " + message);
        }
    }
    ~OtherFile() { sqlite3_close(db); }
    // The first column of the first row of sql, or nothing when it fails or has no row.
    std::optional<std::string> ask(const char* sql) {
        sqlite3_stmt* q = nullptr;
        std::optional<std::string> answer;
        if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(q, 0);
            // A NULL value becomes an empty string, so an empty optional still means that there
            // was no row or that the query failed.
            answer = text ? reinterpret_cast<const char*>(text) : "";
        }
        sqlite3_finalize(q);
        return answer;
    }
};

}  // namespace

std::optional<std::string> SqliteStore::backup(const std::string& file) {
    std::error_code ec;
    // The copy replaces the whole content of its destination, so an existing file is refused
    // before it is opened.
    if (std::filesystem::exists(file, ec))
        throw StoreError("sqlite: " + file + " exists; a backup goes to a new file");
    // The lock is held until the copy is done, so other calls on this store wait for the whole
    // backup.
    std::lock_guard<std::mutex> lock(_mutex);
    OtherFile copy(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    copyDatabase(_db, copy.db, "back up to " + file);
    return std::nullopt;
}

std::optional<std::string> SqliteStore::restore(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw StoreError("sqlite: no file " + file);
    // The file is opened read-only and checked before the lock is taken and the live database is
    // touched, so a rejected file leaves the store as it was.
    OtherFile copy(file, SQLITE_OPEN_READONLY);
    // A sound database answers with the single row ok. A file that is not a database gives no
    // answer, and an empty optional also differs from ok, so it is refused here too.
    if (copy.ask("PRAGMA integrity_check") != "ok")
        throw StoreError("sqlite: " + file + " is not a whole SQLite database");
    auto version = copy.ask("SELECT version FROM schema_version");
    // Accepts versions 1 to kSchemaVersion: with kSchemaVersion 2, a file at version 1 or 2 passes
    // and one at 3 is refused. Text that is not a number becomes 0 and is refused as well.
    if (!version || std::atoll(version->c_str()) < 1 ||
        std::atoll(version->c_str()) > kSchemaVersion)
        throw StoreError("sqlite: " + file + " is not a backup of this server's database");
    std::lock_guard<std::mutex> lock(_mutex);
    // Overwrites all the current data, not merging the two; the lock keeps other threads from
    // seeing the store between the copy and the migration.
    copyDatabase(copy.db, _db, "restore from " + file);
    migrate();  // a backup of an older schema is brought up to date
    return std::nullopt;
}

std::string SqliteStore::pragma(const char* name) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db, ("PRAGMA " + std::string(name)).c_str());
    return q.step() ? q.text(0) : std::string();
}

std::optional<Redemption> SqliteStore::redemption(const std::string& code,
                                                  const std::string& userId) {
    std::lock_guard<std::mutex> lock(_mutex);
    Statement q(_db,
                "SELECT code, user_id, redeemed_at, confirmed FROM redemptions"
                " WHERE code = ? AND user_id = ?");
    q.bind(code).bind(userId);
    // Code and user together are the table's primary key, so there is at most one row, and an
    // empty result means that this account has not redeemed the code.
    if (!q.step()) return std::nullopt;
    return Redemption{q.text(0), q.text(1), q.integer(2), q.integer(3) != 0};
}

}  // namespace deepshot::server
