#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace deepshot::server {

// What the server keeps: switches, announcements, catch tables, the shop configuration,
// accounts with their progress and login guard, redeem codes and who redeemed them, and the
// sandbox web shop's orders.
//
// Every store keeps these promises, which the contract tests check on each of them:
// - values go in and come out byte for byte (quotes, '%', '&' and non-ASCII text included);
//   statements take them as bound parameters only;
// - a method either does all of its work or none of it; redeem and updateLoginGuard are single
//   transactions, and so are the changes of an order's state, so concurrent calls from any number
//   of threads or processes never take more uses than a code has nor lose a failed login;
// - the schema is created or upgraded when the store opens; a database written by a newer server
//   is refused.
// Failures of the database itself throw StoreError. A store is safe to use from many threads.

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Announcement {
    std::string title;
    std::string content;  // lines separated by '#'
    int version = 0;
};

struct ShopEntry {
    std::string name;  // "google", "bp", "ml" or "openurl"
    int start = 0;
    std::string url;
};

struct Account {
    std::string userId;
    std::string passwordHash;
    std::map<std::string, int64_t> progress;  // only the fields the account holds
    int64_t createdAt = 0;
};

// Consecutive failed logins of one id and the lock they lead to (Unix seconds).
struct LoginGuard {
    int failures = 0;
    int64_t windowStart = 0;
    int64_t lockedUntil = 0;
};

struct RedeemCode {
    std::string code;
    int64_t result = 0;
    int usesLeft = 1;
    std::optional<int64_t> expiresAt;  // the code works while now < expiresAt
};

struct Redemption {
    std::string code;
    std::string userId;
    int64_t redeemedAt = 0;
    bool confirmed = false;
};

// An order of the sandbox web shop. Its life: open (the checkout page was opened), then paid
// (the player pressed Pay) or void (Cancel, or the operator), and a paid order is credited once
// (the game asked for it and was told yes). An order never goes back.
enum class OrderState { Open, Paid, Credited, Void };

struct Order {
    std::string id;        // random, unguessable: a page's report names it
    std::string deviceNo;  // the game's "DeviceNo" that opened the page
    int item = -1;         // 0..9 from the catalogue; -1 for coins by amount
    int64_t amount = 0;    // the goods: coins or diamonds of the item, or the coins
    OrderState state = OrderState::Open;
    int64_t createdAt = 0;
};

// What the game's report of an order must match for the order to be credited.
struct OrderClaim {
    std::string id;
    std::string deviceNo;
    int item = -1;
    int64_t amount = 0;
};

enum class CreditStatus {
    Credited,
    UnknownOrder,
    NotPaid,
    AlreadyCredited,
    Void,
    OtherDevice,
    OtherGoods
};

const char* orderStateName(OrderState state);
std::optional<OrderState> orderStateNamed(const std::string& name);
// Whether the claim may credit the order as it stands: Credited, or why not. The stores decide
// with it inside the transaction that marks the order.
CreditStatus creditDecision(const std::optional<Order>& order, const OrderClaim& claim);

enum class RedeemStatus { Redeemed, UnknownCode, Expired, UsedUp, AlreadyRedeemed, NoAccount };

struct RedeemOutcome {
    RedeemStatus status = RedeemStatus::UnknownCode;
    int64_t result = 0;
};

class Store {
  public:
    virtual ~Store() = default;

    virtual std::optional<int> switchValue(const std::string& name) = 0;
    virtual void setSwitch(const std::string& name, int value) = 0;

    virtual std::optional<Announcement> latestAnnouncement() = 0;
    // Stores a new announcement one version above the last; returns its version.
    virtual int addAnnouncement(const std::string& title, const std::string& content) = 0;

    // The reply text of catch table 0..3.
    virtual std::optional<std::string> catchTables(int index) = 0;
    virtual void setCatchTables(int index, const std::string& reply) = 0;

    virtual std::vector<ShopEntry> shopEntries() = 0;
    virtual void setShopEntry(const ShopEntry& entry) = 0;

    // False when the id is taken.
    virtual bool createAccount(const std::string& userId, const std::string& passwordHash,
                               int64_t now) = 0;
    virtual std::optional<Account> account(const std::string& userId) = 0;
    virtual std::vector<Account> accounts() = 0;
    // False when there is no such account.
    virtual bool setPasswordHash(const std::string& userId, const std::string& passwordHash) = 0;
    virtual bool setProgress(const std::string& userId,
                             const std::map<std::string, int64_t>& fields) = 0;

    // The id's guard; a fresh one when it has none.
    virtual LoginGuard loginGuard(const std::string& userId) = 0;
    // Runs change on the id's guard (a fresh one when it has none) and stores its result, in one
    // transaction; returns what was stored.
    virtual LoginGuard updateLoginGuard(const std::string& userId,
                                        const std::function<LoginGuard(LoginGuard)>& change) = 0;

    // False when the code exists.
    virtual bool addCode(const RedeemCode& code) = 0;
    virtual std::vector<RedeemCode> codes() = 0;
    // Takes one use of the code for the account, once per account, in one transaction.
    virtual RedeemOutcome redeem(const std::string& code, const std::string& userId,
                                 int64_t now) = 0;
    // Marks the account's use of the code confirmed; false when it has none.
    virtual bool confirmRedemption(const std::string& code, const std::string& userId) = 0;
    virtual std::vector<Redemption> redemptions(const std::string& code) = 0;
    // The account's use of the code, if it has one.
    virtual std::optional<Redemption> redemption(const std::string& code,
                                                 const std::string& userId) = 0;

    // False when the id exists.
    virtual bool createOrder(const Order& order) = 0;
    virtual std::optional<Order> order(const std::string& id) = 0;
    // Every order, oldest first; or those of one device in one state.
    virtual std::vector<Order> orders() = 0;
    virtual std::vector<Order> orders(const std::string& deviceNo, OrderState state) = 0;
    // Moves the order from one state to another; false (nothing changed) when it is not in
    // `from`.
    virtual bool moveOrder(const std::string& id, OrderState from, OrderState to) = 0;
    // Marks the claimed order credited when it is paid, of the claim's device and goods, in one
    // transaction: of any number of concurrent claims, one is told Credited.
    virtual CreditStatus creditOrder(const OrderClaim& claim) = 0;

    // Writes a consistent copy of the whole database to file, a new file, while the servers go on
    // using it. A store whose database has its own tools for this (PostgreSQL: pg_dump) writes
    // nothing and returns the command to run instead.
    virtual std::optional<std::string> backup(const std::string& file) = 0;
    // Replaces everything the database holds with a copy made by backup, after checking that the
    // copy is whole and of this server (schema version up to this server's); or, as for backup,
    // returns the command that does it.
    virtual std::optional<std::string> restore(const std::string& file) = 0;
};

// "sqlite:PATH" or "postgresql://..." / "postgres://..." (libpq's URI; the password belongs in
// ~/.pgpass, a URI that carries one is refused). Throws StoreError.
std::unique_ptr<Store> openStore(const std::string& uri);
// sqlite:$XDG_DATA_HOME/deepshot-server/server.sqlite (~/.local/share when it is unset or not
// an absolute path). Throws StoreError when HOME is no absolute path either.
std::string defaultStoreUri();

}  // namespace deepshot::server
