/*
 * Runs the daily login reward against a loopback HTTP server that answers one fixed time, one
 * second before midnight in UTC+8. The fixture puts the settings and texts in place before it
 * shows a scene. Each test then creates a LoginReward, lets the reply in or keeps it out, and
 * activates the claim button. The outcome is read from the stored preferences and from the last
 * Gongxi found under the shared parent layer.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "shop/Gongxi.h"
#include "shop/LoginReward.h"
#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tide/base/Value.h"
#include "tide/resources/Plist.h"
#include "tide/scene/Layer.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/services/HttpClient.h"
#include "tide/services/Settings.h"

namespace {

// 2026-12-24 00:00:00 in UTC+8, one second after the time the server answers.
constexpr int kMidnightUtc8 = 1798041600;

// The daily reward against the game-data server's time query on loopback.
class DailyRewardServerTest : public GameTest {
  protected:
    DailyRewardServerTest() {
        tide::Settings::getInstance()->set("game_data_server", server.baseUrl());
        tide::ValueMap messages;
        messages["denglu_success"] = tide::Value("%d coins and %d diamonds");
        messages["check_order_13"] = tide::Value("Network error");
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
        server.server().Get("/yuenan/melq/gugeeng/v1.0.0/time.php",
                            [this](const httplib::Request&, httplib::Response& res) {
                                // The delay is read anew for each request, on a thread of the
                                // server, which is why delayMs is atomic.
                                std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                                res.set_content(std::to_string(kMidnightUtc8 - 1), "text/plain");
                            });
        scene = tide::Scene::create();
        parent = tide::Layer::create();
        scene->addChild(parent);
        director()->runWithScene(scene);
        driver.step();
    }
    ~DailyRewardServerTest() override {
        // The handler uses this object, so open requests are waited for before the members go.
        waitForReplies();
        tide::Settings::getInstance()->reset();
    }
    void waitForReplies() {
        // Gives up quietly after 500 rounds of 10 ms, about five seconds, so a lost reply fails in
        // the test's own checks and does not hang.
        for (int i = 0; i < 500 && tide::HttpClient::getInstance()->pendingRequests() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            driver.step();
        }
    }
    void claim(LoginReward* reward) {
        tide::MenuItem* button = reward->claimButton();
        button->activate();
        driver.step();
    }
    Gongxi* lastNotice() {
        std::vector<Gongxi*> found;
        deepshot::test::collect(parent, &found);
        return found.empty() ? nullptr : found.back();
    }

    deepshot::test::LoopbackHttpServer server;
    std::atomic<int> delayMs{0};
    tide::Scene* scene = nullptr;
    tide::Layer* parent = nullptr;
};

TEST_F(DailyRewardServerTest, AClaimGoesByTheServersTime) {
    tide::RefPtr<LoginReward> reward(LoginReward::create(2));
    parent->addChild(reward.get(), 1000);
    EXPECT_EQ(StaticFunc::nowTime, 0) << "the query is out";
    waitForReplies();
    EXPECT_EQ(StaticFunc::nowTime, kMidnightUtc8 - 1);
    claim(reward.get());
    EXPECT_EQ(PlayerPrefs::getInt("LoginDays"), 2);
    // What is stored is the midnight after the reply: 1798041599 came in, 1798041600 is kept.
    EXPECT_EQ(PlayerPrefs::getInt("prevTime"), kMidnightUtc8);
    ASSERT_NE(lastNotice(), nullptr);
    EXPECT_EQ(lastNotice()->getKind(), 1);
}

TEST_F(DailyRewardServerTest, AClaimBeforeASlowReplyIsRefused) {
    // Set before the reward exists, because its query goes out by the time it is on the parent.
    // The delay must outlast the five frames and the claim.
    delayMs = 400;
    // The reference keeps the reward alive after the claim takes it off its parent.
    tide::RefPtr<LoginReward> reward(LoginReward::create(2));
    parent->addChild(reward.get(), 1000);
    driver.step(5);
    claim(reward.get());
    EXPECT_EQ(PlayerPrefs::getInt("LoginDays"), 0);
    EXPECT_EQ(PlayerPrefs::getInt("prevTime"), 0);
    ASSERT_NE(lastNotice(), nullptr);
    EXPECT_EQ(lastNotice()->getKind(), 2) << "the network notice (check_order_13)";
    EXPECT_EQ(reward->getParent(), nullptr);
}

}  // namespace
