#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/MatchPlayer1.h"
#include "game/MatchRoom.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Scene.h"

namespace {

// A lobby with fixed join ticks whose background loads finish when the test says.
class LobbyTest : public GameTest {
  protected:
    LobbyTest() {
        deepshot::test::addBlankPicture("img/style_num_4.png", 24 * 11, 37);
        tide::setLogSink([this](const std::string& line) { logs.push_back(line); });
        // Nothing is loaded here: the callback is only kept, so getLoadsDone() cannot advance
        // until finishLoads() runs.
        MatchPlayer::loadSource = [this](const std::string&, MatchPlayer::LoadDone done) {
            pending.push_back(std::move(done));
        };
        PlayerPrefs::setInt("bisairenshu", 1000);
        // The player and the three robots take the four different positions 1, 0, 2 and 3; the
        // first test reads them back from the cards.
        HallBase::player_pos = 1;
        HallBase::robot1[0] = 0;
        HallBase::robot2[0] = 2;
        HallBase::robot3[0] = 3;
        HallBase::RoomType = 90;
    }
    ~LobbyTest() override {
        // Both sources are static and the load source captures this fixture, so leaving them set
        // would let a later lobby call into a destroyed object.
        MatchPlayer::timingSource = nullptr;
        MatchPlayer::loadSource = nullptr;
        tide::setLogSink(nullptr);
    }
    // Captures by value, since the lobby calls the source after this function has returned.
    // joins[i] is the join tick of card i, the player's being card 0.
    void fixTiming(int wait, std::vector<int> joins) {
        MatchPlayer::timingSource = [wait, joins](const MatchPlayer::Rules&) {
            return MatchPlayer::Timing{wait, joins};
        };
    }
    template <typename T>
    T* open() {
        director()->runWithScene(T::createScene());
        driver.step();
        return deepshot::test::runningLayer<T>(director());
    }
    // Runs lobby ticks (two frames each) after the first 0.1 s.
    void untilTicking() { driver.step(7); }
    // A null result counts as a failed load, which still completes it, so the lobby can move on
    // without any real picture.
    void finishLoads() {
        for (auto& done : pending) done(nullptr);
        pending.clear();
    }
    bool inGame() { return deepshot::test::runningLayer<GameScene>(director()) != nullptr; }
    int banners(tide::Node* lobby) {
        int n = 0;
        for (tide::Node* child : lobby->getChildren())
            n += child->getTag() == MatchPlayer::kBannerTag;
        return n;
    }

