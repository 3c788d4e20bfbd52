// Walks what the loading screens load, in their order, with the pack as the only search path,
// and fails on any picture or frame that a lookup asked for and did not find. The scenes add
// their own names to this walk as they arrive; any name missing from the pack shows up here.

#include <string>
#include <vector>

#include "../../../tools/content/FishRoster.h"
#include "PackFixture.h"

using packtest::PackTest;

namespace {

std::string numbered(std::string pattern, int n) {
    pattern.replace(pattern.find('#'), 1, std::to_string(n));
    return pattern;
}

std::string missingNames() {
    std::string all;
    for (const auto& m : tide::MissingAssets::list())
        all += (m.kind == tide::MissingAssets::Kind::File          ? "file "
                : m.kind == tide::MissingAssets::Kind::SpriteFrame ? "frame "
                                                                   : "particle ") +
               m.name + "\n";
    return all;
}

// The shared sheets and textures of start-up, then the animation set built from them.
void loadStartupSet() {
    auto* frames = tide::SpriteFrameCache::getInstance();
    auto* textures = tide::TextureCache::getInstance();
    for (const char* sheet :
         {"common/common_vip.plist", "common/commons0.plist", "common/commons1.plist",
          "common/common3.plist", "boss/boss1.plist", "boss/boss2.plist", "boss/boss3.plist",
          "gameHall/halldanji.plist", "gameHall/hall1.plist", "gameHall/hall2.plist"})
        frames->addSpriteFramesWithFile(sheet);
    for (const char* file : {"img/hall_bg.quz", "img/scenebs.quz", "img/scenedj.quz",
                             "img/common_icon.png", "img/logo_title.quz"})
        textures->addImage(file);
    for (const content::FishRow& boss : content::kBosses)
        for (int i = 1; i <= boss.swimFrames; ++i)
            frames->getSpriteFrameByName("boss_" + std::to_string(boss.id) + " (" +
                                         std::to_string(i) + ").png");
    const int laserFrames[] = {3, 4, 5};
    for (int n = 1; n <= 3; ++n)
        for (int i = 1; i <= laserFrames[n - 1]; ++i)
            frames->getSpriteFrameByName("paojiguang_zidan" + std::to_string(n) + "-" +
                                         std::to_string(i) + ".png");
    for (int i = 1; i <= 2; ++i) frames->getSpriteFrameByName(numbered("icon_deng#.png", i));
    for (int i = 1; i <= 2; ++i) frames->getSpriteFrameByName(numbered("hall_room_g#.png", i));
    for (int i = 1; i <= 8; ++i) frames->getSpriteFrameByName(numbered("dz_fj_g#.png", i));
    const int hallBossFrames[] = {15, 6, 10};
    for (int n = 1; n <= 3; ++n)
        for (int i = 1; i <= hallBossFrames[n - 1]; ++i)
            frames->getSpriteFrameByName("hall_boss" + std::to_string(n) + "_" + std::to_string(i) +
                                         ".png");
}

// A single room's loading: the scene sheets, the room animations, the common fish and the
// room's own trio.
void loadRoomSet(const content::SceneTheme& theme) {
    auto* frames = tide::SpriteFrameCache::getInstance();
    for (const char* sheet : {"scene/waves.plist", "scene/scene1.plist", "scene/scene2.plist",
                              "scene/sceneCommonFish.plist"})
        frames->addSpriteFramesWithFile(sheet);
    for (int i = 1; i <= 4; ++i) frames->getSpriteFrameByName(numbered("bolang_#.png", i));
    for (int i = 1; i <= 6; ++i) frames->getSpriteFrameByName(numbered("coin_#.png", i));
    for (int i = 1; i <= 10; ++i) frames->getSpriteFrameByName(numbered("panziguang#.png", i));
    for (int i = 1; i <= 32; ++i) frames->getSpriteFrameByName(numbered("wave_frame_#.png", i));
    for (const content::FishRow& row : content::kCommonFish)
        for (int i = 0; i < row.swimFrames; ++i)
            frames->getSpriteFrameByName("fish_" + std::to_string(row.id) + "_" +
                                         std::to_string(i) + ".png");
    frames->addSpriteFramesWithFile(theme.sheet);
    for (const content::FishRow& row : theme.fish)
        for (int i = 0; i < row.swimFrames; ++i)
            frames->getSpriteFrameByName("fish_" + std::to_string(row.id) + "_" +
                                         std::to_string(i) + ".png");
    tide::TextureCache::getInstance()->addImage("img/hall_bg.png");
    tide::TextureCache::getInstance()->addImage("img/jindutiao.png");
}

}  // namespace

TEST_F(PackTest, StartUpAndEveryRoomLoadFindAllTheirPictures) {
    loadStartupSet();
    EXPECT_EQ(missingNames(), "") << "after start-up";
    for (const content::SceneTheme& theme : content::kSceneFish) {
        loadRoomSet(theme);
        EXPECT_EQ(missingNames(), "") << "entering a room of " << theme.name;
        // Leaving the room releases its own sheet only.
        tide::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(theme.sheet);
    }
}

TEST_F(PackTest, TheWalkReportsANameThePackLacks) {
    // The walk is only worth something if a miss shows: ask for a name that is not in the pack.
    loadStartupSet();
    tide::SpriteFrameCache::getInstance()->getSpriteFrameByName("no_such_picture.png");
    tide::TextureCache::getInstance()->addImage("img/no_such_file.png");
    EXPECT_EQ(missingNames(), "frame no_such_picture.png\nfile img/no_such_file.png\n");
}
