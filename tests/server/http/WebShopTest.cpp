/*
 * Drives the sandbox shop over loopback HTTP against an in-process server on a sqlite store,
 * checking both the replies and the order state left in the store. Checkout creates an Open order
 * and redirects to its page; a pay post makes it Paid and redirects to an address carrying the
 * goods; a credit post then makes it Credited, while cancel turns an Open order Void. The
 * fixture's helpers perform one step each, and the tests chain them through the order id that open
 * returns. Payment settings live in static members of StaticFunc, so they outlast a single test
 * unless cleared.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <rapidjson/document.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "data/StaticFunc.h"
#include "server/store/Store.h"
#include "shop/WebViewLayer.h"
#include "support/InProcessGameServer.h"
#include "support/TestStores.h"

namespace {

using namespace deepshot::server;
using deepshot::test::InProcessGameServer;
using deepshot::test::TestStore;

const std::string kShop = "/index.php/index/pondara/";

// The Location header of a form POST as it goes over the wire (the library's client decodes it).
std::string rawLocation(int port, const std::string& path, const std::string& form) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    // A failed connect or a short write leaves reply empty, so the caller sees "<no Location>" and
    // its comparison fails with a readable value.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        // Connection: close makes the server end the stream after its reply, and the read loop
        // below needs that end to stop.
        const std::string request = "POST " + path +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\n"
                                    "Content-Length: " +
                                    std::to_string(form.size()) + "\r\nConnection: close\r\n\r\n" +
                                    form;
        if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
        }
    }
    close(fd);
    const size_t at = reply.find("\r\nLocation: ");
    if (at == std::string::npos) return "<no Location>";
    // 12 is the length of "\r\nLocation: ", so the value starts at at + 12 and runs to the next
    // line break.
    return reply.substr(at + 12, reply.find("\r\n", at + 12) - at - 12);
}

// The sandbox provider as the game meets it: the checkout address from the payment
// configuration, the page it opens there, the forms it posts and the credit it asks for.
class WebShopTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test dereferences a null store
    // or server.
    void SetUp() override {
        std::string why;
        store = TestStore::open("sqlite", &why);
        ASSERT_TRUE(store) << why;
        server = std::make_unique<InProcessGameServer>(store->store(), InProcessGameServer::cheap(),
                                                       true);
    }
    // applyPayConfig writes these static entries; without the reset, one test's checkout address
    // would still be there in the next.
    void TearDown() override { StaticFunc::payBp = StaticFunc::payMl = {}; }
    Store& db() { return store->store(); }

    // Opens the checkout as the game's web view does; the new order's id ("" when refused).
    std::string open(const std::string& deviceNo, int item) {
        const std::string url =
            WebViewLayer::pageUrl(server->baseUrl() + kShop + "checkout", deviceNo, item);
        // pageUrl gives an absolute address, but the client wants only the path and query, so the
        // base is cut off. The redirect must come back unfollowed, because the id is read from its
        // Location.
        auto r = server->client().Get(url.substr(server->baseUrl().size()).c_str());
        if (!r || r->status != 303) return "";
        const std::string location = r->get_header_value("Location");
        const std::string prefix = kShop + "order?id=";
        // An ASSERT returns without a value, which a function returning a string cannot do, so a
        // wrong prefix is reported with EXPECT.
        EXPECT_EQ(location.rfind(prefix, 0), 0u) << location;
        return location.substr(prefix.size());
    }
    // Posts a form; status and Location (or body).
    std::pair<int, std::string> post(const std::string& route, const std::string& form) {
        auto r = server->client().Post((kShop + route).c_str(), form,
                                       "application/x-www-form-urlencoded");
        // Status 0 is no HTTP status, so a missing reply cannot match an expected code.
        if (!r) return {0, ""};
        return {r->status, r->status == 303 ? r->get_header_value("Location") : r->body};
    }
    // The credit route's answer: "credited" or the reason it gives.
    std::string credit(const std::string& form) {
        auto [status, body] = post("credit", form);
        rapidjson::Document doc;
        doc.Parse(body.c_str());
        // A refusal to credit is still a 200 with a reason in the JSON; any other status means the
        // request itself was rejected, as with "<status 400>" for a form that names no order.
        if (status != 200 || !doc.IsObject()) return "<status " + std::to_string(status) + ">";
        if (doc["credited"].GetInt() == 1) return "credited";
        return doc["reason"].GetString();
    }
    std::string page(const std::string& id) { return server->get(kShop + "order?id=" + id); }

    // Members are destroyed in reverse order, so the server, which was given this store, goes
    // first. Keep store declared above it.
    std::unique_ptr<TestStore> store;
    std::unique_ptr<InProcessGameServer> server;
};

TEST_F(WebShopTest, TheConfigurationNamesTheCheckoutForBothWebProviders) {
    db().setShopEntry({"google", 1, ""});
    // This stored entry is off and points elsewhere, yet the configuration must answer with start
    // 1 and the sandbox checkout; the other web provider gets the same without an entry being set
    // here.
    db().setShopEntry({"bp", 0, "https://elsewhere.example/"});
    ASSERT_TRUE(StaticFunc::applyPayConfig(server->get("/index.php/index/Pondara/getconfig")));
    const std::string checkout = server->baseUrl() + kShop + "checkout";
    EXPECT_EQ(StaticFunc::payBp.start, 1);
    EXPECT_EQ(StaticFunc::payBp.url, checkout);
    EXPECT_EQ(StaticFunc::payMl.start, 1);
    EXPECT_EQ(StaticFunc::payMl.url, checkout);
    EXPECT_EQ(StaticFunc::payGoogle.start, 1) << "the other entries stay the operator's";
    // An IPv6 host needs brackets, or its colons could not be told from the one before the port.
    EXPECT_EQ(GameServer::checkoutUrl(true, "::1", 8443),
              "https://[::1]:8443/index.php/index/pondara/checkout");
}

TEST_F(WebShopTest, APaidOrderIsCreditedOnceAndNoReplayOrForgeryCreditsAgain) {
    const std::string id = open("desk 1", 3);
    const std::string tricky = open("a&b=c", 3);
    // The & and = of the device number must travel as %26 and %3D. Sent plain, a&b=c would split
    // in two and push amount and giftid one place later.
    EXPECT_EQ(rawLocation(server->port(), kShop + "pay", "order=" + tricky),
              kShop + "setok?status=1&accountid=a%26b%3Dc&amount=800000&giftid=3&order=" + tricky);
    ASSERT_EQ(id.size(), 32u);
    const std::string checkout = page(id);
    for (const char* shown : {"<h1>Coin pack 4</h1>", "800000 coins", "$9.99", "desk 1",
                              "Waiting for payment", ">Pay</button>", ">Cancel</button>"}) {
        EXPECT_NE(checkout.find(shown), std::string::npos) << shown << "\n" << checkout;
    }
    EXPECT_LT(checkout.find(">Pay<"), checkout.find(">Cancel<")) << "Pay comes first";
    EXPECT_EQ(checkout.find("<script"), std::string::npos);
    EXPECT_EQ(credit("order=" + id + "&accountid=desk+1&giftid=3"), "the order is not paid");

    // The device number is one value of the query, whatever it holds: the game reads the
    // fourth value as the item.
    EXPECT_EQ(rawLocation(server->port(), kShop + "pay", "order=" + id),
              kShop + "setok?status=1&accountid=desk%201&amount=800000&giftid=3&order=" + id);
    EXPECT_EQ(db().order(id)->state, OrderState::Paid);
    const std::string paidPage = page(id);
    EXPECT_NE(paidPage.find("Paid; the game credits it"), std::string::npos);
    // Searches for the button's markup, since the page of a paid order still contains the word
    // Paid.
    EXPECT_EQ(paidPage.find(">Pay</button>"), std::string::npos) << "a reload offers no Pay";
    EXPECT_EQ(post("pay", "order=" + id).first, 409) << "a second Pay";

    const std::string other = open("desk 2", 3);
    ASSERT_FALSE(other.empty());
    struct Case {
        const char* what;
        std::string form;
        const char* answer;
    };
    // The order of the rows matters. Each refusal before "the report itself" must leave the order
    // Paid, or that row could not be credited; the same form sent again must then be refused
    // because the first one changed the state.
    const Case cases[] = {
        {"another device's report", "order=" + id + "&accountid=desk+2&giftid=3",
         "the order is another device's"},
        {"another item", "order=" + id + "&accountid=desk+1&giftid=5",
         "the order is for other goods"},
        {"a forged coin amount", "order=" + id + "&accountid=desk+1&coins=99999999",
         "the order is for other goods"},
        {"no goods named", "order=" + id + "&accountid=desk+1", "the order is for other goods"},
        {"an unpaid order", "order=" + other + "&accountid=desk+2&giftid=3",
         "the order is not paid"},
        {"an unknown order", "order=00&accountid=desk+1&giftid=3", "no such order"},
        {"the report itself", "order=" + id + "&accountid=desk+1&giftid=3", "credited"},
        {"the report again", "order=" + id + "&accountid=desk+1&giftid=3",
         "the order is credited already"},
        {"a form without the order", "accountid=desk+1&giftid=3", "<status 400>"},
    };
    for (const Case& c : cases) EXPECT_EQ(credit(c.form), c.answer) << c.what;
    EXPECT_EQ(db().order(id)->state, OrderState::Credited);
    EXPECT_EQ(db().order(other)->state, OrderState::Open);
}

TEST_F(WebShopTest, CoinOrdersReportByAmountAndCancelVoidsOnlyAnOpenOrder) {
    auto r = server->client().Get((kShop + "checkout?accountid=d&coins=5000").c_str());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 303);
    // 9 is the length of "order?id=", so what remains after the shop path is the id.
    const std::string coins = r->get_header_value("Location").substr(kShop.size() + 9);
    EXPECT_NE(page(coins).find("5000 coins"), std::string::npos);
    // A coin order redirects to addvalue with its amount, where an order for an item goes to setok
    // with giftid.
    EXPECT_EQ(post("pay", "order=" + coins),
              std::make_pair(303, kShop + "addvalue?coins=5000&order=" + coins));
    // Cancel gives the same redirect whether or not it voids anything, so only the stored state
    // tells the two cases apart.
    EXPECT_EQ(post("cancel", "order=" + coins), std::make_pair(303, kShop + "closewindows"));
    EXPECT_EQ(db().order(coins)->state, OrderState::Paid) << "a paid order is not cancelled";
    EXPECT_EQ(credit("order=" + coins + "&accountid=d&coins=4999"), "the order is for other goods");
    EXPECT_EQ(credit("order=" + coins + "&accountid=d&coins=5000"), "credited");

    const std::string vip = open("d", 8);
    EXPECT_EQ(post("cancel", "order=" + vip), std::make_pair(303, kShop + "closewindows"));
    EXPECT_EQ(db().order(vip)->state, OrderState::Void);
    EXPECT_EQ(post("pay", "order=" + vip).first, 409) << "a cancelled order is not paid";
    EXPECT_EQ(credit("order=" + vip + "&accountid=d&giftid=8"), "the order is void");
    // An unknown order is 404, while a known one in the wrong state is 409.
    EXPECT_EQ(post("pay", "order=nope").first, 404);
}

TEST_F(WebShopTest, PendingListsOnlyThisDevicesPaidOrders) {
    // Each extra order differs from mine in what should exclude it: unpaid has the same device but
    // was never paid, and theirs is paid for the same item by another device.
    const std::string mine = open("me", 6), unpaid = open("me", 7), theirs = open("you", 6);
    for (const std::string& id : {mine, theirs}) ASSERT_EQ(post("pay", "order=" + id).first, 303);
    auto [status, body] = post("pending", "accountid=me");
    EXPECT_EQ(status, 200);
    // Comparing the whole body also proves that neither of the other two orders is listed.
    EXPECT_EQ(body, "{\"orders\":[{\"order\":\"" + mine + "\",\"item\":6,\"amount\":1000}]}");
    EXPECT_EQ(credit("order=" + mine + "&accountid=me&giftid=6"), "credited");
    EXPECT_EQ(post("pending", "accountid=me").second, "{\"orders\":[]}");
    EXPECT_FALSE(unpaid.empty());
}

TEST_F(WebShopTest, ABadCheckoutOpensNoOrderAndOutsideTextIsEscaped) {
    // The queries cover missing goods, a missing device, items outside the range, an item together
    // with coins, coin amounts of 0 and 5000001, an empty device, a repeated one and one holding a
    // control character.
    for (const char* query :
         {"accountid=d", "giftid=3", "accountid=d&giftid=10", "accountid=d&giftid=-1",
          "accountid=d&giftid=3&coins=5", "accountid=d&coins=0", "accountid=d&coins=5000001",
          "accountid=&giftid=1", "accountid=d&accountid=e&giftid=1", "accountid=%01&giftid=1"}) {
        auto r = server->client().Get((kShop + "checkout?" + query).c_str());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << query;
    }
    EXPECT_TRUE(db().orders().empty());
    EXPECT_EQ(server->get(kShop + "order?id=nope"), "<status 404>");

    // The device number holds all five characters that HTML escaping must replace: <, >, ", & and
    // '.
    const std::string id = open("<b>\"x\"&'y'</b>", 0);
    ASSERT_FALSE(id.empty());
    const std::string html = page(id);
    EXPECT_NE(html.find("<dd>&lt;b&gt;&quot;x&quot;&amp;&#39;y&#39;&lt;/b&gt;</dd>"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    auto r = server->client().Get((kShop + "order?id=" + id).c_str());
    ASSERT_TRUE(r);
    // Position 0 means the policy starts with this directive; a missing header would give npos
    // instead.
    EXPECT_EQ(r->get_header_value("Content-Security-Policy").find("default-src 'none'"), 0u);
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
}

TEST(WebShopClosedTest, WithoutTheSandboxTheCheckoutOpensNothing) {
    std::string why;
    auto t = TestStore::open("sqlite", &why);
    ASSERT_TRUE(t) << why;
    InProcessGameServer server(t->store());
    // The query names a device and an item, so the 404 comes from the closed route and not from a
    // bad form, which would be 400.
    EXPECT_EQ(server.get(kShop + "checkout?accountid=d&giftid=1"), "<status 404>");
    EXPECT_TRUE(t->store().orders().empty());
    ASSERT_TRUE(StaticFunc::applyPayConfig(server.get("/index.php/index/Pondara/getconfig")));
    EXPECT_EQ(StaticFunc::payBp.start, 0);
    EXPECT_EQ(StaticFunc::payMl.url, "");
}

}  // namespace
