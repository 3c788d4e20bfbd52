/*
 * Sends the game's start-up queries and account requests to a local server that answers with one
 * kind of broken reply per case. Each round points the settings at a new server, plants known
 * values in the static game state, starts five requests and steps the driver until the HTTP client
 * has none pending. Then the planted values, the account callbacks and the captured log are
 * compared with what a clean failure leaves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "account/AccountRequests.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/RawHttpServer.h"
#include "tide/services/HttpClient.h"
#include "tide/services/Settings.h"

using deepshot::test::RawHttpServer;

namespace {

// The start-up queries (the login switch, the payment configuration, a catch table) and the
// account server's requests against a server that misbehaves in every way a network can: each
// keeps what the game had (or hands its screen a failure), logs one line per request, and is
// over within the time-out.
class BrokenServerTest : public GameTest {
  protected:
    ~BrokenServerTest() override {
        // Settings and the static flag outlive the test object, so later tests in this process
        // would otherwise inherit a server address where nothing listens.
        tide::Settings::getInstance()->reset();
        GameScene::is_success_load = false;
    }
};

TEST_F(BrokenServerTest, EveryQueryKeepsItsStateAndLogsOneLine) {
    const std::string huge = RawHttpServer::response(
        "200 OK", "", std::string(tide::HttpClient::kMaxReplyBytes + 1, '1'));
    // The number after a reply is its delay: 1300 ms against a time-out of one second. The garbage
    // needs an explicit length because its first byte is zero. In the chunked body the size 20 is
    // hexadecimal, so 32 bytes are announced and only 6 follow.
    struct Case {
        const char* what;
        RawHttpServer::Reply reply;
    } cases[] = {
        {"slower than the time-out", {RawHttpServer::response("200 OK", "", "1"), 1300}},
        {"connection reset", {"HTTP/1.1 200 OK\r\nContent-Le", 0, true}},
        {"16 MiB and one byte", {huge}},
        {"binary garbage", {std::string("\x00\x01\xfe\xff\x1b]0;x\x07", 10)}},
        {"redirect to another scheme",
         {RawHttpServer::response("302 Found", "Location: ftp://127.0.0.1/x\r\n", "")}},
        {"truncated chunked body",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n1\r\n20\r\n0%1%2%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawHttpServer raw([&](const std::string&) { return c.reply; });
        tide::Settings* settings = tide::Settings::getInstance();
        settings->set(tide::Settings::kHttpTimeoutSeconds, "1");
        settings->set("game_data_server", raw.baseUrl());
        settings->set("web_shop_server", raw.baseUrl());
        settings->set(tide::Settings::kAccountServer, raw.baseUrl());
        // A failed query that reset or overwrote any of these values would show in the checks
        // below.
        StaticFunc::dengluFlag = true;
        StaticFunc::payBp = {1, "https://kept.example"};
        GameScene::is_success_load = false;
        GameScene::gailv_shijian = -1;
        GameScene::gailv_jia[0] = -1;

        deepshot::test::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        StaticFunc::checkDenglu();
        StaticFunc::getconfig();
        StaticFunc::load_gailv1(0);
        // The account server's requests, a password among them, share one way of failing.
        std::vector<std::string> accountReplies;
        // Outcome and body are joined, so an exact "failed:" later proves both the failure and an
        // empty body.
        const auto record = [&accountReplies](bool ok, const std::string& body) {
            accountReplies.push_back((ok ? "ok:" : "failed:") + body);
        };
        ASSERT_TRUE(AccountRequests::get("/tarnu/guge/gonggao.php", record));
        ASSERT_TRUE(AccountRequests::post("/tarnu/guge/get_acount.php",
                                          {{"userid", "fisher01"}, {"userpwd", "secret"}},
                                          record));
        // The network runs on real time, hence the sleep beside each frame. 400 rounds last at
        // least 4 s, longer than the limit checked below.
        for (int i = 0; i < 400 && tide::HttpClient::getInstance()->pendingRequests() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            driver.step();
        }
        ASSERT_EQ(tide::HttpClient::getInstance()->pendingRequests(), 0u);
        // Five time-outs of 1 s one after another would take 5 s, so the requests must overlap to
        // pass.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
        EXPECT_TRUE(StaticFunc::dengluFlag);
        EXPECT_EQ(StaticFunc::payBp.start, 1);
        EXPECT_EQ(StaticFunc::payBp.url, "https://kept.example");
        EXPECT_FALSE(GameScene::is_success_load);
        EXPECT_EQ(GameScene::gailv_shijian, -1);
        EXPECT_FLOAT_EQ(GameScene::gailv_jia[0], -1);
        EXPECT_EQ(accountReplies, (std::vector<std::string>{"failed:", "failed:"}));
        const auto lines = log.lines();
        // Three start-up queries and two account requests make five lines.
        ASSERT_EQ(lines.size(), 5u);
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("http: "), 0u) << line;
            EXPECT_NE(line.find(" failed: "), std::string::npos) << line;
            // The length limit keeps a huge or garbage body out of the log.
            EXPECT_LT(line.size(), 300u) << line;
            EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        }
    }
}

}  // namespace
