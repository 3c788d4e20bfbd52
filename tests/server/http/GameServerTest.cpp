/*
 * Runs the game server in the test process and sends it real HTTP requests, mostly over a fresh
 * SQLite store. Replies are often passed through the game's own readers, so both sides of each
 * format are checked together. Tests prepare data directly in the store, send requests, then look
 * at the reply or at the store again. Locks and limits are tested by moving the server's clock
 * forward and not by waiting. The last tests use a store that throws and the two kinds of
 * database.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <mutex>
#include <string>

#include "account/AccountReplies.h"
#include "data/StaticFunc.h"
#include "fish/FishCatch.h"
#include "game/GameScene.h"
#include "server/accounts/PasswordHasher.h"
#include "server/content/CatchTables.h"
#include "server/store/SqliteStore.h"
#include "support/InProcessGameServer.h"
#include "support/TestStores.h"

namespace {

using namespace deepshot::server;
using deepshot::test::InProcessGameServer;
using deepshot::test::TestStore;

const std::string kGameData = "/yuenan/melq/gugeeng/v1.0.0";
const std::string kLogin = "/tarnu/guge/get_acount.php";
const std::string kRegister = "/tarnu/guge/zhuce.php";
const std::string kRedeem = "/google/v1/gift.php";
const std::string kConfirm = "/google/v1/gift_hand.php";

// Nothing is escaped here, so callers pass text that is already percent-encoded, such as
// "abc%09def" for an id with a tab in it.
std::string form(const std::string& id, const std::string& password) {
    return "userid=" + id + "&userpwd=" + password;
}

rapidjson::Document json(const std::string& body) {
    // Parse copies the strings into the document, which therefore stays valid after the body is
    // gone.
    rapidjson::Document doc;
    doc.Parse(body.c_str());
    return doc;
}

class GameServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        store = TestStore::open("sqlite", &why);
        ASSERT_TRUE(store) << why;
        server = std::make_unique<InProcessGameServer>(store->store(), options());
    }
    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect.
    virtual ServerOptions options() { return InProcessGameServer::cheap(); }
    Store& db() { return store->store(); }

    // Declared before the server, which uses it: members are destroyed in reverse order, so the
    // server goes first.
    std::unique_ptr<TestStore> store;
    std::unique_ptr<InProcessGameServer> server;
};

TEST_F(GameServerTest, GameDataRepliesAreReadByTheGamesOwnReaders) {
    int seconds = 0;
    ASSERT_TRUE(AccountReplies::readServerTime(server->get(kGameData + "/time.php"), &seconds));
    EXPECT_EQ(seconds, server->now());
    EXPECT_EQ(server->get(kGameData + "/denglu_flag.php"), "0") << "the switch is off by default";
    db().setSwitch("denglu_flag", 1);
    EXPECT_EQ(server->get(kGameData + "/denglu_flag.php"), "1");

    // Catch tables: the operator's 69 numbers, as the game's reader takes them in.
    std::string numbers;
    // The values run from 0.125 to 65.125. The first 33 fill gailv_jian and the next 33 gailv_jia,
    // so index 32 of the second list is number 33 + 32 = 65. The fraction .125 is exact in binary.
    for (int i = 0; i < 66; ++i) numbers += std::to_string(i) + ".125 ";
    numbers += "12.5 33.3333333 45";
    std::string error;
    // The store keeps the finished reply and not the operator's text, so the numbers are converted
    // before they are saved.
    auto reply = catchTablesReply(numbers, &error);
    ASSERT_TRUE(reply) << error;
    db().setCatchTables(3, *reply);
    EXPECT_EQ(server->get("/yuenan/melq/guge/gailv0.php"), "<status 404>")
        << "without a table the game keeps its own";
    const std::string body = server->get("/yuenan/melq/guge/gailv3.php");
    // Cleared first, so that a true value afterwards can only come from this call. It is static
    // and is cleared again below for later tests.
    GameScene::is_success_load = false;
    ASSERT_TRUE(FishCatch::applyServerTables(body)) << body;
    EXPECT_TRUE(GameScene::is_success_load);
    EXPECT_FLOAT_EQ(GameScene::gailv_jian[0], 0.125f);
    EXPECT_FLOAT_EQ(GameScene::gailv_jian[32], 32.125f);
    EXPECT_FLOAT_EQ(GameScene::gailv_jia[32], 65.125f);
    EXPECT_FLOAT_EQ(GameScene::jian_gailv, 12.5f);
    EXPECT_NEAR(GameScene::jia_gailv, 33.33333f, 1e-4);
    EXPECT_EQ(GameScene::gailv_shijian, 45);
    GameScene::is_success_load = false;

    // Payment configuration: every entry, off and empty until set.
    db().setShopEntry({"bp", 1, "https://pay.example/bp?x=\"1\""});
    // The quotes in the URL must be escaped in the JSON and come back unchanged through the game's
    // reader.
    ASSERT_TRUE(StaticFunc::applyPayConfig(server->get("/index.php/index/Pondara/getconfig")));
    EXPECT_EQ(StaticFunc::payBp.start, 1);
    EXPECT_EQ(StaticFunc::payBp.url, "https://pay.example/bp?x=\"1\"");
    EXPECT_EQ(StaticFunc::payGoogle.start, 0);
    EXPECT_EQ(StaticFunc::payMl.url, "");
    EXPECT_EQ(StaticFunc::payOpenurl.start, 0);
    // The configuration is static, so the entry is emptied again for later tests.
    StaticFunc::payBp = {};

    for (const char* page : {"setok", "addvalue", "closewindows"}) {
        auto r = server->client().Get(
            (std::string("/index.php/index/pondara/") + page + "?a=1&b=2&c=3&d=5").c_str());
        // The result is empty when no reply came at all, and reading its status would then be
        // invalid.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 200) << page;
        EXPECT_NE(r->body.find("credits nothing"), std::string::npos) << page;
    }
}

TEST_F(GameServerTest, AnnouncementRepliesCarryTitleContentAndVersion) {
    const std::string path = kGameData + "/gonggao.php";
    EXPECT_EQ(server->get(path), "") << "empty when there is none";
    EXPECT_EQ(AccountReplies::readAnnouncement(server->get(path)).version, 0);

    db().setSwitch("stop_clients", 1);
    auto stop = AccountReplies::readAnnouncement(server->get(path));
    EXPECT_TRUE(stop.endsGame) << "a fifth field closes the game even without an announcement";
    EXPECT_EQ(stop.version, 0);

    db().addAnnouncement("Welcome", "Reef open#Bosses at 8");
    // The three escaped bytes are one UTF-8 character, which has to pass through unchanged. As the
    // second announcement added, this one has version 2.
    db().addAnnouncement("News \xE6\xB5\xB7", "Line one#Line two");
    auto news = AccountReplies::readAnnouncement(server->get(path));
    EXPECT_TRUE(news.endsGame);
    EXPECT_EQ(news.title, "News \xE6\xB5\xB7");
    EXPECT_EQ(news.content, "Line one#Line two");
    EXPECT_EQ(news.version, 2);

    db().setSwitch("stop_clients", 0);
    // With the switch off, the reply is just title, content and version, joined by '-'.
    EXPECT_EQ(server->get(path), "News \xE6\xB5\xB7-Line one#Line two-2");
    EXPECT_FALSE(AccountReplies::readAnnouncement(server->get(path)).endsGame);
}

TEST_F(GameServerTest, RegistrationAndLoginAnswerInTheGamesCodes) {
    EXPECT_EQ(
        AccountReplies::registrationErrorKey(server->post(kRegister, form("player1", "secret12"))),
        "");
    EXPECT_EQ(
        AccountReplies::registrationErrorKey(server->post(kRegister, form("player1", "other123"))),
        "zc_tishi_2")
        << "taken";

    struct Case {
        const char* what;
        std::string id;
        const char* reply;
    };
    // Ids may have 6 to 18 characters: 5 and 19 are answered "3", while 18 and 6 are accepted with
    // "0", so the last two rows are registrations that succeed. %09 is a tab, and the bytes FF and
    // FE cannot occur in UTF-8.
    const Case refused[] = {
        {"five characters", "abcde", "3"},
        {"nineteen characters", std::string(19, 'a'), "3"},
        {"a control character", "abc%09def", "3"},
        {"invalid UTF-8", "abc%FF%FEdef", "3"},
        {"eighteen characters", std::string(18, 'b'), "0"},
        {"six characters of three bytes each",
         "%E6%B5%B7%E6%B5%B7%E6%B5%B7%E6%B5%B7%E6%B5%B7%E6%B5%B7", "0"},
    };
    for (const Case& c : refused)
        EXPECT_EQ(server->post(kRegister, form(c.id, "secret12")), c.reply) << c.what;
    EXPECT_EQ(server->post(kRegister, form("player2", "short")), "3") << "a short password";

    // An unknown id, a wrong password and a malformed id each have their own key. The password of
    // the first and last is well formed, so the id alone decides.
    const std::pair<std::string, const char*> failures[] = {
        {form("nobody1", "secret12"), "dl_tishi_1"},
        {form("player1", "wrong123"), "dl_tishi_2"},
        {form("abcde", "secret12"), "dl_tishi_3"},
    };
    for (const auto& [body, key] : failures) {
        auto reply = AccountReplies::readLoginReply(server->post(kLogin, body));
        EXPECT_FALSE(reply.loggedIn) << key;
        EXPECT_EQ(reply.errorKey, key);
    }
    auto fresh = AccountReplies::readLoginReply(server->post(kLogin, form("player1", "secret12")));
    EXPECT_TRUE(fresh.loggedIn);
    EXPECT_TRUE(fresh.values.empty()) << "a new account's login keeps the device's values";

    ASSERT_TRUE(db().setProgress("player1", {{"gamemoney", 424242}, {"player_vip", 1}}));
    const std::string body = server->post(kLogin, form("player1", "secret12"));
    // The three members are the username and the two fields set above.
    EXPECT_EQ(json(body).MemberCount(), 3u) << "only the fields the account holds: " << body;
    auto reply = AccountReplies::readLoginReply(body);
    ASSERT_TRUE(reply.loggedIn);
    std::map<std::string, int> values;
    // Each value comes with a pointer to its field's description. Filing them by JSON name makes
    // the comparison independent of their order.
    for (const auto& [field, value] : reply.values) values[field->json] = value;
    EXPECT_EQ(values, (std::map<std::string, int>{{"gamemoney", 424242}, {"player_vip", 1}}));
}

TEST_F(GameServerTest, FiveFailedLoginsLockTheIdForFifteenMinutes) {
    ASSERT_EQ(server->post(kRegister, form("player1", "secret12")), "0");
    // Four failures, then the window passes: the count starts again.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(server->post(kLogin, form("player1", "wrong123")), "2");
    // A full window of 900 seconds. Without it the first failure of the next round would be the
    // fifth and lock the id.
    server->advance(15 * 60);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(server->post(kLogin, form("player1", "wrong123")), "2");
    // This login also clears the count. If the four failures still stood, the first of the next
    // five would set the lock and the second would get "3" instead of "2".
    EXPECT_NE(server->post(kLogin, form("player1", "secret12")), "3") << "not locked after 4";

    // The fifth failure is itself still answered "2"; the lock shows from the next request on.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(server->post(kLogin, form("player1", "wrong123")), "2");
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "3") << "locked: unchecked";
    EXPECT_EQ(server->post(kRedeem, "code=X&" + form("player1", "secret12")), "error")
        << "redeeming checks the same lock";
    // At 899 seconds the lock still holds, and one second later it is open. The refused tries in
    // between do not lengthen it.
    server->advance(15 * 60 - 1);
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "3");
    server->advance(1);
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "{\"username\":\"player1\"}");
}

TEST_F(GameServerTest, AHashMadeWithOtherLimitsIsRenewedAtLogin) {
    // Both limits differ from the minimum, so the stored hash does not fit the server's settings.
    // A hash can be renewed only at login, when the plain password is at hand.
    PasswordHasher stronger(
        {PasswordHasher::minimum().opsLimit + 1, PasswordHasher::minimum().memLimit * 2});
    const std::string old = stronger.hash("secret12");
    ASSERT_TRUE(db().createAccount("player1", old, 0));
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "{\"username\":\"player1\"}");
    const std::string renewed = db().account("player1")->passwordHash;
    EXPECT_NE(renewed, old);
    EXPECT_FALSE(PasswordHasher(PasswordHasher::minimum()).needsRehash(renewed));
}

TEST_F(GameServerTest, RandomAccountsAreGuestsThatCanLogIn) {
    std::string id, password;
    ASSERT_TRUE(AccountReplies::readRandomAccount(server->get("/tarnu/guge/suijiname.php"), &id,
                                                  &password));
    // Thirteen characters are "guest" and eight digits.
    ASSERT_EQ(id.size(), 13u);
    EXPECT_EQ(id.substr(0, 5), "guest");
    EXPECT_EQ(id.find_first_not_of("0123456789", 5), std::string::npos) << id;
    EXPECT_EQ(password.size(), 12u);
    // The request for a random name has already stored the account, so its login works without a
    // registration.
    EXPECT_EQ(server->post(kLogin, form(id, password)), "{\"username\":\"" + id + "\"}");
}

TEST_F(GameServerTest, ACodeIsRedeemedOncePerAccountAndConfirmed) {
    ASSERT_EQ(server->post(kRegister, form("player1", "secret12")), "0");
    ASSERT_EQ(server->post(kRegister, form("player2", "secret12")), "0");
    // The values are the code, its result, the uses left and the expiry, which is absent here. The
    // five uses leave room to see how many are spent.
    ASSERT_TRUE(db().addCode({"GIFT", 12345, 5, std::nullopt}));
    ASSERT_TRUE(db().addCode({"ITEM0", 0, 5, std::nullopt}));

    // A wrong password, an unknown id and an unknown code get the same reply, and none of them
    // spends a use.
    EXPECT_EQ(server->post(kRedeem, "code=GIFT&" + form("player1", "wrong123")), "error");
    EXPECT_EQ(server->post(kRedeem, "code=GIFT&" + form("nobody1", "secret12")), "error");
    EXPECT_EQ(server->post(kRedeem, "code=NOPE&" + form("player1", "secret12")), "error");
    int result = -1;
    ASSERT_TRUE(AccountReplies::readRedeemResult(
        server->post(kRedeem, "code=GIFT&" + form("player1", "secret12")), &result));
    EXPECT_EQ(result, 12345);
    EXPECT_FALSE(AccountReplies::readRedeemResult(
        server->post(kRedeem, "code=GIFT&" + form("player1", "secret12")), &result))
        << "once per account";
    ASSERT_TRUE(AccountReplies::readRedeemResult(
        server->post(kRedeem, "code=ITEM0&" + form("player1", "secret12")), &result));
    // A result of 0 is a valid reward and must be told apart from a refusal, so the reader reports
    // success separately from the number.
    EXPECT_EQ(result, 0) << "item 0, not nothing";

    // The game sends the confirmation with a JSON content type; its body is a form.
    const char* jsonType = "application/json; charset=utf-8";
    EXPECT_EQ(server->post(kConfirm, "code=GIFT&" + form("player2", "secret12"), jsonType), "error")
        << "player2 never redeemed GIFT";
    EXPECT_EQ(server->post(kConfirm, "code=GIFT&" + form("player1", "secret12"), jsonType), "ok");
    auto uses = db().redemptions("GIFT");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_TRUE(uses[0].confirmed);
    // One use is gone, 5 - 1 = 4: the refused second redeem and the confirmation took none.
    EXPECT_EQ(db().codes()[0].usesLeft, 4);
}

TEST_F(GameServerTest, AddressLimitsRefuseUntilTheWindowPasses) {
    // This registration counts towards the address's account requests too, until the first advance
    // of 600 seconds.
    ASSERT_EQ(server->post(kRegister, form("player1", "secret12")), "0");
    ASSERT_TRUE(db().addCode({"GIFT", 500, 5, std::nullopt}));
    // Ten failed redeems from one address: then even a good one is refused for ten minutes.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(server->post(kRedeem, "code=NOPE&" + form("player1", "secret12")), "error");
    EXPECT_EQ(server->post(kRedeem, "code=GIFT&" + form("player1", "secret12")), "error");
    server->advance(600);
    // The code refused just before was not used up, so it still pays its 500.
    EXPECT_EQ(server->post(kRedeem, "code=GIFT&" + form("player1", "secret12")), "500");

    // Thirty account requests in a window (the registration above has aged out), and the next
    // is refused, whatever it asks.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(server->post(kLogin, form("nobody1", "secret12")), "1") << i;
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "3");
    // Asking for a random account falls under the same limit, though it is a GET, and gets the
    // same "3".
    EXPECT_EQ(server->get("/tarnu/guge/suijiname.php"), "3");
    server->advance(600);
    EXPECT_EQ(server->post(kLogin, form("player1", "secret12")), "{\"username\":\"player1\"}");
}

TEST_F(GameServerTest, BadRequestsGetClearRepliesAndTheServerGoesOn) {
    auto c = server->client();
    struct Case {
        const char* what;
        const char* method;
        std::string path;
        std::string body;
        int status;
        const char* says;
    };
    // The rows go from the body's size over its form to the method and path. In "%2&" the escape
    // has one hex digit instead of two, and a field given twice is refused rather than one of the
    // values being picked.
    const Case cases[] = {
        {"a 9 KiB body", "POST", kRegister, "userid=" + std::string(9 * 1024, 'a'), 413,
         "too large"},
        {"a missing field", "POST", kLogin, "userid=player1", 400, "userpwd"},
        {"a broken escape", "POST", kLogin, "userid=pl%2&userpwd=secret12", 400, "bad form"},
        {"a repeated field", "POST", kLogin, "userid=a&userid=b&userpwd=c", 400, "bad form"},
        {"GET on a POST path", "GET", kRedeem, "", 405, "use POST"},
        {"POST on a GET path", "POST", kGameData + "/time.php", "x=1", 405, "use GET"},
        {"PUT on a GET path", "PUT", kGameData + "/gonggao.php", "x=1", 405, "use GET"},
        {"an unknown path", "GET", "/yuenan/melq/guge/gailv4.php", "", 404, "not found"},
        {"the root", "GET", "/", "", 404, "not found"},
    };
    for (const Case& t : cases) {
        // GET carries no body. POST is sent as a form, so that the rows with a bad form reach the
        // form parser.
        httplib::Result r =
            std::string(t.method) == "GET" ? c.Get(t.path.c_str())
            : std::string(t.method) == "PUT"
                ? c.Put(t.path.c_str(), t.body, "text/plain")
                : c.Post(t.path.c_str(), t.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(r) << t.what;
        EXPECT_EQ(r->status, t.status) << t.what;
        EXPECT_NE(r->body.find(t.says), std::string::npos) << t.what << ": " << r->body;
        // HTTP requires a 405 reply to name the permitted methods in an Allow header.
        if (t.status == 405) { EXPECT_TRUE(r->has_header("Allow")) << t.what; }
    }
    // After all the bad requests a normal one is still answered.
    EXPECT_EQ(server->get(kGameData + "/time.php"), std::to_string(server->now()));
}

// A database that fails under the server: the request gets a 500 and nothing of the failure,
// the log line names the request only, and the next request is served.
class FailingSwitchStore : public SqliteStore {
  public:
    using SqliteStore::SqliteStore;
    // Only this call fails. The time query does not need it, so it can show that the server still
    // works.
    std::optional<int> switchValue(const std::string&) override {
        // The message has two lines, and the second holds a value that must reach neither the
        // client nor the log.
        throw StoreError("sqlite: disk I/O error\nDETAIL: value 'secret12'");
    }
};

TEST(GameServerStoreFailureTest, AFailingStoreIsA500AndTheServerGoesOn) {
    deepshot::test::TempDataDir dir;
    FailingSwitchStore store(dir.file("server.sqlite"));
    ServerOptions options = InProcessGameServer::cheap();
    std::vector<std::string> errors;
    std::mutex mutex;
    // Called on a thread of the server, hence the mutex. The lambda refers to locals, which are
    // declared before the server so that they outlive it.
    options.errorLog = [&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        errors.push_back(line);
    };
    InProcessGameServer server(store, options);
    // The password in the query string is there to show that the log leaves the query out.
    auto r = server.client().Get((kGameData + "/denglu_flag.php?userpwd=hunter22").c_str());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    EXPECT_EQ(r->body, "server error\n");
    std::lock_guard<std::mutex> lock(mutex);
    // The entry holds the method, the path up to the '?' and the first line of the error.
    EXPECT_EQ(errors, std::vector<std::string>{"GET /yuenan/melq/gugeeng/v1.0.0/denglu_flag.php "
                                               "failed: sqlite: disk I/O error"});
    EXPECT_EQ(server.get(kGameData + "/time.php"), std::to_string(server.now()));
}

// Both stores: what the database holds is a hash, never the password, and text with quotes is
// stored as typed.
class StoredSecretsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(StoredSecretsTest, TheDatabaseHoldsArgon2HashesAndNeverAPassword) {
    DEEPSHOT_OPEN_TEST_STORE(t, GetParam());
    InProcessGameServer server(t->store());
    const std::string password = "Pw'\"quoted9";
    // Written out because form() does not escape: %27 is ' and %22 is a double quote. Both would
    // end a string early in SQL put together from text.
    ASSERT_EQ(server.post(kRegister, "userid=o%27brien%22x&userpwd=Pw%27%22quoted9"), "0");
    EXPECT_EQ(server.post(kLogin, "userid=o%27brien%22x&userpwd=Pw%27%22quoted9"),
              "{\"username\":\"o'brien\\\"x\"}");
    ASSERT_TRUE(t->store().account("o'brien\"x").has_value()) << "stored literally";
    const std::string raw = t->rawContent();
    EXPECT_NE(raw.find("$argon2id$"), std::string::npos);
    EXPECT_EQ(raw.find(password), std::string::npos);
    // Looks for the end of the password without its quotes, since a copy stored with escaped
    // quotes would slip past the search for the whole.
    EXPECT_EQ(raw.find("quoted9"), std::string::npos);
}

// Each database gives its name to its run of the test, so a failure shows which one it was.
INSTANTIATE_TEST_SUITE_P(Stores, StoredSecretsTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
