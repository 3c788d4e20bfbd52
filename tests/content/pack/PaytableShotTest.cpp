// The paytable drawn over a real room with the generated pack: every kind of the room is listed
// and the panel renders. With DEEPSHOT_SHOT_DIR set, the picture is kept there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PackGameTest.h"

#include "account/GameBegin.h"
#include "app/LoadRes1.h"
#include "app/LogoLayer.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/Paytable.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"
#include "tide/backend/ScreenshotCapture.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/MissingAssets.h"

using deepshot::test::runningLayer;

namespace {

class PaytableShot : public PackGameTest {};

TEST_F(PaytableShot, RoomThreeAtMultiplierTen) {
    director()->runWithScene(LogoLayer::createScene());
    ASSERT_TRUE(driver.stepUntil([this] { return runningLayer<GameBegin>(director()); }, 60));
    HallBase::chooseSingleRoom(2);
    GameScene::cGameType = 0;
    director()->replaceScene(LoadRes1::createScene());
    ASSERT_TRUE(driver.stepUntil(
        [this] {
            GameScene* scene = runningLayer<GameScene>(director());
            return scene && scene->isPlaying();
        },
        900));
    GameScene* scene = runningLayer<GameScene>(director());
    CannonLayer::_type = 3;
    ASSERT_EQ(CannonLayer::cBeiShu[CannonLayer::_type], 10);
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_P);
    driver.step(30);  // the panel has grown to its size
    auto* table = dynamic_cast<Paytable*>(scene->getChildByTag(Paytable::kTag));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getEntries().size(), 39u);
    EXPECT_EQ(table->getEntries()[5].lowCoins, 30);
    for (const auto& m : tide::MissingAssets::list()) ADD_FAILURE() << "missing " << m.name;

    const char* dir = std::getenv("DEEPSHOT_SHOT_DIR");
    const std::string path =
        (dir && *dir ? std::string(dir) + "/" : data.path()) + "paytable-room3-x10.png";
    ASSERT_TRUE(tide::ScreenshotCapture::saveRunningScene(path));
    EXPECT_GT(tide::FileUtils::getInstance()->getDataFromFile(path).size(), 10000u);
}

}  // namespace
