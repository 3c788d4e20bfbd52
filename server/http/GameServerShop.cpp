// The sandbox web-shop provider: the checkout page that opens an order, its Pay and Cancel
// forms, and the two routes through which the game credits a paid order once.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sodium.h>

#include "server/base/Text.h"
#include "server/content/ShopCatalogue.h"
#include "server/http/GameServer.h"
#include "server/http/Replies.h"
#include "server/shop/CheckoutPage.h"

namespace deepshot::server {

namespace {

// GameServer.cpp spells out the same prefix for its routes, so the two must change together or the
// redirects and form targets lead nowhere.
const std::string kShop = "/index.php/index/pondara/";
constexpr size_t kDeviceNoMax = 64;

void html(httplib::Response& res, const std::string& body, int status = 200) {
    res.status = status;
    // The pages need nothing but their own inline style and forms that post back here.
    res.set_header("Content-Security-Policy",
                   "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                   "frame-ancestors 'none'; base-uri 'none'");
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_content(body, "text/html; charset=utf-8");
}

// A 303 makes the browser fetch the new address with GET even after a POST, so reloading the page
// it lands on does not send the form again.
void seeOther(httplib::Response& res, const std::string& location) {
    res.status = 303;
    res.set_header("Location", location);
    res.set_header("Cache-Control", "no-store");
}

void json(httplib::Response& res, const rapidjson::StringBuffer& buffer) {
    res.set_content(buffer.GetString(), "application/json");
}

std::string newOrderId() {
    // sodium_init may be called repeatedly: it returns 1 when the library is already set up, and
    // only a negative result is a failure.
    if (sodium_init() < 0) throw StoreError("libsodium cannot start");
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    static const char kHex[] = "0123456789abcdef";
    std::string id;
    // Each byte gives two hex digits, high half first, so an id has 32 characters, none of which
    // needs escaping in an address or a page.
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

bool isDeviceNo(const std::string& text) {
    return isCleanText(text, 1, kDeviceNoMax) && !hasFormatCharacters(text);
}

// The goods a request names: "giftid" an item of the catalogue, or "coins" an amount of coins;
// exactly one of them. Nothing when neither or both, or a value is out of range.
std::optional<std::pair<int, int64_t>> goodsNamed(const std::optional<std::string>& giftid,
                                                  const std::optional<std::string>& coins) {
    // The two flags are equal exactly when both values are given or neither is.
    if (giftid.has_value() == coins.has_value()) return std::nullopt;
    if (giftid) {
        auto n = parseInteger(*giftid, 0, 9);
        if (!n) return std::nullopt;
        // The range 0..9 matches the catalogue's rows, so the lookup is not null here. For
        // example, giftid 3 gives item 3 with 800000 coins. If the catalogue shrinks, the range
        // above must shrink with it.
        return std::make_pair(static_cast<int>(*n), catalogueItem(static_cast<int>(*n))->amount);
    }
    auto n = parseInteger(*coins, 1, kMaxOrderCoins);
    if (!n) return std::nullopt;
    // Item -1 marks an order for a bare amount of coins; payOrder tells the two kinds apart by the
    // sign.
    return std::make_pair(-1, *n);
}

std::optional<std::string> param(const httplib::Request& req, const char* name) {
    // A repeated parameter counts as absent, so it is never unclear which of two values was used.
    if (req.get_param_value_count(name) != 1) return std::nullopt;
    return req.get_param_value(name);
}

std::optional<std::string> field(const std::map<std::string, std::string>& form, const char* name) {
    auto it = form.find(name);
    if (it == form.end()) return std::nullopt;
    return it->second;
}

const char* refusalReason(CreditStatus status) {
    switch (status) {
        case CreditStatus::Credited:
            return "";
        case CreditStatus::UnknownOrder:
            return "no such order";
        case CreditStatus::NotPaid:
            return "the order is not paid";
        case CreditStatus::AlreadyCredited:
            return "the order is credited already";
        case CreditStatus::Void:
            return "the order is void";
        case CreditStatus::OtherDevice:
            return "the order is another device's";
        case CreditStatus::OtherGoods:
            return "the order is for other goods";
    }
    // Reached only by a value outside the named ones; without a default case the compiler can warn
    // when a new status is not handled.
    return "refused";
}

// Writes three members into an object the caller has already opened and will close, so that
// creditOrder and pendingOrders describe an order in the same way.
void orderJson(rapidjson::Writer<rapidjson::StringBuffer>& out, const std::string& id, int item,
               int64_t amount) {
    out.Key("order");
    out.String(id.c_str());
    out.Key("item");
    out.Int(item);
    out.Key("amount");
    out.Int64(amount);
}

}  // namespace

std::string GameServer::checkoutUrl(bool tls, const std::string& host, int port) {
    const bool v6 = host.find(':') != std::string::npos;
    return std::string(tls ? "https://" : "http://") + (v6 ? "[" + host + "]" : host) + ":" +
           std::to_string(port) + kShop + "checkout";
}

void GameServer::checkout(const httplib::Request& req, httplib::Response& res) {
    if (_sandboxCheckout.empty())
        return html(res, messagePage("No checkout", "This server sells nothing."), 404);
    auto deviceNo = param(req, "accountid");
    auto goods = goodsNamed(param(req, "giftid"), param(req, "coins"));
    if (!deviceNo || !isDeviceNo(*deviceNo) || !goods) {
        return html(res,
                    messagePage("No such item",
                                "The page was opened without a device number "
                                "and one item of the shop."),
                    400);
    }
    // The id starts empty, and the loop below takes an empty id to mean "not stored yet": it
    // clears the id again when createOrder turns it down.
    Order order{"", *deviceNo, goods->first, goods->second, OrderState::Open, _options.clock()};
    // Sixteen random bytes do not repeat; the loop only keeps a broken generator from
    // overwriting an order.
    for (int attempt = 0; attempt < 3 && order.id.empty(); ++attempt) {
        order.id = newOrderId();
        if (!_store.createOrder(order)) order.id.clear();
    }
    if (order.id.empty()) throw StoreError("no fresh order id");
    // Opening the checkout address creates an order, so the browser is sent on to the order's own
    // page, which can be reloaded without creating another.
    seeOther(res, kShop + "order?id=" + order.id);
}

void GameServer::orderPage(const httplib::Request& req, httplib::Response& res) {
    auto id = param(req, "id");
    // A missing or repeated id gets the same 404 as an unknown order.
    auto order = id ? _store.order(*id) : std::nullopt;
    if (!order) return html(res, messagePage("No such order", "This order does not exist."), 404);
    html(res, checkoutPage(*order, kShop + "pay", kShop + "cancel"));
}

void GameServer::payOrder(const httplib::Request& req, httplib::Response& res) {
    auto form = formOf(req, res, {"order"});
    if (!form) return;
    const std::string& id = form->at("order");
    // The move names the state it expects, so only a request that finds the order open is sent to
    // the paid address. Pressing Pay again ends in the 409 below.
    if (_store.moveOrder(id, OrderState::Open, OrderState::Paid)) {
        const Order order = *_store.order(id);
        // The game reads setok's first value as the status and its fourth as the item.
        if (order.item >= 0) {
            // The order of the parameters matters as much as their names. An order for item 3
            // gives status=1, the device number, amount=800000 and giftid=3, in that order, with
            // the order id last.
            return seeOther(res, kShop +
                                     "setok?status=1&accountid=" + queryEscaped(order.deviceNo) +
                                     "&amount=" + std::to_string(order.amount) +
                                     "&giftid=" + std::to_string(order.item) + "&order=" + id);
        }
        // Orders for a bare coin amount have no item to name, so they return through another
        // address that carries the coins.
        return seeOther(res,
                        kShop + "addvalue?coins=" + std::to_string(order.amount) + "&order=" + id);
    }
    // The order was not open. It is either unknown, void, or in some other state, which the page
    // calls paid.
    auto order = _store.order(id);
    if (!order) return html(res, messagePage("No such order", "This order does not exist."), 404);
    const bool cancelled = order->state == OrderState::Void;
    html(res,
         messagePage(cancelled ? "Order cancelled" : "Order paid",
                     cancelled ? "This order was cancelled; nothing was paid."
                               : "This order is paid already; it is not paid twice."),
         409);
}

void GameServer::cancelOrder(const httplib::Request& req, httplib::Response& res) {
    auto form = formOf(req, res, {"order"});
    if (!form) return;
    // Only an open order is voided: a paid one stays paid for the game to credit.
    _store.moveOrder(form->at("order"), OrderState::Open, OrderState::Void);
    // The result of the move is not looked at: the browser goes to the closing page whether or not
    // an order was voided.
    seeOther(res, kShop + "closewindows");
}

void GameServer::creditOrder(const httplib::Request& req, httplib::Response& res) {
    auto form = formOf(req, res, {"order", "accountid"});
    if (!form) return;
    // giftid and coins are not in the list given to formOf because a request carries just one of
    // them; goodsNamed checks that.
    auto goods = goodsNamed(field(*form, "giftid"), field(*form, "coins"));
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    // When the goods are missing or out of range, the store is not asked at all and this starting
    // value supplies the reason in the reply.
    CreditStatus status = CreditStatus::OtherGoods;
    if (goods) {
        status = _store.creditOrder(
            {form->at("order"), form->at("accountid"), goods->first, goods->second});
    }
    out.Key("credited");
    // A refusal is an ordinary reply with credited 0 and a reason, not an HTTP error. Order, item
    // and amount are sent only with credited 1.
    out.Int(status == CreditStatus::Credited ? 1 : 0);
    if (status == CreditStatus::Credited) {
        orderJson(out, form->at("order"), goods->first, goods->second);
    } else {
        out.Key("reason");
        out.String(refusalReason(status));
    }
    out.EndObject();
    json(res, buffer);
}

void GameServer::pendingOrders(const httplib::Request& req, httplib::Response& res) {
    auto form = formOf(req, res, {"accountid"});
    if (!form) return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("orders");
    out.StartArray();
    // Only orders in the Paid state are listed, so open and void ones do not appear. Item is -1
    // for a bare coin amount, and a device with nothing to credit gets an empty array.
    for (const Order& order : _store.orders(form->at("accountid"), OrderState::Paid)) {
        out.StartObject();
        orderJson(out, order.id, order.item, order.amount);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    json(res, buffer);
}

}  // namespace deepshot::server
