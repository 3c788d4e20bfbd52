#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/Store.h"

namespace deepshot::server {

// The store for deployments that outgrow one machine: PostgreSQL through libpq. A small pool of
// connections serves the threads (a libpq connection is used by one thread at a time). Redeeming
// is one transaction whose UPDATE ... WHERE uses_left > 0 takes the use and whose INSERT ... ON
// CONFLICT DO NOTHING records it, rolled back when the account had redeemed the code already.
class PostgresStore : public Store {
  public:
    // conninfo: a libpq URI or key=value string without a password (~/.pgpass holds it).
    // Throws StoreError.
    explicit PostgresStore(const std::string& conninfo, size_t connections = 4);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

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

  private:
    class Connection;
    class Lease;
    std::optional<Account> readAccount(Connection& c, const std::string& userId);

    std::string _conninfo;
    std::mutex _mutex;
    std::condition_variable _released;
    std::vector<Connection*> _idle;
    std::vector<Connection*> _all;
};

}  // namespace deepshot::server
