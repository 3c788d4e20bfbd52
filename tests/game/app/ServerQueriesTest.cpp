/*
 * Sends the game's web queries to an HTTP server inside the test process and checks what each
 * reply changes in StaticFunc, the preferences and the events sent. A test registers a path,
 * starts a query and calls waitForReplies, because replies take effect only while frames run. The
 * server answers on another thread, so the reply to give is handed over through an atomic pointer,
 * set before the query starts. One handler can therefore serve a whole table of cases.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerCustom.h"
#include "tide/services/HttpClient.h"
#include "tide/services/Settings.h"

namespace {

class ServerQueriesTest : public GameTest {
  protected:
    // The server member is built before this body runs, so its base address is already known here.
    ServerQueriesTest() {
        tide::Settings::getInstance()->set("game_data_server", server.baseUrl());
        tide::Settings::getInstance()->set("web_shop_server", server.baseUrl());
    }
    // This body runs before the server member is destroyed, so the settings have stopped naming
    // the server by the time it goes away.
    ~ServerQueriesTest() override { tide::Settings::getInstance()->reset(); }

    // Runs frames until the reply handlers have run (the client hands them to the frame loop).
    void waitForReplies() {
        // Up to 500 rounds of 10 ms, about 5 seconds. The sleep gives the network threads time to
        // work, and the step lets the frame loop run the handlers of replies that have arrived.
        for (int i = 0; i < 500 && tide::HttpClient::getInstance()->pendingRequests() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            driver.step();
        }
        ASSERT_EQ(tide::HttpClient::getInstance()->pendingRequests(), 0u);
    }

    // Serves `path` with the status and body that `reply` points at when a request comes.
    struct Reply {
        int status;
        std::string body;
    };
    // The handler keeps the pointer and reads through it at each request. The atomic, and the
    // Reply it points at, must still exist then, and it must not be null.
    void serve(const char* path, std::atomic<const Reply*>* reply) {
        server.server().Get(path, [reply](const httplib::Request&, httplib::Response& res) {
            res.status = reply->load()->status;
            res.set_content(reply->load()->body, "text/plain");
        });
    }

    deepshot::test::LoopbackHttpServer server;
};

TEST_F(ServerQueriesTest, SwitchQuerySetsTheLoginFlag) {
    struct Case {
        int status;
        const char* body;
        bool before;
        bool after;
    };
    // A body of 1 clears the flag and 0 or 2 sets it. Those rows start from the opposite value, so
    // a reply that did nothing would fail; the 500 row would turn false if its status were
    // ignored.
    const Case cases[] = {{200, "1", true, false},
                          {200, "0", false, true},
                          {200, "2", false, true},
                          {500, "1", true, true}};
    std::atomic<const Case*> reply{nullptr};
    server.server().Get("/yuenan/melq/gugeeng/v1.0.0/denglu_flag.php",
                        [&reply](const httplib::Request&, httplib::Response& res) {
                            res.status = reply.load()->status;
                            res.set_content(reply.load()->body, "text/plain");
                        });
    for (const Case& c : cases) {
        reply = &c;
        StaticFunc::dengluFlag = c.before;
        StaticFunc::checkDenglu();
        // The reply must be dealt with before the next round changes both the pointer and the
        // flag.
        waitForReplies();
        EXPECT_EQ(StaticFunc::dengluFlag, c.after) << c.status << " " << c.body;
    }
}

TEST_F(ServerQueriesTest, PaymentConfigurationFillsTheProviders) {
    server.server().Get("/index.php/index/Pondara/getconfig", [](const httplib::Request&,
                                                                 httplib::Response& res) {
        // The two raw strings join into one JSON object. The ml entry has no start field on
        // purpose, to test the default.
        res.set_content(
            R"({"google":{"start":0,"url":"g"},"bp":{"start":1,"url":"https://pay.example/bp"},)"
            R"("ml":{"url":"https://pay.example/ml"},"openurl":{"start":1,"url":"https://fans.example"}})",
            "application/json");
    });
    StaticFunc::getconfig();
    waitForReplies();
    EXPECT_EQ(StaticFunc::payGoogle.start, 0);
    EXPECT_EQ(StaticFunc::payGoogle.url, "g");
    EXPECT_EQ(StaticFunc::payBp.start, 1);
    EXPECT_EQ(StaticFunc::payBp.url, "https://pay.example/bp");
    EXPECT_EQ(StaticFunc::payMl.start, 0) << "an absent switch is off";
    EXPECT_EQ(StaticFunc::payMl.url, "https://pay.example/ml");
    EXPECT_EQ(StaticFunc::payOpenurl.start, 1);
}

TEST_F(ServerQueriesTest, UnusableConfigurationChangesNothing) {
    StaticFunc::payBp = {1, "https://kept.example"};
    // A million opened arrays: a parser that calls itself once per level could run out of stack,
    // so such input has to be refused, not followed down.
    const std::string flood = "{\"google\":" + std::string(1000000, '[');
    // Five ways to be unusable: empty, not JSON, an array where an object is expected, cut short,
    // and nested too deeply. After each one the provider set above must be untouched.
    for (const std::string& body : {std::string(""), std::string("not json"), std::string("[1,2]"),
                                    std::string("{\"bp\":"), flood}) {
        EXPECT_FALSE(StaticFunc::applyPayConfig(body)) << body.substr(0, 20);
        EXPECT_EQ(StaticFunc::payBp.start, 1);
        EXPECT_EQ(StaticFunc::payBp.url, "https://kept.example");
    }
    // Fields of the wrong type read as absent.
    EXPECT_TRUE(StaticFunc::applyPayConfig(R"({"bp":{"start":"1","url":7}})"));
    // The object itself is valid, so it is applied: the wrongly typed start and url replace the
    // kept 1 and address with 0 and an empty string.
    EXPECT_EQ(StaticFunc::payBp.start, 0);
    EXPECT_EQ(StaticFunc::payBp.url, "");
}

TEST_F(ServerQueriesTest, TimeReplySetsTheServerClockOnlyWhenItIsAWholeInt) {
    std::atomic<const Reply*> reply{nullptr};
    serve("/yuenan/melq/gugeeng/v1.0.0/time.php", &reply);
    // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647. The 500 row
    // carries a well-formed time, so only its status can rule it out.
    const Reply cases[] = {
        {200, "1735000000"}, {200, "abc"}, {200, "99999999999"}, {500, "1800000000"}, {200, ""}};
    for (const Reply& c : cases) {
        reply = &c;
        // Reset in each round, so that a time accepted earlier cannot pass for one that was left
        // alone.
        StaticFunc::nowTime = 1700000000;
        StaticFunc::getTime();
        waitForReplies();
        EXPECT_EQ(StaticFunc::nowTime, c.body == "1735000000" ? 1735000000 : 1700000000)
            << c.status << " " << c.body;
    }
    const Reply zero{200, "0"};
    reply = &zero;
    StaticFunc::getTime();
    waitForReplies();
    // nowTime was still 1700000000 from the last round of the loop, so a small value here shows
    // that the 0 did have an effect.
    EXPECT_LE(StaticFunc::nowTime, 9999) << "0 is no server time: the device clock is used";
}

TEST_F(ServerQueriesTest, OnlyANewerAnnouncementIsStoredAndAnnounced) {
    std::atomic<const Reply*> reply{nullptr};
    serve("/yuenan/melq/gugeeng/v1.0.0/gonggao.php", &reply);
    int announced = 0;
    auto* listener = director()->getEventDispatcher()->addCustomEventListener(
        GameEvents::HALLGONGGAO, [&announced](tide::EventCustom*) { ++announced; });
    // Dashes separate title, text and version: Big catch, Bosses swim#at noon, and 3. The # is
    // part of the text and is stored as it came.
    const Reply news{200, "Big catch-Bosses swim#at noon-3"};
    reply = &news;
    // Version 3 is newer than a stored 2 but not than a stored 3. The title is set back to old in
    // both rounds, so after the loop it tells about the second one alone.
    for (int stored : {2, 3}) {
        PlayerPrefs::setInt("gonggao_version", stored);
        PlayerPrefs::setString("gg_title", "old");
        StaticFunc::checkGG();
        waitForReplies();
    }
    EXPECT_EQ(announced, 1) << "stored 2: announced; stored 3: nothing";
    EXPECT_EQ(PlayerPrefs::getInt("gonggao_version"), 3);
    EXPECT_EQ(PlayerPrefs::getString("gg_title"), "old") << "the second reply changed nothing";

    PlayerPrefs::setInt("gonggao_version", 2);
    StaticFunc::checkGG();
    waitForReplies();
    EXPECT_EQ(PlayerPrefs::getString("gg_title"), "Big catch");
    EXPECT_EQ(PlayerPrefs::getString("gg_content"), "Bosses swim#at noon");

    // Both replies carry version 9, newer than the stored 3, yet neither may be stored or
    // announced: one failed, and the other has five fields, which ends the game.
    const Reply failed{500, "Later-news-9"}, endsGame{200, "a-b-9-x-y"};
    for (const Reply* r : {&failed, &endsGame}) {
        reply = r;
        StaticFunc::checkGG();
        waitForReplies();
    }
    EXPECT_EQ(PlayerPrefs::getInt("gonggao_version"), 3);
    EXPECT_EQ(announced, 2);
    EXPECT_TRUE(director()->isEnding()) << "a fifth field ends the game";
    // The listener refers to the local counter, so it has to go before the counter does.
    director()->getEventDispatcher()->removeEventListener(listener);
}

}  // namespace
