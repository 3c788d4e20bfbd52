// The play scene's reef with the generated data archive: a minute of a single room.
#include <set>

#include "FishWorldFixture.h"

namespace {

class ReefTest : public FishWorldTest {
  protected:
    ReefTest() {
        FishArchive::SetArchivePath(std::string(DEEPSHOT_ASSETS_DIR) + "/mimi.zip");
        FishTrack::LoadAllTrackData();
        FishScript::LoadAllScriptData();
        FishLineup::LoadAllFishLieupData();
        FishRandSwatch::LoadAllRandSwatchData();
    }
    ~ReefTest() override { FishArchive::SetArchivePath(""); }
};

TEST_F(ReefTest, AMinuteInASingleRoomFillsTheReef) {
    ASSERT_FALSE(FishTrack::m_mapVcBigTrackPoint.empty()) << "build the assets first";
    HallBase::RoomType = 3;
    director()->runWithScene(GameScene::createScene());
    driver.step();
    GameScene* scene = deepshot::test::runningLayer<GameScene>(director());
    ASSERT_NE(scene, nullptr);
    FishLayer* layer = scene->getFishLayer();
    ASSERT_NE(layer, nullptr);

    driver.step(60 * 60);
    std::set<int> kinds;
    for (Fish* fish : layer->fishList)
        if (!fish->dead) kinds.insert(fish->getType());
    EXPECT_GE(layer->fishLiveNums(), 15);
    EXPECT_GE(kinds.size(), 8u);
    EXPECT_NEAR(layer->second, 60, 1);
    // About 35.7 steps a second, a little more while the first 15 seconds run faster.
    EXPECT_GT(layer->stepsRun, 60 * 35);
    EXPECT_LT(layer->stepsRun, 60 * 60);
}

}  // namespace