    std::vector<MatchPlayer::LoadDone> pending;
    std::vector<std::string> logs;
};

TEST_F(LobbyTest, SeatsJoinAtTheirTicksTheEarlyOnesPresentFromTheStart) {
    fixTiming(100, {100, 98, 99, 300});
    MatchPlayer* lobby = open<MatchPlayer>();
    ASSERT_NE(lobby, nullptr);
    // The lobby starts two ticks before the wait, 100 - 2 = 98, which is why a join tick of 98 is
    // already seated.
    EXPECT_EQ(lobby->getTick(), 98);
    const auto& cards = lobby->getCards();
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_TRUE(cards[0]->getIsEmpty());
    EXPECT_FALSE(cards[1]->getIsEmpty());  // join tick W - 2: already there
    EXPECT_TRUE(cards[2]->getIsEmpty());
    EXPECT_TRUE(cards[3]->getIsEmpty());
    EXPECT_EQ(cards[0]->getRoomPos(), 1);
    EXPECT_EQ(cards[1]->getRoomPos(), 0);
    driver.step(6);  // 0.1 s: the first tick
    while (lobby->getTick() < 99) driver.step();
    EXPECT_FALSE(cards[2]->getIsEmpty());  // W - 1 joins on the first tick, with its banner
    EXPECT_EQ(banners(lobby), 1);
    while (lobby->getTick() < 100) driver.step();
    EXPECT_FALSE(cards[0]->getIsEmpty());  // the player, two ticks in
    // Join tick 300 is still far off, so this seat stays empty.
    EXPECT_TRUE(cards[3]->getIsEmpty());
    ASSERT_NE(lobby->getCounter(), nullptr);
    EXPECT_EQ(lobby->getCounter()->getString(), "198:1000");  // shown at tick 99: 99 x 1000 / 500
}

// The start wait and the join ticks at the ends of their draws: a match waits 20..169 ticks and
// its robots join at 0..399, a duel waits 10..99 and its opponent joins at 50..99.
TEST_F(LobbyTest, WaitsAndJoinTicksSpanTheirRangesFromTheDraw) {
    struct Case {
        bool duel;
        double d;
        int wait, join;
    };
    const Case cases[] = {{false, 0.0, 20, 0},    {false, 0.5, 95, 200}, {false, 0.99999, 169, 399},
                          {true, 0.0, 10, 50},    {true, 0.5, 55, 75},   {true, 0.99999, 99, 99}};
    for (const Case& c : cases) {
        const long raw = static_cast<long>(c.d * 2147483648.0);
        Random::setRawSource([raw] { return raw; });
        const MatchPlayer::Timing t =
            MatchPlayer::drawTiming(c.duel ? MatchPlayer::kDuelRules : MatchPlayer::kMatchRules);
        Random::setRawSource(nullptr);
        SCOPED_TRACE(::testing::Message() << (c.duel ? "duel" : "match") << " d " << c.d);
        ASSERT_EQ(t.joins.size(), c.duel ? 2u : 4u);
        EXPECT_EQ(t.wait, c.wait);
        EXPECT_EQ(t.joins[0], c.wait) << "the player joins at the wait";
        for (size_t robot = 1; robot < t.joins.size(); ++robot) EXPECT_EQ(t.joins[robot], c.join);
    }
}

// With every load done, a match lobby enters on the tick after tick 500 (the bar full), a duel
// lobby on the tick after tick 100; the bar and the counter follow the tick on the way.
TEST_F(LobbyTest, EachLobbyEntersOnceItsTickHasPassedItsThreshold) {
    struct Case {
        bool duel;
        int threshold;
        int halfway;
        const char* halfwayCounter;
    };
    for (const Case& c : {Case{false, 500, 250, "500:1000"}, Case{true, 100, 50, "50:100"}}) {
        SCOPED_TRACE(c.duel ? "duel" : "match");
        deepshot::test::addBlankPicture("img/jindutiao.png", 400, 20);
        fixTiming(20, c.duel ? std::vector<int>{20, 60} : std::vector<int>{20, 30, 40, 50});
        // Held: it is read after it may have left the screen.
        tide::RefPtr<MatchPlayer> lobby(c.duel ? open<MatchPlayer1>() : open<MatchPlayer>());
        ASSERT_NE(lobby.get(), nullptr);
        finishLoads();
        // The counter shows the tick before the step that counts it on.
        while (!inGame() && lobby->getTick() < c.halfway + 1) driver.step();
        ASSERT_FALSE(inGame());
        EXPECT_FLOAT_EQ(lobby->getBar()->getPercentage(), 50);
        EXPECT_EQ(lobby->getCounter()->getString(), c.halfwayCounter);
        while (!inGame() && lobby->getTick() < c.threshold + 1) driver.step();
        ASSERT_FALSE(inGame()) << "entered at its threshold";
        EXPECT_FLOAT_EQ(lobby->getBar()->getPercentage(), 100);
        EXPECT_TRUE(driver.stepUntil([this] { return inGame(); }, 3));
    }
}

TEST_F(LobbyTest, SlowLoadsKeepTheLobbyTickingUntilTheTickAfterTheLast) {
    fixTiming(150, {150, 10, 20, 30});
    MatchPlayer* lobby = open<MatchPlayer>();
    ASSERT_EQ(pending.size(), 4u);
    while (lobby->getTick() < 560) driver.step();
    // Tick 560 is far beyond the wait of 150, so only the four held loads can be keeping the lobby
    // open.
    EXPECT_FALSE(inGame());
    finishLoads();
    EXPECT_EQ(lobby->getLoadsDone(), 4);
    // The next tick (every second frame) enters; the new scene runs from the frame after.
    EXPECT_TRUE(driver.stepUntil([this] { return inGame(); }, 3));
    // Every failed load was counted and logged; none hangs the lobby.
    int failures = 0;
    for (const auto& line : logs) failures += line.find("did not load") != std::string::npos;
    EXPECT_EQ(failures, 4);
}

TEST_F(LobbyTest, TheDuelLobbyFromWaitNinetyNineEntersOnItsFifthTick) {
    fixTiming(99, {99, 60});
    MatchPlayer1* lobby = open<MatchPlayer1>();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->getTick(), 97);
    ASSERT_EQ(lobby->getCards().size(), 2u);
    EXPECT_FALSE(lobby->getCards()[1]->getIsEmpty());
    finishLoads();
    driver.step(6);
    int ticks = 0;
    int last = lobby->getTick();
    while (!inGame() && ticks < 10) {
        driver.step();
        // Checked before the lobby is read again: the tick that enters the game replaces the
        // scene, so it is counted here and the old pointer is not touched.
        if (inGame()) {
            ++ticks;
            break;
        }
        // A tick spans more than one frame, so only a changed value counts as one.
        if (lobby->getTick() != last) {
            last = lobby->getTick();
            ++ticks;
        }
    }
    EXPECT_TRUE(inGame());
    EXPECT_EQ(ticks, 5);
}

TEST_F(LobbyTest, LoadsThatFinishAfterTheLobbyHasGoneAreIgnored) {
    fixTiming(100, {100, 10, 20, 30});
    open<MatchPlayer>();
    director()->replaceScene(tide::Scene::create());
    // These frames let the director switch scenes and release the lobby while its four callbacks
    // are still held in pending.
    driver.step(3);
    finishLoads();  // must not touch the freed lobby
    driver.step();
    SUCCEED();
}

}  // namespace
