#include <gtest/gtest.h>

#include "account/GameBegin.h"
#include "app/Autoplay.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "shop/LoginReward.h"
#include "support/GameFixture.h"
#include "tide/ui/FocusRing.h"

using deepshot::test::runningLayer;

namespace {

class AutoplayTest : public GameTest {
  protected:
    ~AutoplayTest() override {
        Autoplay::stop();
        Autoplay::setRoute({});
    }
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

// The idle hall's route: the first visit's pop-ups taken, then the hall is left alone for good.
TEST_F(AutoplayTest, TheHallRouteStopsInTheHallWithNothingOpen) {
    Autoplay::setRoute({"hall"});
    director()->runWithScene(GameBegin::createScene());
    Autoplay::start();
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<HallBase>(director()) != nullptr; },
                                 60 * 10));
    HallBase* hall = runningLayer<HallBase>(director());
    driver.step(60 * 20);
    EXPECT_EQ(runningLayer<HallBase>(director()), hall) << "still the same hall";
    EXPECT_EQ(Autoplay::find<LoginReward>(hall), nullptr);
    EXPECT_EQ(Autoplay::find<Gongxi>(hall), nullptr);
    // Every pop-up above the hall's own layers is gone (the keyboard's focus ring is no pop-up):
    // no panel waits for a touch.
    for (tide::Node* child : hall->getChildren()) {
        if (dynamic_cast<tide::ui::FocusRing*>(child)) continue;
        EXPECT_LT(child->getLocalZOrder(), HallBase::kPopupZ) << child->getName();
    }
}

}  // namespace
