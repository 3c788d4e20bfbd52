#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <thread>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/FishArchive.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace {

// The whole game with the generated pack, played by the built-in player for several minutes of
// game time: every coin is accounted for by what the shots cost, the catches paid, the level-up
// bonuses and what the hall credited (the redeem code's gift).
class EconomyTest : public GameTest {
  protected:
    EconomyTest() {
        tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
        tide::setLogSink([](const std::string&) {});
        PlayStats::reset();
    }
    ~EconomyTest() override {
        Autoplay::stop();
        tide::setLogSink(nullptr);
    }
};

TEST_F(EconomyTest, LongAutoplayRunLosesNoCoin) {
    CommandLineOptions options;
    options.autoplay = true;
    options.seed = 11;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    int visits = 0;
    bool inRoom = false;
    for (int frame = 0; frame < 60 * 150; ++frame) {
        driver.step();
        const bool nowInRoom = deepshot::test::runningLayer<GameScene>(director()) != nullptr;
        visits += nowInRoom && !inRoom;
        inRoom = nowInRoom;
    }
    const PlayStats& stats = PlayStats::current();
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    EXPECT_GE(visits, 3) << "the player leaves the room and comes back";
    EXPECT_GT(stats.shots, 300);
    EXPECT_GT(stats.catches, 50);
    EXPECT_GT(stats.fishSpawned, 100);
    ASSERT_GE(stats.coinsStart, 0);
    EXPECT_EQ(stats.redeemed, 1) << "the built-in code on the second hall visit";
    EXPECT_EQ(stats.credited, 2000) << "its gift, through the hall's coin event";
    EXPECT_EQ(coins, stats.coinsStart - stats.spent + stats.won + stats.bonus + stats.credited)
        << Autoplay::statsLine() << " bonus=" << stats.bonus;
}

// A whole match by the built-in player, by touch from the hall through the lobby to the results
// and back: the coins it paid outside catches are the match's own.
TEST_F(EconomyTest, AutoplayPlaysAWholeMatchAndAccountsForItsCoins) {
    CommandLineOptions options;
    options.autoplay = true;
    options.autoplayRoute = {"match"};
    options.seed = 11;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const PlayStats& stats = PlayStats::current();
    const bool done = driver.stepUntil(
        [&] {
            // The lobby waits for its background loads in wall-clock time; frames here run far
            // faster than that, so the lobby's frames are given a little of it.
            auto* lobby = deepshot::test::runningLayer<MatchPlayer>(director());
            if (lobby && lobby->getLoadsDone() < MatchPlayer::kLoads) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return stats.matches == 1 &&
                   deepshot::test::runningLayer<HallBase>(director()) != nullptr;
        },
        60 * 600);
    ASSERT_TRUE(done) << Autoplay::statsLine();
    EXPECT_GE(stats.matchRank, 1);
    EXPECT_GT(stats.shots, 100);
    EXPECT_GE(stats.matchCoins, 2000) << "the first match pays its reward";
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    EXPECT_EQ(coins, stats.coinsStart - stats.spent + stats.won + stats.bonus + stats.credited +
                         stats.matchCoins)
        << Autoplay::statsLine();
}

// A whole duel by the built-in player with 10000 coins: by touch to the duel page and its room,
// through the lobby, the duel and its results back to the hall; the stake and the victory coins
// are the duel's own.
TEST_F(EconomyTest, AutoplayPlaysAWholeDuelAndAccountsForItsCoins) {
    StaticFunc::getInstance()->setFileData("quzer.txt", 10000);
    CommandLineOptions options;
    options.autoplay = true;
    options.autoplayRoute = {"duel"};
    options.seed = 11;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const PlayStats& stats = PlayStats::current();
    const bool done = driver.stepUntil(
        [&] {
            auto* lobby = deepshot::test::runningLayer<MatchPlayer>(director());
            if (lobby && lobby->getLoadsDone() < MatchPlayer::kLoads) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return stats.duels == 1 &&
                   deepshot::test::runningLayer<HallBase>(director()) != nullptr;
        },
        60 * 400);
    ASSERT_TRUE(done) << Autoplay::statsLine();
    EXPECT_EQ(stats.duelStakes, 5000);
    EXPECT_EQ(PlayerPrefs::getInt("bag_duizhan_1_1") + PlayerPrefs::getInt("bag_duizhan_1_2"), 1);
    EXPECT_EQ(stats.duelCoins, stats.duelsWon * 10000);
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    EXPECT_EQ(coins, stats.coinsStart - stats.spent + stats.won + stats.bonus + stats.credited +
                         stats.matchCoins + stats.duelCoins - stats.duelStakes)
        << Autoplay::statsLine();
}

// A value file holding more than an int reads as the largest int; play from there must neither
// wrap into a debt on the first catch nor leave the range.
TEST_F(EconomyTest, AWalletReadAtTheIntLimitStaysThereThroughPlay) {
    PlayerPrefs::setInt("firstdenglu", 1);
    PlayerPrefs::flush();
    ASSERT_TRUE(
        tide::FileUtils::getInstance()->writeStringToFile("99999999999", data.file("quzer.txt")));
    StaticFunc::getInstance()->reloadValueFiles();
    CommandLineOptions options;
    options.autoplay = true;
    options.seed = 5;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    int lowest = INT_MAX;
    for (int frame = 0; frame < 60 * 45; ++frame) {
        driver.step();
        lowest = std::min(lowest, StaticFunc::getInstance()->getFileData("quzer.txt"));
    }
    const PlayStats& stats = PlayStats::current();
    EXPECT_GT(stats.catches, 5) << Autoplay::statsLine();
    EXPECT_EQ(stats.coinsStart, INT_MAX);
    EXPECT_GE(lowest, INT_MAX - stats.spent) << "the balance never wrapped";
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    EXPECT_GT(coins, 0);
    EXPECT_GE(coins, INT_MAX - stats.spent);
    EXPECT_NE(Autoplay::statsLine().find("coins_end=" + std::to_string(coins)), std::string::npos);
}

}  // namespace
