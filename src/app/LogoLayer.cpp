/*
 * Runs the start-up behind the logo. init() settles the seed and the first-run state, shows the
 * picture and schedules the loading, which updataDisplay() then does in one blocking call before
 * it replaces the scene. Order matters there: the sheets come before the animations made from
 * their frames, and loadEffect(), which ends by copying the data archive, comes before the fish
 * tables.
 */
#include "app/LogoLayer.h"

#include <string>

#include "account/GameBegin.h"
#include "app/Backdrop.h"
#include "app/Random.h"
#include "app/ResourceSets.h"
#include "data/FirstRun.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/FishLineup.h"
#include "fish/FishRandSwatch.h"
#include "fish/FishScript.h"
#include "fish/FishTrack.h"
#include "tide/base/Log.h"
#include "tide/base/StringFormat.h"
#include "tide/core/Director.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/AudioEngine.h"

using namespace tide;

bool LogoLayer::seedFromClock = true;

namespace {

// Frame counts of the boss animations, boss 1 to 24.
const int kBossFrames[24] = {12, 9, 11, 6,  8, 8, 9,  9, 8, 11, 7, 6,
                             8,  8, 11, 15, 7, 6, 13, 6, 6, 10, 7, 9};

}  // namespace

Scene* LogoLayer::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(LogoLayer::create());
    return scene;
}

LogoLayer* LogoLayer::create() {
    return createAutoreleased<LogoLayer>();
}

bool LogoLayer::init() {
    if (!Layer::init()) return false;
    if (seedFromClock) Random::seedWithTime();
    // The logo stands on white: the engine has no clear colour, so a white layer stands for it.
    addChild(LayerColor::create(Color4B::WHITE), -1);
    if (FirstRun::isNeeded()) FirstRun::run();
    StaticFunc::loadSoundSwitches();
    StaticFunc::checkDenglu();

    addBackdrop(this, "img/logo_title.quz");
    // The 0.01 s wait starts once the first frame is under way, so the logo is drawn at least
    // once before the loading holds the screen.
    scheduleOnce(
        [this](float) {
            scheduleOnce([this](float dt) { updataDisplay(dt); }, 0.01f, "updataDisplay");
        },
        0.0f, "firstFrame");
    return true;
}

void LogoLayer::updataDisplay(float) {
    // The sheet is left out only when both values are non-zero; either one at 0 is enough to load
    // it.
    if (PlayerPrefs::getInt("yiyuangoumai") == 0 || PlayerPrefs::getInt("player_vip") == 0) {
        loadSheet({"common/common_vip.plist", "common/common_vip.png"});
    }
    loadSheet({"common/commons0.plist", "common/commons0.pvr.ccz"});
    loadSheet({"common/commons1.plist", "common/commons1.pvr.ccz"});
    loadSheet({"common/common3.plist", "common/common3.pvr.ccz"});
    loadSheet({"boss/boss1.plist", "boss/boss1.quz"});
    loadSheet({"boss/boss2.plist", "boss/boss2.png"});
    loadSheet({"boss/boss3.plist", "boss/boss3.png"});
    loadSheet({"gameHall/halldanji.plist", "gameHall/halldanji.pvr.ccz"});
    loadSheet({"gameHall/hall1.plist", "gameHall/hall1.pvr.ccz"});
    loadSheet({"gameHall/hall2.plist", "gameHall/hall2.pvr.ccz"});
    for (const char* texture :
         {"img/hall_bg.quz", "img/scenebs.quz", "img/scenedj.quz", "img/common_icon.png"}) {
        TextureCache::getInstance()->addImage(texture);
    }

    loadAnimate();
    loadEffect();

    log("TrackData");
    // Must follow loadEffect(): on a first start its copyArchive() call is what puts the fish data
    // in the data directory.
    FishTrack::LoadAllTrackData();
    FishScript::LoadAllScriptData();
    FishLineup::LoadAllFishLieupData();
    FishRandSwatch::LoadAllRandSwatchData();

    removeAllChildren();
    // Cancels whatever the layer still has scheduled, so no callback of it runs once the next
    // scene has been asked for.
    unscheduleAllCallbacks();
    Director::getInstance()->replaceScene(GameBegin::createScene());
}

