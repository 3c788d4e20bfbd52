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

TEST_F(AutoplayTest, WalksIntoTheSingleRoomLeavesItAndComesBack) {
    deepshot::test::addBlankFrame("common_bg_style_3.png", 600, 400);
    deepshot::test::addBlankFrame("common_queren.png", 120, 50);
    deepshot::test::addBlankFrame("common_queren_d.png", 120, 50);
    director()->runWithScene(GameBegin::createScene());
    Autoplay::start(2);
    driver.step(Autoplay::kFramesPerScreen - 2);
    EXPECT_NE(runningLayer<GameBegin>(director()), nullptr) << "a player looks at each screen";
    // Each hall visit also goes through the two unlocking screens.
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<GameScene>(director()) != nullptr; },
                                 60 * 20));
    EXPECT_EQ(GameScene::cGameType, 0);
    EXPECT_EQ(HallBase::RoomType, 0) << "the hall's carousel and room list, touched";

    // After a visit the player leaves through the quit button and its confirmation, reaches
    // the hall and comes back.
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<HallBase>(director()) != nullptr; },
                                 Autoplay::kFramesPerVisit + 60 * 10));
    EXPECT_TRUE(driver.stepUntil([this] { return runningLayer<GameScene>(director()) != nullptr; },
                                 60 * 20));
}

}  // namespace
