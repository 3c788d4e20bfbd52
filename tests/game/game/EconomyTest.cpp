#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/FishArchive.h"
#include "fish/FishCatch.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "shop/ShopCredit.h"
#include "support/GameFixture.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/Settings.h"
#include "weapons/Bullet.h"
#include "weapons/ShotKinds.h"
#include "weapons/Weapon.h"

namespace {

// The whole game with the generated pack, played by the built-in player for several minutes of
// game time: every coin is accounted for by what the shots cost, the catches paid, the level-up
// bonuses and the coins credited outside a catch (rewards, gifts, the redeem code's gift).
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

struct PaidCatch {
    int kind;
    float cannonValue;
    int payout;
    int seat;
};
std::vector<PaidCatch> paidCatches;

// What the tables say a catch pays: the fish's value times the cannon value; the bosses pay a
// bonus of 250 (kind 24) or 250 to 499 (kind 25) times it, and the double-time fish nothing.
bool paysByTheTable(const PaidCatch& c) {
    const int value = static_cast<int>(c.cannonValue);
    if (c.kind == 51) return c.payout == 0;
    if (c.kind == 24) return c.payout == 250 * value;
    if (c.kind == 25)
        return c.payout % value == 0 && c.payout >= 250 * value && c.payout < 500 * value;
    const int index = c.kind <= 29 ? c.kind : c.kind <= 36 ? c.kind - 4 : c.kind - 10;
    return c.payout == FishCatch::fishValues[index] * value;
}

TEST_F(EconomyTest, LongAutoplayRunLosesNoCoin) {
    CommandLineOptions options;
    options.autoplay = true;
    options.seed = 11;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    paidCatches.clear();
    FishCatch::paidObserver = [](int kind, float value, int payout, int seat) {
        paidCatches.push_back({kind, value, payout, seat});
    };
    int visits = 0;
    bool inRoom = false;
    int pricedShots = 0;
    // Only the player's normal and VIP shots are paid when fired; skill shots are charged when
    // they land, so frames with one of those in flight are not checked shot by shot.
    auto plainFiring = [](GameScene* scene) {
        CannonLayer* station = scene ? scene->getCannonLayer() : nullptr;
        if (!station || station->anySkillCannonUp()) return false;
        for (Bullet* b : station->getWeapon()->seatBullets[4])
            if (!ShotKinds::bounces(b->kind)) return false;
        return station->getWeapon()->lockBullets.empty();
    };
    for (int frame = 0; frame < 60 * 150; ++frame) {
        GameScene* before = deepshot::test::runningLayer<GameScene>(director());
        const bool plain = plainFiring(before);
        const int type = CannonLayer::_type;
        const int64_t shots = PlayStats::current().shots, spent = PlayStats::current().spent;
        driver.step();
        GameScene* scene = deepshot::test::runningLayer<GameScene>(director());
        if (plain && scene == before && plainFiring(scene) && type == CannonLayer::_type &&
            PlayStats::current().shots == shots + 1) {
            ++pricedShots;
            EXPECT_EQ(PlayStats::current().spent - spent, CannonLayer::cBeiShu[type])
                << "a shot costs its multiplier, frame " << frame;
        }
        const bool nowInRoom = scene != nullptr;
        visits += nowInRoom && !inRoom;
        inRoom = nowInRoom;
    }
    FishCatch::paidObserver = nullptr;
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(CannonLayer::cBeiShu[i],
                  GameData::sharedGameData()->intFromKey("bljs_rate_" + std::to_string(i + 1)))
            << "the multipliers are the message table's";
    }
    const PlayStats& stats = PlayStats::current();
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    EXPECT_GE(visits, 3) << "the player leaves the room and comes back";
    EXPECT_GT(stats.shots, 300);
    EXPECT_GT(pricedShots, 50) << "enough shots were checked one by one";
    EXPECT_GT(stats.catches, 50);
    EXPECT_GT(stats.fishSpawned, 100);
    int64_t playerWon = 0;
    for (const PaidCatch& c : paidCatches) {
        EXPECT_TRUE(paysByTheTable(c))
            << "kind " << c.kind << " value " << c.cannonValue << " paid " << c.payout;
        if (c.seat == 4) playerWon += c.payout;
    }
    EXPECT_EQ(playerWon, stats.won) << "every coin won is a catch's payout";
    ASSERT_GE(stats.coinsStart, 0);
    EXPECT_EQ(stats.redeemed, 1) << "the built-in code on the second hall visit";
    EXPECT_GE(stats.credited, 2000) << "its gift is among the credited coins";
    EXPECT_EQ(coins, stats.coinsStart - stats.spent + stats.won + stats.bonus + stats.credited)
        << Autoplay::statsLine() << " bonus=" << stats.bonus;
}