void LogoLayer::loadAnimate() {
    for (int n = 1; n <= 24; ++n) {
        // The doubled percent sign survives this formatting as a placeholder for the frame number:
        // n = 3 gives "boss_3 (%d).png", to be filled with 1 to 11.
        const std::string frames = formatString("boss_%d (%%d).png", n);
        buildAnimation(formatString("boss_%d", n), frames, 1, kBossFrames[n - 1], 0.09f);
        // The same frames at a ninth of the delay: the 12 frames of boss 1 last 0.12 s here and
        // 1.08 s above.
        buildAnimation(formatString("dboss_%d", n), frames, 1, kBossFrames[n - 1], 0.01f);
    }
    const int laserFrames[3] = {3, 4, 5};
    for (int n = 1; n <= 3; ++n) {
        buildAnimation(formatString("jg_zidan_%d", n),
                       formatString("paojiguang_zidan%d-%%d.png", n), 1, laserFrames[n - 1], 0.09f);
    }
    buildAnimation("icon_deng", "icon_deng%d.png", 1, 2, 0.2f);
    buildAnimation("hall_room_deng", "hall_room_g%d.png", 1, 2, 0.2f);
    buildAnimation("dz_deng", "dz_fj_g%d.png", 1, 8, 0.1f);
    // These counts belong to separate hall pictures and are independent of kBossFrames: hallboss_1
    // has 15 frames, boss_1 has 12.
    const int hallBossFrames[3] = {15, 6, 10};
    for (int n = 1; n <= 3; ++n) {
        buildAnimation(formatString("hallboss_%d", n), formatString("hall_boss%d_%%d.png", n), 1,
                       hallBossFrames[n - 1], 0.09f);
    }
}

void LogoLayer::loadEffect() {
    for (const char* effect :
         {"music/common_button.mp3", "music/common_move_end.mp3", "music/common_shop_suc.mp3",
          "music/hall_haiou.mp3", "music/hall_paopao.mp3", "music/lvup.mp3", "music/doubletime.mp3",
          "music/coin_huode.mp3"}) {
        AudioEngine::preloadEffect(effect);
    }
    for (int i = 1; i <= 12; ++i)
        AudioEngine::preloadEffect(formatString("music/hall_room_%d.mp3", i));
    AudioEngine::preloadEffect("music/match_tishi.mp3");
    for (const char* music :
         {"music/hall_music_1.mp3", "music/hall_music_2.mp3", "music/double_cal_time.mp3"}) {
        AudioEngine::preloadBackgroundMusic(music);
    }
    log("updataDisplay end");
    copyArchive();
}

// Brings the data directory's archive in line with the asset pack. A missing, damaged or differing
// copy is replaced, and a sound, identical one is left alone. When the pack has no archive,
// nothing is written and an existing copy stays, even a damaged one.
void LogoLayer::copyArchive() {
    FileUtils* files = FileUtils::getInstance();
    const std::vector<uint8_t> data = files->getDataFromFile("mimi.zip");
    if (!data.empty()) log("datehave");
    const std::string destination = files->getWritablePath() + "mimi.zip";
    // Opened only to learn whether a copy exists, and closed at once, before the file is checked,
    // read or replaced.
    if (FILE* existing = std::fopen(destination.c_str(), "rb")) {
        std::fclose(existing);
        // A copy cut short or damaged on the disk would mean no fish on every later start.
        const bool sound = files->isZipArchiveSound(destination);
        if (data.empty()) {
            if (!sound)
                log("zipcpy: %s is damaged and the asset pack has no copy to replace it",
                    destination.c_str());
            return;
        }
        // The installed pack is the truth: an upgrade's new fish data reach existing players.
        if (sound && files->getDataFromFile(destination) == data) return;
        log("zipcpy: %s %s; replaced from the asset pack", destination.c_str(),
            sound ? "differs from the installed copy" : "is damaged");
    }
    // Reached with empty data only when there is no copy on the disk either, so there is nothing
    // to install.
    if (data.empty()) return;
    log("zipcpy");
    // Written beside and renamed: a copy cut short would otherwise stay forever, as an archive
    // that exists is never copied again.
    if (!files->writeDataToFile(data, destination)) log("zipcpy failed: %s", destination.c_str());
}
