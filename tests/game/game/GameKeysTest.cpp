/*
 * Sends key codes through the director's event dispatcher to a running single room and checks what
 * the station did, through the static multiplier index, the diamond file and the freeze flag. The
 * fixture builds the room before each test and clears the static flags afterwards, since they
 * outlive the scene. Both tests first assert that the scene was found, because the fixture itself
 * does not check.
 */
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventKeyboard.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/SpriteFrameCache.h"

using tide::EventKeyboard;

namespace {

// A single room with the pack's pictures, so the station's buttons exist as they do in play.
class GameKeysTest : public PlayTest {
  protected:
    GameKeysTest() {
        FishArchive::SetExitHandler([](int) {});
        tide::setLogSink([](const std::string&) {});
        tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
        // The frames must be cached before createScene(), because the station builds its buttons
        // from them.
        tide::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("scene/scene1.plist");
        director()->runWithScene(GameScene::createScene());
        driver.step();
        scene = deepshot::test::runningLayer<GameScene>(director());
        FishLayer::bDingping = true;
        driver.step(31);
    }
    ~GameKeysTest() override {
        tide::SpriteFrameCache::getInstance()->removeSpriteFrames();
        FishArchive::SetExitHandler(nullptr);
        tide::setLogSink(nullptr);
        FishLayer::bDingping = FishLayer::bSuoding = false;
    }

    // Press and release go out in the same frame, then one step lets the game act on them.
    void press(EventKeyboard::KeyCode code) {
        auto* dispatcher = director()->getEventDispatcher();
        dispatcher->handleKeyPressed(code);
        dispatcher->handleKeyReleased(code);
        driver.step();
    }

    GameScene* scene = nullptr;
};

}  // namespace

TEST_F(GameKeysTest, PlayKeysPressTheStationsOwnButtons) {
    ASSERT_NE(scene, nullptr);
    const int before = CannonLayer::_type;
    // Above zero, so that minus has a lower multiplier to switch to.
    ASSERT_GT(before, 0);
    press(EventKeyboard::KeyCode::KEY_MINUS);
    EXPECT_EQ(CannonLayer::_type, before - 1) << "minus switched the multiplier down";
    press(EventKeyboard::KeyCode::KEY_PLUS);
    EXPECT_EQ(CannonLayer::_type, before) << "plus switched it back";

    // 1 is the freeze, paid in diamonds: the key costs what a touch on its button costs.
    setFile("quzopl.txt", 20);
    // The fixture left the freeze on; clearing it makes the last check prove that the key turned
    // it on.
    FishLayer::bDingping = false;
    press(EventKeyboard::KeyCode::KEY_1);
    EXPECT_EQ(file("quzopl.txt"), 10);
    EXPECT_TRUE(FishLayer::bDingping);
}

TEST_F(GameKeysTest, PlayKeysDoNothingWhileAPopUpCoversTheRoom) {
    ASSERT_NE(scene, nullptr);
    setFile("quzer.txt", 0);
    scene->cannonShootTo(tide::Vec2(500, 300), -1);  // no coins: the shop opens over the room
    const int before = CannonLayer::_type;
    press(EventKeyboard::KeyCode::KEY_MINUS);
    EXPECT_EQ(CannonLayer::_type, before);
}
