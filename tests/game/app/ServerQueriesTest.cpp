#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "data/StaticFunc.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tide/services/HttpClient.h"
#include "tide/services/Settings.h"

namespace {

class ServerQueriesTest : public GameTest {
  protected:
    ServerQueriesTest() {
        tide::Settings::getInstance()->set("game_data_server", server.baseUrl());
        tide::Settings::getInstance()->set("web_shop_server", server.baseUrl());
    }
    ~ServerQueriesTest() override { tide::Settings::getInstance()->reset(); }

    // Runs frames until the reply handlers have run (the client hands them to the frame loop).
    void waitForReplies() {
        for (int i = 0; i < 500 && tide::HttpClient::getInstance()->pendingRequests() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            driver.step();
        }
        ASSERT_EQ(tide::HttpClient::getInstance()->pendingRequests(), 0u);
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
        waitForReplies();
        EXPECT_EQ(StaticFunc::dengluFlag, c.after) << c.status << " " << c.body;
    }
}

TEST_F(ServerQueriesTest, PaymentConfigurationFillsTheProviders) {
    server.server().Get("/index.php/index/Pondara/getconfig", [](const httplib::Request&,
                                                                 httplib::Response& res) {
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
    const std::string flood = "{\"google\":" + std::string(1000000, '[');
    for (const std::string& body : {std::string(""), std::string("not json"), std::string("[1,2]"),
                                    std::string("{\"bp\":"), flood}) {
        EXPECT_FALSE(StaticFunc::applyPayConfig(body)) << body.substr(0, 20);
        EXPECT_EQ(StaticFunc::payBp.start, 1);
        EXPECT_EQ(StaticFunc::payBp.url, "https://kept.example");
    }
    // Fields of the wrong type read as absent.
    EXPECT_TRUE(StaticFunc::applyPayConfig(R"({"bp":{"start":"1","url":7}})"));
    EXPECT_EQ(StaticFunc::payBp.start, 0);
    EXPECT_EQ(StaticFunc::payBp.url, "");
}

}  // namespace
