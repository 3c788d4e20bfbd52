/*
 * Keeps the store's data in PostgreSQL through libpq, over a fixed pool of connections shared by
 * concurrent callers. The constructor opens the pool and brings the schema up to date; after that
 * a database method takes a Lease, runs its statements on that one connection and reads the rows
 * from a Result. Failed statements surface as StoreError. Methods that need several statements to
 * hold together call begin and commit on the lease, and leaving early by return or exception rolls
 * the work back. backup and restore only compose shell commands.
 */
#include "server/store/PostgresStore.h"

#include <libpq-fe.h>

#include <cstdlib>

#include "server/store/Schema.h"

namespace deepshot::server {

namespace {

// A query's result, cleared on destruction.
class Result {
  public:
    // Owns the PGresult from here on, including a null one, which libpq reports as a failed
    // status.
    explicit Result(PGresult* r) : _r(r) {}
    ~Result() { PQclear(_r); }
    // The source is left null, and PQclear ignores null, so the result is freed once.
    Result(Result&& other) noexcept : _r(other._r) { other._r = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    // A query that finds no rows is still ok; callers test rows() for that.
    bool ok() const {
        auto s = PQresultStatus(_r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    int rows() const { return PQntuples(_r); }
    // libpq gives the count as text, such as "1", or "0" for an insert that ON CONFLICT DO NOTHING
    // skipped. Commands without a count give an empty string, which reads as 0.
    int changed() const { return std::atoi(PQcmdTuples(_r)); }
    std::string text(int row, int column) const {
        return std::string(PQgetvalue(_r, row, column),
                           static_cast<size_t>(PQgetlength(_r, row, column)));
    }
    // Results arrive in text format, hence the parsing. SQL NULL comes back as an empty string and
    // reads as 0, so a nullable column needs isNull first.
    int64_t integer(int row, int column) const {
        return std::strtoll(PQgetvalue(_r, row, column), nullptr, 10);
    }
    bool isNull(int row, int column) const { return PQgetisnull(_r, row, column) != 0; }

  private:
    PGresult* _r;
};

// A query parameter in text form; no value is SQL NULL.
struct Param {
    // The constructors are implicit on purpose of use: a call can list mixed strings and numbers
    // in braces and have each converted.
    Param(const std::string& text) : value(text) {}
    Param(const char* text) : value(std::string(text)) {}
    Param(int64_t number) : value(std::to_string(number)) {}
    Param(int number) : value(std::to_string(number)) {}
    Param(const std::optional<int64_t>& number) {
        if (number) value = std::to_string(*number);
    }
    std::optional<std::string> value;
};

}  // namespace

// One libpq connection, used by one thread at a time; the Lease that holds it provides that
// exclusion.
class PostgresStore::Connection {
  public:
    explicit Connection(const std::string& conninfo) : _conn(PQconnectdb(conninfo.c_str())) {
        // PQconnectdb hands back an object even when connecting fails. The destructor does not run
        // for a constructor that throws, so the object is finished here, after its message has
        // been copied.
        if (PQstatus(_conn) != CONNECTION_OK) {
            std::string message = PQerrorMessage(_conn);
            PQfinish(_conn);
            throw StoreError("postgresql: cannot connect: " + message);
        }
        // Drops server notices, which libpq would otherwise print to standard error, for example
        // when CREATE TABLE IF NOT EXISTS finds the table.
        PQsetNoticeProcessor(
            _conn, [](void*, const char*) {}, nullptr);
    }
    ~Connection() { PQfinish(_conn); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Reconnects a connection the server dropped.
    void ensureOpen() {
        // PQstatus sends nothing to the server; it reports a drop only after a statement has run
        // into it. That statement's call fails, and the next lease of the connection reconnects
        // here.
        if (PQstatus(_conn) != CONNECTION_OK) PQreset(_conn);
        if (PQstatus(_conn) != CONNECTION_OK) fail();
    }

    // Runs a single statement with $1, $2 and so on bound from params in order. Values travel
    // apart from the SQL text and need no quoting.
    Result exec(const char* sql, std::initializer_list<Param> params = {}) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        for (const auto& p : params) {
            // The pointers refer into params, which outlives the PQexecParams call; a null pointer
            // is what libpq sends as SQL NULL.
            values.push_back(p.value ? p.value->c_str() : nullptr);
            lengths.push_back(p.value ? static_cast<int>(p.value->size()) : 0);
        }
        // No parameter types are given, so the server infers them from the statement; the final 0
        // asks for results as text, which Result relies on.
        Result r(PQexecParams(_conn, sql, static_cast<int>(values.size()), nullptr, values.data(),
                              lengths.data(), nullptr, 0));
        if (!r.ok()) fail();
        return r;
    }
    // Statements without parameters, several at once.
    void script(const char* sql) {
        if (!Result(PQexec(_conn, sql)).ok()) fail();
    }

  private:
    [[noreturn]] void fail() {
        throw StoreError(std::string("postgresql: ") + PQerrorMessage(_conn));
    }
    PGconn* _conn;
};

// One pooled connection for the length of a call; a transaction begun on it is rolled back
// unless committed, and the connection goes back to the pool.
class PostgresStore::Lease {
  public:
    // Blocks until a connection is idle, with no time limit. A thread that already holds a lease
    // must not take another: with a pool of one it would wait for itself.
    explicit Lease(PostgresStore& store) : _store(store) {
        std::unique_lock<std::mutex> lock(store._mutex);
        store._released.wait(lock, [&] { return !store._idle.empty(); });
        _c = store._idle.back();
        store._idle.pop_back();
        // Released before ensureOpen, because a reconnect can be slow and would hold up the other
        // callers, and because giveBack locks the same mutex.
        lock.unlock();
        try {
            _c->ensureOpen();
        } catch (...) {
            // A constructor that throws gets no destructor call, so without this the pool would
            // shrink by one at every failed reconnect.
            giveBack();
            throw;
        }
    }
    ~Lease() {
        // Covers early returns as well as exceptions. A failing ROLLBACK is swallowed because a
        // destructor must not throw; if the connection is broken, the next lease resets it.
        if (_inTransaction) {
            try {
                _c->script("ROLLBACK");
            } catch (const StoreError&) {
            }
        }
        giveBack();
    }
    Connection* operator->() { return _c; }
    Connection& operator*() { return *_c; }
    void begin() {
        _c->script("BEGIN");
        _inTransaction = true;
    }
    // The flag is cleared only once COMMIT has succeeded, so a failed one still leads to a
    // ROLLBACK in the destructor.
    void commit() {
        _c->script("COMMIT");
        _inTransaction = false;
    }

  private:
    void giveBack() {
        std::lock_guard<std::mutex> lock(_store._mutex);
        _store._idle.push_back(_c);
        _store._released.notify_one();
    }
    PostgresStore& _store;
    Connection* _c;
    bool _inTransaction = false;
};

// Throws StoreError when the string is malformed or holds a password, when a connection fails, or
// when the database's schema is newer than this code.
PostgresStore::PostgresStore(const std::string& conninfo, size_t connections)
    : _conninfo(conninfo) {
    // On failure libpq allocates the error text, which has to be freed with PQfreemem; it stays
    // null when memory ran out.
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        std::string message = error ? error : "out of memory";
        PQfreemem(error);
        throw StoreError("postgresql: bad connection string: " + message);
    }
    bool hasPassword = false;
    // The option array ends at an entry with a null keyword. Parsing first finds the password in
    // both the key=value and the URI form; an empty password counts as none.
    for (auto* o = options; o->keyword; ++o) {
        if (std::string(o->keyword) == "password" && o->val && *o->val) hasPassword = true;
    }
    PQconninfoFree(options);
    if (hasPassword) {
        throw StoreError(
            "postgresql: the connection string carries a password; put it in ~/.pgpass instead");
    }
    try {
        // At least one connection is opened even when 0 is asked for, since a Lease on an empty
        // pool would wait forever.
        for (size_t i = 0; i < std::max<size_t>(1, connections); ++i) {
            // _all owns the connections and _idle only lists those free to lease, so deletion goes
            // through _all.
            _all.push_back(new Connection(conninfo));
            _idle.push_back(_all.back());
        }
        Lease c(*this);
        // The schema steps and the version row share one transaction, so a failed step leaves the
        // database at its former version. The advisory lock is also held until that transaction
        // ends.
        c.begin();
        // Two servers starting at once on a new database: one creates, the other waits.
        c->script("SELECT pg_advisory_xact_lock(7160417)");
        c->script("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        Result r = c->exec("SELECT version FROM schema_version");
        // An empty schema_version table means a new database, version 0.
        int64_t version = r.rows() ? r.integer(0, 0) : 0;
        if (version > kSchemaVersion) {
            throw StoreError("the database has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(kSchemaVersion));
        }
        // The step at index n leads from version n to n + 1: a database at 2 with kSchemaVersion 4
        // runs steps 2 and 3, and one already at 4 runs none.
        for (int64_t step = version; step < kSchemaVersion; ++step) c->script(kSchemaSteps[step]);
        if (version < kSchemaVersion) {
            // Delete and insert together keep the table at a single row, which the read above
            // relies on.
            c->script("DELETE FROM schema_version");
            c->exec("INSERT INTO schema_version VALUES ($1)", {kSchemaVersion});
        }
        c.commit();
    } catch (...) {
        // The destructor will not run for this object. The Lease has already been unwound, so its
        // rollback and return to the pool came before the deletion.
        for (auto* c : _all) delete c;
        throw;
    }
}

// Deletes leased connections as well as idle ones, so no call may still be running on the store.
PostgresStore::~PostgresStore() {
    for (auto* c : _all) delete c;
}

std::optional<int> PostgresStore::switchValue(const std::string& name) {
    Lease c(*this);
    Result r = c->exec("SELECT value FROM switches WHERE name = $1", {name});
    if (!r.rows()) return std::nullopt;
    return static_cast<int>(r.integer(0, 0));
}

// Insert and update are one statement, so two callers setting a new name at once do not collide on
// the key.
void PostgresStore::setSwitch(const std::string& name, int value) {
    Lease c(*this);
    c->exec(
        "INSERT INTO switches (name, value) VALUES ($1, $2)"
        " ON CONFLICT (name) DO UPDATE SET value = excluded.value",
        {name, value});
}

std::optional<Announcement> PostgresStore::latestAnnouncement() {
    Lease c(*this);
    Result r =
        c->exec("SELECT title, content, version FROM announcements ORDER BY version DESC LIMIT 1");
    if (!r.rows()) return std::nullopt;
    return Announcement{r.text(0, 0), r.text(0, 1), static_cast<int>(r.integer(0, 2))};
}

int PostgresStore::addAnnouncement(const std::string& title, const std::string& content) {
    Lease c(*this);
    c.begin();
    // Without the lock two callers could read the same MAX(version) and choose the same number.
    // Plain reads are not blocked by this mode. The first announcement gets 0 + 1 = 1.
    c->script("LOCK TABLE announcements IN EXCLUSIVE MODE");
    Result r = c->exec(
        "INSERT INTO announcements (version, title, content)"
        " SELECT COALESCE(MAX(version), 0) + 1, $1, $2 FROM announcements RETURNING version",
        {title, content});
    c.commit();
    // The result is held in client memory, so it can still be read after the commit.
    return static_cast<int>(r.integer(0, 0));
}

std::optional<std::string> PostgresStore::catchTables(int index) {
    Lease c(*this);
    Result r = c->exec("SELECT reply FROM catch_tables WHERE idx = $1", {index});
    if (!r.rows()) return std::nullopt;
    return r.text(0, 0);
}

void PostgresStore::setCatchTables(int index, const std::string& reply) {
    Lease c(*this);
    c->exec(
        "INSERT INTO catch_tables (idx, reply) VALUES ($1, $2)"
        " ON CONFLICT (idx) DO UPDATE SET reply = excluded.reply",
        {index, reply});
}

std::vector<ShopEntry> PostgresStore::shopEntries() {
    Lease c(*this);
    Result r = c->exec("SELECT name, start, url FROM shop ORDER BY name");
    std::vector<ShopEntry> entries;
    for (int i = 0; i < r.rows(); ++i)
        entries.push_back({r.text(i, 0), static_cast<int>(r.integer(i, 1)), r.text(i, 2)});
    return entries;
}

void PostgresStore::setShopEntry(const ShopEntry& entry) {
    Lease c(*this);
    c->exec(
        "INSERT INTO shop (name, start, url) VALUES ($1, $2, $3) ON CONFLICT (name)"
        " DO UPDATE SET start = excluded.start, url = excluded.url",
        {entry.name, entry.start, entry.url});
}

// A taken id changes no row, so the call returns false and leaves the existing account and its
// hash alone.
bool PostgresStore::createAccount(const std::string& userId, const std::string& passwordHash,
                                  int64_t now) {
    Lease c(*this);
    return c->exec(
                "INSERT INTO accounts (user_id, password_hash, created_at) VALUES ($1, $2, $3)"
                " ON CONFLICT (user_id) DO NOTHING",
                {userId, passwordHash, now})
               .changed() == 1;
}

// Takes the caller's connection rather than a lease of its own, so accounts() can call it
// repeatedly while holding one.
std::optional<Account> PostgresStore::readAccount(Connection& c, const std::string& userId) {
    Result r = c.exec("SELECT user_id, password_hash, created_at FROM accounts WHERE user_id = $1",
                      {userId});
    if (!r.rows()) return std::nullopt;
    Account account{r.text(0, 0), r.text(0, 1), {}, r.integer(0, 2)};
    Result p = c.exec("SELECT field, value FROM account_progress WHERE user_id = $1", {userId});
    for (int i = 0; i < p.rows(); ++i) account.progress[p.text(i, 0)] = p.integer(i, 1);
    return account;
}

std::optional<Account> PostgresStore::account(const std::string& userId) {
    Lease c(*this);
    return readAccount(*c, userId);
}

std::vector<Account> PostgresStore::accounts() {
    Lease c(*this);
    Result r = c->exec("SELECT user_id FROM accounts ORDER BY user_id");
    std::vector<Account> result;
    for (int i = 0; i < r.rows(); ++i) {
        // An id whose row is gone by the time it is read is left out.
        if (auto account = readAccount(*c, r.text(i, 0))) result.push_back(std::move(*account));
    }
    return result;
}

bool PostgresStore::setPasswordHash(const std::string& userId, const std::string& passwordHash) {
    Lease c(*this);
    return c->exec("UPDATE accounts SET password_hash = $1 WHERE user_id = $2",
                   {passwordHash, userId})
               .changed() == 1;
}

// The fields are written together or not at all, and fields not named in the map keep their
// values.
bool PostgresStore::setProgress(const std::string& userId,
                                const std::map<std::string, int64_t>& fields) {
    Lease c(*this);
    c.begin();
    // Locks the account row, so concurrent updates of one account take turns. For an unknown id
    // the return rolls back the empty transaction.
    if (!c->exec("SELECT 1 FROM accounts WHERE user_id = $1 FOR UPDATE", {userId}).rows())
        return false;
    for (const auto& [field, value] : fields) {
        c->exec(
            "INSERT INTO account_progress (user_id, field, value) VALUES ($1, $2, $3)"
            " ON CONFLICT (user_id, field) DO UPDATE SET value = excluded.value",
            {userId, field, value});
    }
    c.commit();
    return true;
}

LoginGuard PostgresStore::loginGuard(const std::string& userId) {
    Lease c(*this);
    Result r =
        c->exec("SELECT failures, window_start, locked_until FROM login_guard WHERE user_id = $1",
                {userId});
    // An id with no recorded failures gets a default guard, and no row is written for it.
    if (!r.rows()) return {};
    return {static_cast<int>(r.integer(0, 0)), r.integer(0, 1), r.integer(0, 2)};
}

// Makes read, change and write one step for an id. If change adds one failure and two logins fail
// at once at 3, the second waits, reads 4 and stores 5.
LoginGuard PostgresStore::updateLoginGuard(const std::string& userId,
                                           const std::function<LoginGuard(LoginGuard)>& change) {
    Lease c(*this);
    c.begin();
    // The row exists before it is locked, so concurrent failures queue on it.
    c->exec(
        "INSERT INTO login_guard (user_id, failures, window_start, locked_until)"
        " VALUES ($1, 0, 0, 0) ON CONFLICT (user_id) DO NOTHING",
        {userId});
    Result r = c->exec(
        "SELECT failures, window_start, locked_until FROM login_guard WHERE user_id = $1"
        " FOR UPDATE",
        {userId});
    LoginGuard guard{static_cast<int>(r.integer(0, 0)), r.integer(0, 1), r.integer(0, 2)};
    // Runs with the row locked and the connection leased, so change should be quick and must not
    // call back into the store. If it throws, the update is rolled back.
    guard = change(guard);
    c->exec(
        "UPDATE login_guard SET failures = $2, window_start = $3, locked_until = $4"
        " WHERE user_id = $1",
        {userId, guard.failures, guard.windowStart, guard.lockedUntil});
    c.commit();
    return guard;
}

bool PostgresStore::addCode(const RedeemCode& code) {
    Lease c(*this);
    return c->exec(
                "INSERT INTO codes (code, result, uses_left, expires_at) VALUES ($1, $2, $3, $4)"
                " ON CONFLICT (code) DO NOTHING",
                {code.code, code.result, code.usesLeft, code.expiresAt})
               .changed() == 1;
}

std::vector<RedeemCode> PostgresStore::codes() {
    Lease c(*this);
    Result r = c->exec("SELECT code, result, uses_left, expires_at FROM codes ORDER BY code");
    std::vector<RedeemCode> result;
    for (int i = 0; i < r.rows(); ++i) {
        RedeemCode code{r.text(i, 0), r.integer(i, 1), static_cast<int>(r.integer(i, 2)),
                        std::nullopt};
        // Checked for NULL because integer would turn a code without an expiry into one that
        // expires at 0.
        if (!r.isNull(i, 3)) code.expiresAt = r.integer(i, 3);
        result.push_back(std::move(code));
    }
    return result;
}

// Takes one use and records who took it in a single transaction, so a use is never spent without
// its redemption row.
RedeemOutcome PostgresStore::redeem(const std::string& code, const std::string& userId,
                                    int64_t now) {
    Lease c(*this);
    if (!c->exec("SELECT 1 FROM accounts WHERE user_id = $1", {userId}).rows())
        return {RedeemStatus::NoAccount};
    c.begin();
    // Test and decrement are one statement: with one use left, a second concurrent call waits for
    // the row, finds uses_left at 0 and takes nothing.
    Result taken = c->exec(
        "UPDATE codes SET uses_left = uses_left - 1 WHERE code = $1 AND uses_left > 0"
        " AND (expires_at IS NULL OR expires_at > $2) RETURNING result",
        {code, now});
    if (!taken.rows()) {
        // Nothing taken: say why, from what the code looks like now.
        Result r = c->exec("SELECT uses_left, expires_at FROM codes WHERE code = $1", {code});
        if (!r.rows()) return {RedeemStatus::UnknownCode};
        // Matches the condition above, where a code is already expired when now equals expires_at.
        // A code both expired and used up is reported as expired.
        if (!r.isNull(0, 1) && now >= r.integer(0, 1)) return {RedeemStatus::Expired};
        return {RedeemStatus::UsedUp};
    }
    Result recorded = c->exec(
        "INSERT INTO redemptions (code, user_id, redeemed_at) VALUES ($1, $2, $3)"
        " ON CONFLICT (code, user_id) DO NOTHING",
        {code, userId, now});
    if (recorded.changed() != 1) return {RedeemStatus::AlreadyRedeemed};  // rolls the use back
    c.commit();
    return {RedeemStatus::Redeemed, taken.integer(0, 0)};
}

// Repeating it returns true again, because PostgreSQL counts matched rows even when the value
// stays the same; false means there is no such redemption.
bool PostgresStore::confirmRedemption(const std::string& code, const std::string& userId) {
    Lease c(*this);
    return c->exec("UPDATE redemptions SET confirmed = 1 WHERE code = $1 AND user_id = $2",
                   {code, userId})
               .changed() == 1;
}

std::vector<Redemption> PostgresStore::redemptions(const std::string& code) {
    Lease c(*this);
    Result r = c->exec(
        "SELECT code, user_id, redeemed_at, confirmed FROM redemptions WHERE code = $1"
        " ORDER BY user_id",
        {code});
    std::vector<Redemption> result;
    for (int i = 0; i < r.rows(); ++i)
        result.push_back({r.text(i, 0), r.text(i, 1), r.integer(i, 2), r.integer(i, 3) != 0});
    return result;
}

namespace {

// Reads columns by position, so queries passed here must select id, device_no, item, amount, state
// and created_at in that order. A state name that is not recognised becomes Void.
Order orderAt(const Result& r, int row) {
    return {r.text(row, 0),
            r.text(row, 1),
            static_cast<int>(r.integer(row, 2)),
            r.integer(row, 3),
            orderStateNamed(r.text(row, 4)).value_or(OrderState::Void),
            r.integer(row, 5)};
}

std::vector<Order> ordersIn(const Result& r) {
    std::vector<Order> result;
    for (int i = 0; i < r.rows(); ++i) result.push_back(orderAt(r, i));
    return result;
}

}  // namespace

bool PostgresStore::createOrder(const Order& order) {
    Lease c(*this);
    return c->exec(
                "INSERT INTO orders (id, device_no, item, amount, state, created_at)"
                " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT (id) DO NOTHING",
                {order.id, order.deviceNo, order.item, order.amount, orderStateName(order.state),
                 order.createdAt})
               .changed() == 1;
}

std::optional<Order> PostgresStore::order(const std::string& id) {
    Lease c(*this);
    Result r = c->exec(
        "SELECT id, device_no, item, amount, state, created_at FROM orders WHERE id = $1", {id});
    if (!r.rows()) return std::nullopt;
    return orderAt(r, 0);
}

// The id breaks ties between orders created at the same time, which keeps the listing stable.
std::vector<Order> PostgresStore::orders() {
    Lease c(*this);
    return ordersIn(
        c->exec("SELECT id, device_no, item, amount, state, created_at FROM orders"
                " ORDER BY created_at, id"));
}

std::vector<Order> PostgresStore::orders(const std::string& deviceNo, OrderState state) {
    Lease c(*this);
    return ordersIn(
        c->exec("SELECT id, device_no, item, amount, state, created_at FROM orders"
                " WHERE device_no = $1 AND state = $2 ORDER BY created_at, id",
                {deviceNo, orderStateName(state)}));
}

// The expected state is part of the condition, so of two concurrent moves out of the same state
// only one returns true. False covers both an unknown id and an order in another state.
bool PostgresStore::moveOrder(const std::string& id, OrderState from, OrderState to) {
    Lease c(*this);
    return c->exec("UPDATE orders SET state = $1 WHERE id = $2 AND state = $3",
                   {orderStateName(to), id, orderStateName(from)})
               .changed() == 1;
}

CreditStatus PostgresStore::creditOrder(const OrderClaim& claim) {
    Lease c(*this);
    c.begin();
    // FOR UPDATE: a concurrent claim waits here and then sees the order credited.
    Result r = c->exec(
        "SELECT id, device_no, item, amount, state, created_at FROM orders WHERE id = $1"
        " FOR UPDATE",
        {claim.id});
    // creditDecision gets no order when the id is unknown. Any answer but Credited leaves without
    // a commit, which releases the row lock and changes nothing.
    const CreditStatus status =
        creditDecision(r.rows() ? std::optional<Order>(orderAt(r, 0)) : std::nullopt, claim);
    if (status != CreditStatus::Credited) return status;
    // The literal has to be the name orderStateNamed maps to Credited, or orderAt would read the
    // order back as Void.
    c->exec("UPDATE orders SET state = 'credited' WHERE id = $1", {claim.id});
    c.commit();
    return status;
}

namespace {

// text in single quotes for a POSIX shell.
std::string shellQuoted(const std::string& text) {
    // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped quote and
    // reopens them: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace

// Returns the command line for the caller and runs nothing. The connection string in it carries no
// password, because the constructor refuses one.
std::optional<std::string> PostgresStore::backup(const std::string& file) {
    return "pg_dump --format=custom --file=" + shellQuoted(file) + " " + shellQuoted(_conninfo);
}

// With --single-transaction a restore that fails part way leaves the database as it was, although
// --clean drops the existing objects first.
std::optional<std::string> PostgresStore::restore(const std::string& file) {
    return "pg_restore --clean --if-exists --single-transaction --dbname=" +
           shellQuoted(_conninfo) + " " + shellQuoted(file);
}

std::optional<Redemption> PostgresStore::redemption(const std::string& code,
                                                    const std::string& userId) {
    Lease c(*this);
    Result r = c->exec(
        "SELECT code, user_id, redeemed_at, confirmed FROM redemptions"
        " WHERE code = $1 AND user_id = $2",
        {code, userId});
    if (!r.rows()) return std::nullopt;
    return Redemption{r.text(0, 0), r.text(0, 1), r.integer(0, 2), r.integer(0, 3) != 0};
}

}  // namespace deepshot::server
