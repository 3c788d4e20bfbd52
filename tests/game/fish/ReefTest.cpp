// The play scene's reef with the generated data archive: a minute of a single room.
#include <set>

#include "FishWorldFixture.h"
#include "fish/FishCatch.h"
#include "tide/resources/FileUtils.h"
#include "tide/scene/Sprite.h"

namespace {

class ReefTest : public FishWorldTest {
  protected:
    ReefTest() {
        // The pack's message and scene tables give the fish their hit circles.
        tide::FileUtils::getInstance()->addSearchPath(DEEPSHOT_ASSETS_DIR, true);
        FishArchive::SetArchivePath(std::string(DEEPSHOT_ASSETS_DIR) + "/mimi.zip");
        FishTrack::LoadAllTrackData();
        FishScript::LoadAllScriptData();
        FishLineup::LoadAllFishLieupData();
        FishRandSwatch::LoadAllRandSwatchData();
    }
    ~ReefTest() override {
        FishArchive::SetArchivePath("");
        FishCatch::chanceSource = &FishCatch::catchChance;
    }

    int fishOnScreen(FishLayer* layer) {
        const tide::Size visible = director()->getVisibleSize();
        int count = 0;
        for (Fish* fish : layer->fishList) {
            const tide::Vec2 at = fish->getCollisionPoint();
            if (!fish->dead && at.x > 0 && at.y > 0 && at.x < visible.width &&
                at.y < visible.height)
                ++count;
        }
        return count;
    }

    // Through the hall and the room's loading screen, which loads the fish pictures.
    FishLayer* enterRoom(int room) {
        if (FishTrack::m_mapVcBigTrackPoint.empty()) {
            ADD_FAILURE() << "build the assets first";
            return nullptr;
        }
        director()->runWithScene(HallBase::createScene(1));
        driver.step();
        deepshot::test::runningLayer<HallBase>(director())->enterSingleRoom(room);
        if (!driver.stepUntil(
                [this] { return deepshot::test::runningLayer<GameScene>(director()) != nullptr; },
                600))
            return nullptr;
        return deepshot::test::runningLayer<GameScene>(director())->getFishLayer();
    }
};

TEST_F(ReefTest, AMinuteInASingleRoomFillsTheReef) {
    FishLayer* layer = enterRoom(3);
    ASSERT_NE(layer, nullptr);

    driver.step(60 * 60);
    std::set<int> kinds;
    for (Fish* fish : layer->fishList) {
        if (fish->dead) continue;
        kinds.insert(fish->getType());
        // Ordinary fish carry their circles from the tables, on their picture (the boss
        // animations come with the start-up, which this test skips).
        if (fish->getType() > 23) continue;
        EXPECT_FALSE(fish->hitNodes.empty()) << "kind " << fish->getType();
        const tide::Size size = fish->getFishSprite()->getContentSize();
        for (tide::Node* centre : fish->hitNodes) {
            EXPECT_GE(centre->getPositionX(), 0) << "kind " << fish->getType();
            EXPECT_LE(centre->getPositionX(), size.width) << "kind " << fish->getType();
            EXPECT_GE(centre->getPositionY(), 0) << "kind " << fish->getType();
            EXPECT_LE(centre->getPositionY(), size.height) << "kind " << fish->getType();
        }
        EXPECT_TRUE(fish->checkInFish(fish->getCollisionPoint())) << "kind " << fish->getType();
    }
    EXPECT_GE(layer->fishLiveNums(), 15);
    EXPECT_GE(kinds.size(), 8u);
    EXPECT_NEAR(layer->second, 60, 1);
    // About 35.7 steps a second, a little more while the first 15 seconds run faster.
    EXPECT_GT(layer->stepsRun, 60 * 35);
    EXPECT_LT(layer->stepsRun, 60 * 60);
}

// Fish on screen 3, 10 and 60 seconds after a play scene starts, in every way to play: the
// sea opens as full as it is a minute in.
TEST_F(ReefTest, EveryRoomAndContestOpensOnAFullSea) {
    constexpr int kSeconds[3] = {3, 10, 60};
    struct Case {
        const char* name;
        int gameType, room;
        bool secondVisit;
    };
    const Case cases[] = {
        {"single, first visit", 0, 3, false},
        {"single, second visit", 0, 3, true},
        {"match", 1, 90, false},
        {"duel", 2, 61, false},
    };
    // Nobody catches: the count is what the spawning gives.
    FishCatch::chanceSource = [](int, int, int, float, int, float) { return 0.0f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.secondVisit) {
            ASSERT_NE(enterRoom(c.room), nullptr);
            driver.step(40 * 60);
        }
        FishLayer* layer = nullptr;
        if (c.gameType == 0) {
            layer = enterRoom(c.room);
        } else {
            GameScene::cGameType = c.gameType;
            HallBase::RoomType = c.room;
            director()->runWithScene(GameScene::createScene());
            driver.step();
            layer = deepshot::test::runningLayer<GameScene>(director())->getFishLayer();
        }
        ASSERT_NE(layer, nullptr);
        int shown[3] = {};
        int at = 0;
        for (int i : {0, 1, 2}) {
            const int seconds = kSeconds[i];
            driver.step((seconds - at) * 60);
            at = seconds;
            shown[i] = fishOnScreen(layer);
        }
        for (int i : {0, 1, 2}) {
            EXPECT_GE(shown[i], 12) << "at " << kSeconds[i] << " s";
            EXPECT_GE(2 * shown[i], shown[2]) << "at " << kSeconds[i] << " s, a minute in "
                                              << shown[2];
        }
    }
}

TEST_F(ReefTest, TheFishTidePlaysAGeneratedLineupAndNormalSpawningResumes) {
    PlayerPrefs::setInt("time_fish_block", 425);
    FishLayer* layer = enterRoom(4);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(driver.stepUntil([] { return FishLayer::bYuZheng; }, 20 * 60));
    EXPECT_NE(layer->lineup.lineupId, 0);
    const std::size_t before = layer->fishList.size();
    driver.step(10 * 60);
    EXPECT_GT(layer->fishList.size(), before + 5) << "the lineup's groups spawn";
    EXPECT_EQ(layer->swatchGate, 2) << "the swatch waits for the lineup";

    ASSERT_TRUE(driver.stepUntil([] { return !FishLayer::bYuZheng; }, 120 * 60));
    EXPECT_FALSE(FishLayer::bMoveFast);
    driver.step(3 * 60);
    EXPECT_EQ(layer->swatchGate, 1);
    EXPECT_LE(FishLayer::m_fUpdateFishYuZheng, 4) << "the next tide counts from the start";
}

}  // namespace