// The field `key` of the --stats line.
long long statsField(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return -1;
    return std::stoll(line.substr(at + key.size() + 2));
}

// Five minutes of the built-in player reach the skills, double time and the hall's unlocking,
// and every coin and diamond is accounted for.
TEST_F(EconomyTest, AFiveMinuteRunUsesSkillsAndUnlocksAndAccountsForEveryDiamond) {
    CommandLineOptions options;
    options.autoplay = true;
    options.seed = 8;  // a run whose five minutes catch a double-time fish
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    driver.step(60 * 300);
    const std::string line = Autoplay::statsLine();
    EXPECT_GT(statsField(line, "skills"), 0) << line;
    EXPECT_GT(statsField(line, "unlocks"), 0) << line;
    EXPECT_GT(statsField(line, "double_times"), 0) << line;
    EXPECT_EQ(statsField(line, "coins_end"),
              statsField(line, "coins_start") - statsField(line, "spent") +
                  statsField(line, "won") + statsField(line, "bonus") +
                  statsField(line, "credited"))
        << line;
    EXPECT_EQ(statsField(line, "diamonds_end"), statsField(line, "diamonds_start") -
                                                    statsField(line, "diamonds_spent") +
                                                    statsField(line, "diamonds_won"))
        << line;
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

// A match the hall refuses (the coins choose a room above the player's level) moves the player
// on to the next way to play instead of asking again for ever.
TEST_F(EconomyTest, AutoplayMovesOnWhenTheHallRefusesTheMatch) {
    StaticFunc::getInstance()->setFileData("quzer.txt", 180000);  // the second room, level 10
    CommandLineOptions options;
    options.autoplay = true;
    options.autoplayRoute = {"match", "single"};
    options.seed = 11;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const bool singlePlay = driver.stepUntil(
        [&] {
            auto* scene = deepshot::test::runningLayer<GameScene>(director());
            return scene && GameScene::cGameType == 0 && PlayStats::current().shots > 0;
        },
        60 * 120);
    EXPECT_TRUE(singlePlay) << Autoplay::statsLine();
    EXPECT_EQ(PlayStats::current().matches, 0);
}

// Out of coins with the test store, the player buys a coin pack in the shop its refused shot
// opened and plays on; the pack's coins are credited like any purchase.
TEST_F(EconomyTest, AutoplayOutOfCoinsBuysCoinsAndPlaysOn) {
    tide::Settings::getInstance()->set("store", "sandbox");
    PlayerPrefs::setInt("firstdenglu", 1);  // no first-day gifts
    PlayerPrefs::flush();
    StaticFunc::getInstance()->setFileData("quzer.txt", 30);
    CommandLineOptions options;
    options.autoplay = true;
    options.seed = 4;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    const PlayStats& stats = PlayStats::current();
    const bool toppedUp =
        driver.stepUntil([&] { return stats.purchases >= 1 && stats.shots > 200; }, 60 * 240);
    tide::Settings::getInstance()->reset();
    ASSERT_TRUE(toppedUp) << Autoplay::statsLine();
    EXPECT_GE(stats.credited, ShopCredit::pack(0).base) << Autoplay::statsLine();
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"),
              stats.coinsStart - stats.spent + stats.won + stats.bonus + stats.credited)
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
