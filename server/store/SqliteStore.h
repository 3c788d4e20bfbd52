#pragma once

#include <mutex>
#include <string>

#include "server/store/Store.h"

struct sqlite3;

namespace deepshot::server {

// The default store: one SQLite file in WAL mode with synchronous FULL, so a reply that said
// "done" survives a power cut. One connection serves the process behind a mutex (the work under
// it is short: hashing happens outside); other processes on the same file wait for its lock for up
// to five seconds, and every write transaction begins IMMEDIATE so two writers never deadlock.
class SqliteStore : public Store {
  public:
    // Creates the file and its directory when missing. Throws StoreError, also for a file this
    // user can read but not write.
    explicit SqliteStore(const std::string& path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<int> switchValue(const std::string& name) override;
    void setSwitch(const std::string& name, int value) override;
    std::optional<Announcement> latestAnnouncement() override;
    int addAnnouncement(const std::string& title, const std::string& content) override;
    std::optional<std::string> catchTables(int index) override;
    void setCatchTables(int index, const std::string& reply) override;
    std::vector<ShopEntry> shopEntries() override;
    void setShopEntry(const ShopEntry& entry) override;
    bool createAccount(const std::string& userId, const std::string& passwordHash,
                       int64_t now) override;
    std::optional<Account> account(const std::string& userId) override;
    std::vector<Account> accounts() override;
    bool setPasswordHash(const std::string& userId, const std::string& passwordHash) override;
    bool setProgress(const std::string& userId,
                     const std::map<std::string, int64_t>& fields) override;
    LoginGuard loginGuard(const std::string& userId) override;
    LoginGuard updateLoginGuard(const std::string& userId,
                                const std::function<LoginGuard(LoginGuard)>& change) override;
    bool addCode(const RedeemCode& code) override;
    std::vector<RedeemCode> codes() override;
    RedeemOutcome redeem(const std::string& code, const std::string& userId, int64_t now) override;
    bool confirmRedemption(const std::string& code, const std::string& userId) override;
    std::vector<Redemption> redemptions(const std::string& code) override;
    std::optional<Redemption> redemption(const std::string& code,
                                         const std::string& userId) override;
    bool createOrder(const Order& order) override;
    std::optional<Order> order(const std::string& id) override;
    std::vector<Order> orders() override;
    std::vector<Order> orders(const std::string& deviceNo, OrderState state) override;
    bool moveOrder(const std::string& id, OrderState from, OrderState to) override;
    CreditStatus creditOrder(const OrderClaim& claim) override;
    std::optional<std::string> backup(const std::string& file) override;
    std::optional<std::string> restore(const std::string& file) override;

    // The value of a setting of this store's connection ("synchronous", "journal_mode"), as
    // text; name is one of the code's own words, never outside input.
    std::string pragma(const char* name);

  private:
    class Statement;
    class Transaction;
    void exec(const char* sql);
    void migrate();
    std::optional<Account> readAccount(const std::string& userId);
    std::optional<Order> readOrder(const std::string& id);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
};

}  // namespace deepshot::server
