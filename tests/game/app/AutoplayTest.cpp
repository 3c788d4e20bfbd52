#include <gtest/gtest.h>

#include "account/GameBegin.h"
#include "app/Autoplay.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"

using deepshot::test::runningLayer;

namespace {

class AutoplayTest : public GameTest {
  protected:
    ~AutoplayTest() override { Autoplay::stop(); }
};

TEST_F(AutoplayTest, WalksFromTheStartScreenIntoTheChosenSingleRoom) {
    director()->runWithScene(GameBegin::createScene());
    Autoplay::start(2);
    driver.step(Autoplay::kFramesPerScreen - 2);
    EXPECT_NE(runningLayer<GameBegin>(director()), nullptr) << "a player looks at each screen";
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<GameScene>(director()) != nullptr; },
                                 60 * 10));
    EXPECT_EQ(GameScene::cGameType, 0);
    EXPECT_EQ(HallBase::RoomType, 2);

    // Leaving the room leads back to the hall, where the player stays.
    runningLayer<GameScene>(director())->queding();
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<HallBase>(director()) != nullptr; },
                                 60 * 10));
    driver.step(Autoplay::kFramesPerScreen * 3);
    EXPECT_NE(runningLayer<HallBase>(director()), nullptr);
}

}  // namespace
