/*
 * Gives a game test a known starting state and takes it down again, and makes blank pictures to
 * stand in for the game's art. The GameTest constructor resets the game's static variables, then
 * turns file lookup, saved settings and audio over to test versions; the destructor undoes this,
 * scenes first. Pictures reach a test in two ways: straight into the sprite frame cache, or as PNG
 * files in the folder that the constructor makes the only search path.
 */
#include "support/GameFixture.h"

#include <cstdint>
#include <vector>

#include "app/GameClock.h"
#include "app/LogoLayer.h"
#include "data/GameData.h"
#include "data/StaticData.h"
#include "data/StaticFunc.h"
#include "fish/FishLayer.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "shop/ShopCredit.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Image.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/RecordingAudioBackend.h"
#include "tide/services/UserDefault.h"

namespace deepshot::test {

void addBlankFrame(const std::string& name, float width, float height) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Four bytes a pixel, all 255, make opaque white: a 2 by 3 frame takes 24 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 255);
    tide::RefPtr<tide::Texture2D> texture(new tide::Texture2D());
    // This gives back the reference that came with new and leaves the one RefPtr holds.
    texture->release();
    texture->initWithRawData(pixels.data(), w, h);
    tide::SpriteFrame* frame =
        tide::SpriteFrame::create(texture.get(), tide::Rect(0, 0, width, height));
    tide::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
}

// Compares the frame objects and not their pixels, so the button must hold the very frame cached
// under that name. A null button, another kind of item or a picture without a frame gives false.
bool showsFrame(const tide::MenuItem* button, const std::string& frame) {
    const auto* item = dynamic_cast<const tide::MenuItemSprite*>(button);
    const auto* picture =
        item ? dynamic_cast<const tide::Sprite*>(item->getNormalImage()) : nullptr;
    return picture && picture->getSpriteFrame() &&
           picture->getSpriteFrame() ==
               tide::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
}

std::string testAssetsDir() {
    return tide::FileUtils::getInstance()->getWritablePath() + "test-assets/";
}

void addBlankPicture(const std::string& path, int width, int height) {
    const std::string full = testAssetsDir() + path;
    // The folder is everything before the last slash. There is always one, as testAssetsDir ends
    // in a slash.
    tide::FileUtils::getInstance()->createDirectory(full.substr(0, full.rfind('/')));
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 255);
    tide::RefPtr<tide::Image> image(tide::Image::create());
    image->initWithRawData(pixels.data(), width, height);
    image->saveToPNG(full);
}

}  // namespace deepshot::test

namespace {

// Statics outlive a test within one process, so this runs before and after each one. A static that
// game code changes needs a line here, or its value leaks into the next test. Some start at 1, 2
// or true, not at zero.
void resetGameStatics() {
    GameScene::cGameType = 0;
    GameScene::houtaiTime = GameScene::qiantaiTime = 0;
    GameScene::isduankai = GameScene::lingjiangflag = GameScene::bSaJingbi = false;
    for (int seat = 0; seat < 4; ++seat) {
        GameScene::bRobotPos[seat] = false;
        GameScene::bRobotVip[seat] = 0;
        GameScene::cRobotIQ[seat] = 0;
    }
    HallBase::RoomType = 0;
    HallBase::bs_moshi = 1;
    HallBase::player_pos = 1;
    HallBase::exitIsCun = false;
    StaticFunc::canPlayMusic = true;
    StaticFunc::canPlayEffects = true;
    StaticFunc::musicIndex = 2;
    StaticFunc::musicNum = 1;
    StaticFunc::nowTime = 0;
    StaticFunc::dengluFlag = true;
    StaticFunc::item_index = 0;
    StaticFunc::payGoogle = StaticFunc::payBp = StaticFunc::payMl = StaticFunc::payOpenurl = {};
    StaticFunc::resume();
    ShopCredit::Pending::reset();
    FishLayer::m_fUpdateFishYuZheng = 0;
    LogoLayer::seedFromClock = true;
    GameClock::useSystemClock();
    GameData::purge();
    StaticData::purge();
}

}  // namespace

GameTest::GameTest() {
    resetGameStatics();
    // The old paths must be saved before they are replaced below; the destructor puts them back.
    savedSearchPaths = tide::FileUtils::getInstance()->getSearchPaths();
    tide::FileUtils::getInstance()->createDirectory(deepshot::test::testAssetsDir());
    tide::FileUtils::getInstance()->setSearchPaths({deepshot::test::testAssetsDir()});
    tide::UserDefault::getInstance()->reopen(data.path());
    tide::AudioEngine::start(tide::AudioEngine::Backend::Recording);
}

// The backend belongs to the engine, which the destructor ends, so don't keep this pointer beyond
// the fixture.
tide::RecordingAudioBackend* GameTest::audio() const {
    return tide::AudioEngine::getRecordingBackend();
}

GameTest::~GameTest() {
    // The scenes come down while the test's data directory is still the writable path: what
    // they save on their way out must not land in the user's own data directory.
    director()->reset();
    tide::UserDefault::getInstance()->close();
    tide::AudioEngine::end();
    tide::FileUtils::getInstance()->setSearchPaths(savedSearchPaths);
    // This comes last because scenes may still change statics while they are taken down.
    resetGameStatics();
}
