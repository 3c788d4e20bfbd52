/*
 * Loads the catch tables over HTTP from a loopback server and checks which values reach GameScene
 * and when is_success_load is set. A reply is a row of fields ended by '%': 33 for gailv_jian, 33
 * for gailv_jia, one each for jian_gailv and jia_gailv, and the interval last. A test sets body
 * and status, calls load(), then reads the static fields.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "data/StaticFunc.h"
#include "fish/FishCatch.h"
#include "game/GameScene.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tide/services/HttpClient.h"
#include "tide/services/Settings.h"

namespace {

// n '%'-terminated fields: field i holds i + 0.5, the interval field 68 holds 17.
std::string reply(int n) {
    std::string body;
    for (int i = 0; i < n; ++i)
        body += (i == 68 ? std::string("17") : std::to_string(i) + ".5") + "%";
    return body;
}

class CatchTablesServerTest : public GameTest {
  protected:
    CatchTablesServerTest() {
        tide::Settings::getInstance()->set("game_data_server", server.baseUrl());
        GameScene::is_success_load = false;
        // The tables outlive a test, so -1 marks each value that no reply has written.
        for (int i = 0; i < 33; ++i) GameScene::gailv_jian[i] = GameScene::gailv_jia[i] = -1;
        GameScene::gailv_shijian = -1;
        server.server().Get(R"(/yuenan/melq/guge/gailv(\d)\.php)",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                // The handler runs on the server's thread, so a test sets body
                                // before load() and reads paths after it has returned.
                                paths.push_back(req.path);
                                res.status = status.load();
                                res.set_content(body, "text/plain");
                            });
    }
    ~CatchTablesServerTest() override {
        tide::Settings::getInstance()->reset();
        GameScene::is_success_load = false;
    }
    // The index is a small number, not a digit character: 2 asks for gailv2.php. Stepping the
    // driver lets the client finish its request, for at most 500 rounds of 10 ms. A failed
    // assertion here leaves load(), not the calling test.
    void load(char index) {
        StaticFunc::load_gailv1(index);
        for (int i = 0; i < 500 && tide::HttpClient::getInstance()->pendingRequests() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            driver.step();
        }
        ASSERT_EQ(tide::HttpClient::getInstance()->pendingRequests(), 0u);
    }

    deepshot::test::LoopbackHttpServer server;
    std::string body;
    std::atomic<int> status{200};
    std::vector<std::string> paths;
};

TEST_F(CatchTablesServerTest, CompleteReplySetsEveryValue) {
    // Text after the 69th field must be ignored.
    body = reply(69) + "trailing text";
    load(2);
    ASSERT_EQ(paths, std::vector<std::string>{"/yuenan/melq/guge/gailv2.php"});
    EXPECT_TRUE(GameScene::is_success_load);
    EXPECT_FLOAT_EQ(GameScene::gailv_jian[0], 0.5f);
    EXPECT_FLOAT_EQ(GameScene::gailv_jian[32], 32.5f);
    EXPECT_FLOAT_EQ(GameScene::gailv_jia[0], 33.5f);
    EXPECT_FLOAT_EQ(GameScene::gailv_jia[32], 65.5f);
    EXPECT_FLOAT_EQ(GameScene::jian_gailv, 66.5f);
    EXPECT_FLOAT_EQ(GameScene::jia_gailv, 67.5f);
    EXPECT_EQ(GameScene::gailv_shijian, 17);
}

TEST_F(CatchTablesServerTest, ShortOrFailedRepliesLeaveTheBuiltInTablesInUse) {
    body = reply(68);
    load(0);
    EXPECT_FALSE(GameScene::is_success_load) << "68 fields: no interval, no success";
    // A short reply still overwrites the values it does contain, so the tables may be changed
    // although the flag stays false.
    EXPECT_FLOAT_EQ(GameScene::gailv_jia[32], 65.5f);
    EXPECT_FLOAT_EQ(GameScene::jia_gailv, 67.5f);
    EXPECT_EQ(GameScene::gailv_shijian, -1);

    status = 500;
    // The body is complete this time, so the status alone makes the load fail.
    body = reply(69);
    load(1);
    EXPECT_FALSE(GameScene::is_success_load);
    EXPECT_EQ(GameScene::gailv_shijian, -1);
}

TEST_F(CatchTablesServerTest, LongFieldsAreCutAndAZeroByteEndsTheReply) {
    // 9 characters at most: "123.45678" of the first field, the rest of it is dropped.
    body = "123.456789999999999999%" + reply(69).substr(reply(69).find('%') + 1);
    load(3);
    EXPECT_TRUE(GameScene::is_success_load);
    EXPECT_FLOAT_EQ(GameScene::gailv_jian[0], 123.45678f);
    EXPECT_FLOAT_EQ(GameScene::gailv_jian[1], 1.5f);

    GameScene::is_success_load = false;
    std::string cut = reply(69);
    // The string keeps its full length, but reading stops at the zero byte, after the 40 fields
    // numbered 0 to 39.
    cut[cut.find("40.5")] = '\0';
    EXPECT_FALSE(FishCatch::applyServerTables(cut));
    EXPECT_FALSE(GameScene::is_success_load);
}

}  // namespace
