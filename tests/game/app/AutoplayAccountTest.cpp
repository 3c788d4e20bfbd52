/*
 * Starts the whole application in autoplay against a scripted account server and checks which
 * account requests it makes on its way to the hall. A test first scripts the replies and stores
 * any account in the preferences, then calls playToTheHall, and only afterwards reads the requests
 * the server recorded and the PlayStats counters. The constructor scripts a successful login as
 * the default, and a test changes that by replying to the same path again before it starts the
 * game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/InitPlayer.h"
#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "support/AccountServer.h"
#include "support/GameFixture.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/HttpClient.h"

using deepshot::test::runningLayer;

using deepshot::test::account_paths::kLogin;
using deepshot::test::account_paths::kRandom;
using deepshot::test::account_paths::kRegister;

namespace {

// The built-in player with the generated pack and a scripted account server, from start-up.
class AutoplayAccountTest : public GameTest {
  protected:
    AutoplayAccountTest() {
        tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
        tide::setLogSink([](const std::string&) {});
        PlayStats::reset();
        server.reply(kLogin, R"({"username":"u","gamemoney":424242,"playerlevel":3})");
    }
    // This body runs before the members are destroyed, so autoplay stops while the application and
    // the server still exist.
    ~AutoplayAccountTest() override {
        Autoplay::stop();
        tide::setLogSink(nullptr);
    }
    // Plays until the hall stands or `seconds` of game time have gone.
    bool playToTheHall(int seconds) {
        CommandLineOptions options;
        options.autoplay = true;
        options.seed = 3;
        app = std::make_unique<AppDelegate>(options);
        if (!app->applicationDidFinishLaunching()) return false;
        // Sixty steps count as one second of game time, so 60 seconds allow 3600 frames.
        for (int frame = 0; frame < 60 * seconds; ++frame) {
            driver.step();
            if (runningLayer<HallBase>(director())) return true;
            // Replies arrive in real time while frames run as fast as the loop can step them;
            // without this wait the frame budget could run out before an answer comes.
            if (tide::HttpClient::getInstance()->pendingRequests() > 0)
                deepshot::test::waitForReplies(driver);
        }
        return false;
    }

    // Declared before app and therefore destroyed after it, so the server outlives the game that
    // talks to it.
    deepshot::test::ScriptedAccountServer server;
    std::unique_ptr<AppDelegate> app;
};

TEST_F(AutoplayAccountTest, RegistersAnAccountThenLogsInWithIt) {
    server.reply(kRegister, "0");
    ASSERT_TRUE(playToTheHall(60));
    const auto registered = server.requests(kRegister);
    ASSERT_EQ(registered.size(), 1u);
    const auto logins = server.requests(kLogin);
    ASSERT_EQ(logins.size(), 1u);
    // The game makes up the id and password itself, so the login is compared with the registration
    // request, not with fixed strings.
    EXPECT_EQ(logins[0].at("userid"), registered[0].at("userid"));
    EXPECT_EQ(logins[0].at("userpwd"), registered[0].at("userpwd"));
    EXPECT_GE(registered[0].at("userid").size(), 6u);
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), 424242);
    EXPECT_EQ(PlayStats::current().logins, 1);
    EXPECT_EQ(PlayStats::current().registrations, 1);
    EXPECT_TRUE(server.requests(kRandom).empty());
}

TEST_F(AutoplayAccountTest, ATakenIdLeadsToARandomAccount) {
    server.reply(kRegister, "1");
    server.reply(kRandom, R"({"user_id":"guest7777","user_id1":"s3cretpw"})");
    ASSERT_TRUE(playToTheHall(60));
    EXPECT_EQ(server.requests(kRandom).size(), 1u);
    const auto logins = server.requests(kLogin);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].at("userid"), "guest7777");
    EXPECT_EQ(logins[0].at("userpwd"), "s3cretpw");
}

TEST_F(AutoplayAccountTest, AStoredAccountLogsInAndAFailedLoginPlaysAsAGuest) {
    PlayerPrefs::setString("user_id", "stored01");
    PlayerPrefs::setString("user_pwd", "storedpw");
    // Replaces the constructor's successful login. The request is still sent once, but logins
    // stays 0 because only an accepted login counts.
    server.reply(kLogin, "2");
    ASSERT_TRUE(playToTheHall(60)) << "the start button after the refusal";
    EXPECT_TRUE(server.requests(kRegister).empty());
    ASSERT_EQ(server.requests(kLogin).size(), 1u);
    EXPECT_EQ(server.requests(kLogin)[0].at("userid"), "stored01");
    EXPECT_EQ(PlayStats::current().logins, 0);
}

}  // namespace
