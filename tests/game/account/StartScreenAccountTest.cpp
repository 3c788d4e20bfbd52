/*
 * Tests the account side of the start screen: login, registration and the random account, each
 * against a scripted local server. The fixture starts the game and keeps the start screen, and the
 * tests fill its boxes, call its methods and wait for the replies. They then check the requests
 * the server recorded, the messages shown, the stored account and progress, and whether the game
 * moved on to the hall. An accepted login leaves the start screen, so a test that tries several
 * replies puts the refusals first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "account/AccountRequests.h"
#include "account/GameBegin.h"
#include "account/SignAcount.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "support/AccountServer.h"
#include "support/GameFixture.h"
#include "support/PackStartUp.h"
#include "tide/resources/FileUtils.h"
#include "tide/scene/Scene.h"
#include "tide/services/CredentialStore.h"
#include "tide/services/HttpClient.h"
#include "tide/services/Settings.h"
#include "tide/services/UserDefault.h"

using deepshot::test::collect;
using deepshot::test::runningLayer;
using deepshot::test::waitForReplies;

using deepshot::test::account_paths::kLogin;
using deepshot::test::account_paths::kRandom;
using deepshot::test::account_paths::kRegister;

namespace {

class StartScreenAccountTest : public GameTest {
  protected:
    StartScreenAccountTest() { begin = deepshot::test::startUpWithPack(driver); }

    // The pop-ups showing message `key` anywhere on the running scene.
    int shown(const std::string& key) {
        std::vector<Gongxi*> popups;
        collect(director()->getRunningScene(), &popups);
        int n = 0;
        for (Gongxi* p : popups) n += p->getName() == key;
        return n;
    }
    void clearMessages() {
        std::vector<Gongxi*> popups;
        collect(director()->getRunningScene(), &popups);
        for (Gongxi* p : popups) p->removeFromParent();
    }
    // Fills both boxes and submits, then waits for any reply. The wait also succeeds when the
    // input was refused and nothing was sent. A failed ASSERT here leaves only this helper, and
    // the calling test goes on.
    void logIn(const std::string& id, const std::string& password) {
        begin->getUserIdBox()->setText(id);
        begin->getPasswordBox()->setText(password);
        begin->denglu();
        ASSERT_TRUE(waitForReplies(driver));
    }
    bool inHall() {
        // The scene change needs a few steps before the hall is the running layer.
        driver.step(2);
        return runningLayer<HallBase>(director()) != nullptr;
    }

    deepshot::test::ScriptedAccountServer server;
    GameBegin* begin = nullptr;
};

TEST_F(StartScreenAccountTest, IdAndPasswordNeedSixToEighteenCharacters) {
    // "1" is a refusal, so even the pairs that are sent leave the start screen in place for the
    // next case.
    server.reply(kLogin, "1");
    struct Case {
        size_t id, password;
        bool sent;
    };
    // The pairs sit on both sides of each limit: 5 and 19 fail for either field, 6 and 18 pass.
    const Case cases[] = {{5, 6, false},  {6, 5, false},  {19, 6, false},
                          {6, 19, false}, {18, 18, true}, {6, 6, true}};
    for (const Case& c : cases) {
        server.forget();
        clearMessages();
        logIn(std::string(c.id, 'a'), std::string(c.password, 'b'));
        EXPECT_EQ(server.requests(kLogin).size(), c.sent ? 1u : 0u) << c.id << "/" << c.password;
        EXPECT_EQ(shown("zc_tishi_0"), c.sent ? 0 : 1) << c.id << "/" << c.password;
    }
    // Characters, not bytes: six two-byte letters are six.
    server.forget();
    logIn("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "secret");
    EXPECT_EQ(server.requests(kLogin).size(), 1u);
}

TEST_F(StartScreenAccountTest, LoginRefusalsShowTheirMessageAndStayOnTheScreen) {
    struct Case {
        int status;
        std::string body;
        const char* message;
    };
    // "1" and "2" have messages of their own, and other bodies that hold no account share
    // dl_tishi_3, valid JSON such as the array included. The last row has a usable field but
    // status 500, so it must count as a network failure and not as a login.
    const Case cases[] = {{200, "1", "dl_tishi_1"},
                          {200, "2", "dl_tishi_2"},
                          {200, "7", "dl_tishi_3"},
                          {200, "", "dl_tishi_3"},
                          {200, "<html><body>Service unavailable</body></html>", "dl_tishi_3"},
                          {200, "[1, 2, 3, 4, 5, 6]", "dl_tishi_3"},
                          {500, "{\"gamemoney\": 5}", "check_order_13"}};
    for (const Case& c : cases) {
        clearMessages();
        server.reply(kLogin, c.body, c.status);
        logIn("player01", "secret01");
        EXPECT_EQ(shown(c.message), 1) << c.status << " " << c.body;
        // The waiting sign must go after a refusal too, since a screen that is still waiting takes
        // no new request.
        EXPECT_EQ(begin->getChildByTag(GameBegin::kWaitingTag), nullptr);
        EXPECT_NE(runningLayer<GameBegin>(director()), nullptr);
    }
    clearMessages();
    // Nothing listens on an unused port, so the connection itself fails and there is no status or
    // body to judge.
    tide::Settings::getInstance()->set(
        "account_server",
        "http://127.0.0.1:" + std::to_string(deepshot::test::LoopbackHttpServer::unusedPort()));
    logIn("player01", "secret01");
    EXPECT_EQ(shown("check_order_13"), 1) << "connection refused";
}

TEST_F(StartScreenAccountTest, LoginReplacesTheProgressWithTheServersCopy) {
    StaticFunc* files = StaticFunc::getInstance();
    // These starting values differ from the ones in the reply, so a value that was kept can be
    // told from one that was overwritten.
    files->setFileData("quzer.txt", 1000);
    files->setFileData("gameMaxPao.txt", 7);
    files->setFileData("typeFanWei.txt", 2);
    PlayerPrefs::setInt("unlockRoomNum", 3);
    PlayerPrefs::setInt("player_vip", 0);
    // Good and bad fields are mixed in one reply to show that each is judged by itself: 123456
    // coins are taken while -5 diamonds, the text "12" and the fraction 1.5 are dropped, and the
    // login still succeeds.
    server.reply(kLogin, R"({"username":"x","gamemoney":123456,"gamezuanshi":-5,"playerlevel":0,)"
                         R"("playerexp":"12","gameMaxPao":21,"typefanwei":0,"typejiguang":5,)"
                         R"("unlockRoomNum":13,"yiyuangoumai":1,"player_vip":2,"logindays":1.5,)"
                         R"("leijichongzhi":30})");
    // Diamonds are not given a starting value here, so the current number is read before the login
    // to compare with afterwards.
    const int diamonds = files->getFileData("quzopl.txt");
    // The id and password hold '&', '=', '%' and a space, which would split or change the form
    // data if they were sent unescaped.
    logIn("fish&chips=1", "p%ss word");

    const auto requests = server.requests(kLogin);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].at("userid"), "fish&chips=1");
    EXPECT_EQ(requests[0].at("userpwd"), "p%ss word");

    EXPECT_EQ(files->getFileData("quzer.txt"), 123456);
    EXPECT_EQ(files->getFileData("typeJiGuang.txt"), 5);
    // The reply's leijichongzhi is the field that ends up in wflei.txt.
    EXPECT_EQ(files->getFileData("wflei.txt"), 30);
    EXPECT_EQ(PlayerPrefs::getInt("yiyuangoumai"), 1);
    // Out of range or not an int: the device's value stays.
    EXPECT_EQ(files->getFileData("quzopl.txt"), diamonds);
    EXPECT_EQ(files->getFileData("gamePlayerlv.txt"), 1);
    EXPECT_EQ(files->getFileData("gameExp.txt"), 0);
    EXPECT_EQ(files->getFileData("gameMaxPao.txt"), 7);
    EXPECT_EQ(files->getFileData("typeFanWei.txt"), 2);
    EXPECT_EQ(PlayerPrefs::getInt("unlockRoomNum"), 3);
    EXPECT_EQ(PlayerPrefs::getInt("player_vip"), 0);
    EXPECT_EQ(PlayerPrefs::getInt("LoginDays"), 0);
    EXPECT_EQ(PlayerPrefs::getString("user_id"), "fish&chips=1");
    EXPECT_TRUE(inHall());
}

TEST_F(StartScreenAccountTest, PasswordsGoOnlyToHttpsOrThisMachine) {
    // A plain http server elsewhere gets nothing, and the player hears at once: not the login,
    // nor the random account (its reply holds a password).
    tide::Settings::getInstance()->set("account_server", "http://accounts.example");
    begin->getUserIdBox()->setText("player01");
    begin->getPasswordBox()->setText("secret01");
    begin->denglu();
    // Checked straight after the call, with no step between, so a request that had only been
    // queued would show up here.
    EXPECT_EQ(tide::HttpClient::getInstance()->pendingRequests(), 0u);
    EXPECT_EQ(shown("check_order_13"), 1);
    EXPECT_FALSE(begin->isWaiting());
    begin->suijiaccout();
    EXPECT_EQ(tide::HttpClient::getInstance()->pendingRequests(), 0u);
    // The first message was not cleared, so the second refusal brings the count to 2.
    EXPECT_EQ(shown("check_order_13"), 2);
    EXPECT_FALSE(begin->isWaiting());
}

// The typed pair is stored only once the server accepts it: a mistyped password kept after a
// refusal would go with every later code, and four failures lock the account.
TEST_F(StartScreenAccountTest, OnlyAnAcceptedLoginReplacesTheStoredAccount) {
    PlayerPrefs::setString("user_id", "keptplayer");
    PlayerPrefs::setString("user_pwd", "keptsecret");
    struct Case {
        int status;
        const char* body;
    };
    // Three answered refusals and one server failure: none of them may touch the stored pair.
    for (const Case& c : {Case{200, "2"}, Case{200, "1"}, Case{200, "7"}, Case{503, ""}}) {
        server.reply(kLogin, c.body, c.status);
        // The id is the stored one and only the password differs, so the password check below is
        // the one that would catch an early save.
        logIn("keptplayer", "mistyped1");
        EXPECT_EQ(PlayerPrefs::getString("user_id"), "keptplayer") << c.status << " " << c.body;
        EXPECT_EQ(PlayerPrefs::getString("user_pwd"), "keptsecret") << c.status << " " << c.body;
        EXPECT_EQ(begin->getPasswordBox()->getText(), "mistyped1") << "the box keeps the typing";
    }
    // An account object with a name and a valid amount is enough for the login to be accepted.
    server.reply(kLogin, R"({"username":"u","gamemoney":5})");
    logIn("newplayer", "newsecret");
    EXPECT_EQ(PlayerPrefs::getString("user_id"), "newplayer");
    EXPECT_EQ(PlayerPrefs::getString("user_pwd"), "newsecret");
    EXPECT_TRUE(inHall());
}

TEST_F(StartScreenAccountTest, ARedirectIsNotFollowedWithAPassword) {
    deepshot::test::LoopbackHttpServer moved;
    const std::string target = server.http.baseUrl() + kLogin;
    // A 307 asks the client to repeat the same POST, body included, at the new address, so
    // following it would hand the password on. The target is a working login on the scripted
    // server, which must therefore record nothing.
    moved.server().Post(".*", [target](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(target, 307);
    });
    tide::Settings::getInstance()->set("account_server", moved.baseUrl());
    server.reply(kLogin, "{\"gamemoney\": 5, \"username\": \"u\"}");
    logIn("player01", "secret01");
    EXPECT_TRUE(server.requests(kLogin).empty());
    // The redirect is reported like any other network failure.
    EXPECT_EQ(shown("check_order_13"), 1);
}

TEST_F(StartScreenAccountTest, OneRequestAtATimeAndNoReplyOutlivesTheScreen) {
    server.reply(kLogin, "{\"gamemoney\": 777777, \"username\": \"u\"}");
    begin->getUserIdBox()->setText("player01");
    begin->getPasswordBox()->setText("secret01");
    begin->denglu();
    // A second login, the random account and START are all tried while the first request runs;
    // each must do nothing.
    begin->denglu();
    begin->suijiaccout();
    begin->goXiuxian();
    EXPECT_TRUE(begin->isWaiting());
    EXPECT_EQ(runningLayer<GameBegin>(director()), begin) << "START waits for the reply";
    // The screen goes before the reply comes.
    director()->replaceScene(tide::Scene::create());
    driver.step(2);
    // The reply is still waited for, so the check on the coins runs after it has come in and not
    // before.
    ASSERT_TRUE(waitForReplies(driver));
    EXPECT_EQ(server.requests(kLogin).size(), 1u);
    EXPECT_TRUE(server.requests(kRandom).empty());
    // Unlike a redeemed code, which pays after its pop-up has gone, a login reply that comes too
    // late is dropped. 777777 is an amount that could hardly be there by chance.
    EXPECT_NE(StaticFunc::getInstance()->getFileData("quzer.txt"), 777777);
}

TEST_F(StartScreenAccountTest, RegistrationStoresTheAccountAndFillsTheLoginBoxes) {
    struct Case {
        const char* reply;
        const char* message;
    };
    const Case cases[] = {{"1", "zc_tishi_2"}, {"4", "zc_tishi_3"}, {"error", "zc_tishi_3"}};
    begin->openAccountForm();
    // The registration form opens as a child of the start screen, which is where collect() finds
    // it.
    begin->zhucezhanghao();
    std::vector<SignAcount*> forms;
    collect(begin, &forms);
    ASSERT_EQ(forms.size(), 1u);
    SignAcount* form = forms[0];
    form->getUserIdBox()->setText("newplayer");
    form->getPasswordBox()->setText("secret01");
    form->getRepeatBox()->setText("secret02");
    // The two passwords differ, so the form refuses them itself and the server sees no request.
    form->zhuce();
    EXPECT_EQ(shown("zc_tishi_1"), 1);
    EXPECT_TRUE(server.requests(kRegister).empty());

    form->getRepeatBox()->setText("secret01");
    for (const Case& c : cases) {
        clearMessages();
        server.reply(kRegister, c.reply);
        // The same form is used for every refusal, which also shows that a refusal leaves it open
        // with its text in place.
        form->zhuce();
        ASSERT_TRUE(waitForReplies(driver));
        EXPECT_EQ(shown(c.message), 1) << c.reply;
        EXPECT_EQ(PlayerPrefs::getString("user_id"), "") << c.reply;
    }
    server.reply(kRegister, "0");
    form->zhuce();
    ASSERT_TRUE(waitForReplies(driver));
    // The refused attempts were recorded as well, so the accepted one is the last in the list.
    EXPECT_EQ(server.requests(kRegister).back().at("userpwd"), "secret01");
    EXPECT_EQ(PlayerPrefs::getString("user_id"), "newplayer");
    EXPECT_EQ(PlayerPrefs::getString("user_pwd"), "secret01");
    EXPECT_EQ(begin->getUserIdBox()->getText(), "newplayer");
    EXPECT_EQ(begin->getPasswordBox()->getText(), "secret01");
    EXPECT_EQ(shown("zc_tishi_4"), 1);
    // The old pointer is dropped first, so the vector can only hold forms that are still attached.
    forms.clear();
    collect(begin, &forms);
    EXPECT_TRUE(forms.empty()) << "the form closed";
}

TEST_F(StartScreenAccountTest, RandomAccountIsStoredOnlyWhenTheReplyHoldsOne) {
    PlayerPrefs::setString("user_id", "keptplayer");
    PlayerPrefs::setString("user_pwd", "keptsecret");
    // Valid JSON that is not an object, an account with an empty id, and text that is not JSON:
    // none holds a usable account, so the stored one stays.
    for (const char* reply : {"0", "{\"user_id\":\"\",\"user_id1\":\"x\"}", "not json at all"}) {
        clearMessages();
        server.reply(kRandom, reply);
        begin->suijiaccout();
        ASSERT_TRUE(waitForReplies(driver));
        EXPECT_EQ(shown("zc_tishi_3"), 1) << reply;
        EXPECT_EQ(PlayerPrefs::getString("user_pwd"), "keptsecret") << reply;
    }
    // The reply carries the password under user_id1, not under a name that says so.
    server.reply(kRandom, R"({"user_id":"guest4821","user_id1":"Zx9!pass"})");
    begin->suijiaccout();
    ASSERT_TRUE(waitForReplies(driver));
    EXPECT_EQ(PlayerPrefs::getString("user_id"), "guest4821");
    EXPECT_EQ(begin->getUserIdBox()->getText(), "guest4821");
    EXPECT_EQ(begin->getPasswordBox()->getText(), "Zx9!pass");
    EXPECT_EQ(shown("zc_tishi_4"), 1);

    // The password lives in the credential store only.
    tide::UserDefault::getInstance()->flush();
    std::ifstream prefs(data.file("preferences.sqlite"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(prefs)),
                            std::istreambuf_iterator<char>());
    // An empty or unreadable file would pass the search below without proving anything.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Zx9!pass"), std::string::npos);
    EXPECT_EQ(tide::CredentialStore::getInstance()->get("user_pwd"), "Zx9!pass");
}

}  // namespace
