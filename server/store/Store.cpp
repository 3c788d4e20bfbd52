/*
 * Chooses the database behind the Store interface and holds the order rules that do not depend on
 * that choice. A URI, perhaps the one defaultStoreUri builds, reaches openStore, whose prefix
 * tests decide which store is constructed. creditDecision judges an order already read and changes
 * nothing, so marking it is left to the caller. No state is kept between calls.
 */
#include "server/store/Store.h"

#include <cstdlib>

#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace deepshot::server {

namespace {

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

}  // namespace

const char* orderStateName(OrderState state) {
    switch (state) {
        case OrderState::Open:
            return "open";
        case OrderState::Paid:
            return "paid";
        case OrderState::Credited:
            return "credited";
        case OrderState::Void:
            return "void";
    }
    return "void";
}

std::optional<OrderState> orderStateNamed(const std::string& name) {
    // Searching through orderStateName keeps the two directions in step; a new state must also
    // join this list or its name reads as nullopt.
    for (OrderState s :
         {OrderState::Open, OrderState::Paid, OrderState::Credited, OrderState::Void})
        if (name == orderStateName(s)) return s;
    return std::nullopt;
}

CreditStatus creditDecision(const std::optional<Order>& order, const OrderClaim& claim) {
    if (!order) return CreditStatus::UnknownOrder;
    // Identity is compared before state, so a claim from another device gets OtherDevice even for
    // a credited order. A paid order of amount 60 claimed as 80 gives OtherGoods.
    if (order->deviceNo != claim.deviceNo) return CreditStatus::OtherDevice;
    if (order->item != claim.item || order->amount != claim.amount) return CreditStatus::OtherGoods;
    switch (order->state) {
        case OrderState::Open:
            return CreditStatus::NotPaid;
        case OrderState::Credited:
            return CreditStatus::AlreadyCredited;
        case OrderState::Void:
            return CreditStatus::Void;
        case OrderState::Paid:
            break;
    }
    return CreditStatus::Credited;
}

std::unique_ptr<Store> openStore(const std::string& uri) {
    if (startsWith(uri, "sqlite:")) {
        // 7 is the length of "sqlite:", so "sqlite:/tmp/a.db" leaves "/tmp/a.db".
        std::string path = uri.substr(7);
        if (path.empty()) throw StoreError("sqlite: the URI names no file");
        return std::make_unique<SqliteStore>(path);
    }
    if (startsWith(uri, "postgresql://") || startsWith(uri, "postgres://"))
        return std::make_unique<PostgresStore>(uri);
    // The URI is not repeated: it might carry a password.
    throw StoreError("unknown kind of database: use sqlite:PATH or postgresql://USER@HOST/DB");
}

std::string defaultStoreUri() {
    // The base-directory rule: a relative XDG_DATA_HOME is ignored, and without an absolute
    // HOME there is no place to guess (the current directory would be a surprise).
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string base;
    // A variable set to an empty string fails the '/' test like a relative path, so HOME is tried
    // next.
    if (data && data[0] == '/')
        base = data;
    else if (home && home[0] == '/')
        base = std::string(home) + "/.local/share";
    else
        throw StoreError(
            "no place for the database: neither XDG_DATA_HOME nor HOME is an absolute path; "
            "give --db URI");
    return "sqlite:" + base + "/deepshot-server/server.sqlite";
}

}  // namespace deepshot::server
