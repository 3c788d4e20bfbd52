/*
 * Loads what a single-play room needs in small steps while a bar fills, then replaces itself with
 * the play scene. init draws the screen and schedules delRes, which releases resources and starts
 * the repeating loadRes. Each tick raises the counter, asks loadsAt what belongs to that number
 * and carries it out, so the counter is both the bar's percentage and the position in the plan.
 * Sheets come in the plan before the animations built from them, so renumbering has to keep that
 * order.
 */
#include "app/LoadRes1.h"

#include <cstdio>

#include "app/LoadingScreen.h"
#include "app/ResourceSets.h"
#include "app/SoundLists.h"
#include "data/GameData.h"
#include "data/StaticData.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Scene.h"
#include "tide/services/AudioEngine.h"

using namespace tide;

namespace {

void buildFishAnimations(int kind, int frames) {
    char name[64], dyingName[64], pattern[64];
    std::snprintf(name, sizeof name, "fish_animation_%d", kind);
    std::snprintf(dyingName, sizeof dyingName, "dfish_animation_%d", kind);
    // The doubled percent sign leaves a placeholder for the frame number: kind 3 gives
    // "fish_3_%d.png".
    std::snprintf(pattern, sizeof pattern, "fish_%d_%%d.png", kind);
    // Frames count from 0, so a kind with 12 frames runs from 0 to 11. The second animation plays
    // the same frames nine times as fast.
    buildAnimation(name, pattern, 0, frames - 1, 0.09f);
    buildAnimation(dyingName, pattern, 0, frames - 1, 0.01f);
}

// Returns the frame count stored under the kind's key, such as "fish_3_num", not the key itself.
int frameCountKey(const PlistTable& table, int kind) {
    char key[32];
    std::snprintf(key, sizeof key, "fish_%d_num", kind);
    return table.intFromKey(key);
}

}  // namespace

Scene* LoadRes1::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(LoadRes1::create());
    return scene;
}

LoadRes1* LoadRes1::create() {
    return createAutoreleased<LoadRes1>();
}

bool LoadRes1::init() {
    if (!Layer::init()) return false;
    _bar = buildLoadingScreen(this);
    scheduleOnce([this](float dt) { delRes(dt); }, 0.1f, "delRes");
    return true;
}

void LoadRes1::delRes(float) {
    // Runs before the first loading tick, so nothing loaded for the coming room is released by it.
    StaticFunc::removeSouce(1);
    schedule([this](float dt) { loadRes(dt); }, 0.03f, "loadRes");
}

std::vector<LoadRes1::Load> LoadRes1::loadsAt(int c) {
    using K = Load::Kind;
    // Counters 1 to 62 map to entries 0 to 61, so the sound list must hold at least 62 entries. An
    // empty entry uses up its tick and loads nothing.
    if (c >= 1 && c <= 62) {
        const char* sound = gameSoundList()[c - 1];
        if (!*sound) return {};
        return {{K::Effect, StaticFunc::effectPath(sound), ""}};
    }
    switch (c) {
        case 67:
            return {{K::Sheet, "scene/waves.plist", "scene/waves.quz"}};
        case 68:
            return {{K::Sheet, "scene/scene1.plist", "scene/scene1.pvr.ccz"}};
        case 69:
            return {{K::Sheet, "scene/scene2.plist", "scene/scene2.quz"}};
        case 70:
            return {{K::Animations1, "", ""}};
        case 71:
            return {{K::Sheet, "scene/sceneCommonFish.plist", "scene/sceneCommonFish.png"}};
        case 72:
            return {{K::Animations2, "", ""}};
        case 73: {
            // The sheet depends on the room, so RoomType has to be set before this screen reaches
            // 73.
            const SheetFiles sheet = loadingFishSheet(HallBase::RoomType);
            return {{K::Sheet, sheet.plist, sheet.texture}};
        }
        case 74:
            return {{K::Animations3, "", ""}};
        case 75:
            return {{K::Music, "music/danji_music_1.mp3", ""},
                    {K::Music, "music/danji_music_2.mp3", ""},
                    {K::Music, "music/danji_music_3.mp3", ""}};
        // Numbers without a load, 63 to 66 and 76 to 100, only move the bar on.
        default:
            return {};
    }
}

void LoadRes1::loadRes(float) {
    // The tick after the one that reached 100 leaves, so a full bar gets its own tick. A hundred
    // ticks of 0.03 s take about 3 s when the loads are quick.
    if (_counter == 100) {
        // At 101 any further call returns early, so the scene is replaced only once.
        _counter = 101;
        log("enter game");
        removeAllChildren();
        // The bar was among the children just removed, so the pointer must not be used again.
        _bar = nullptr;
        unscheduleAllCallbacks();
        stopAllActions();
        Director::getInstance()->replaceScene(GameScene::createScene());
        return;
    }
    if (_counter > 100) return;
    _counter += 1;
    if (_bar) _bar->setPercentage(static_cast<float>(_counter));
    for (const Load& load : loadsAt(_counter)) {
        switch (load.kind) {
            case Load::Kind::Effect:
                AudioEngine::preloadEffect(load.name);
                break;
            case Load::Kind::Sheet:
                loadSheet({load.name, load.texture});
                break;
            case Load::Kind::Animations1:
                loadAnimate1();
                break;
            case Load::Kind::Animations2:
                loadAnimate2();
                break;
            case Load::Kind::Animations3:
                loadAnimate3();
                break;
            case Load::Kind::Music:
                AudioEngine::preloadBackgroundMusic(load.name);
                break;
        }
    }
}

void LoadRes1::loadAnimate1() {
    loadWaveAnimations();
    loadCoinAnimations();
}

void LoadRes1::loadWaveAnimations() {
    buildAnimation("hailang", "bolang_%d.png", 1, 4, 0.08f);
    buildAnimation("shuibo", "wave_frame_%d.png", 1, 32, 0.07f);
}

void LoadRes1::loadCoinAnimations() {
    buildAnimation("coinwf", "coin_%d.png", 1, 6, 0.05f);
    // Two names for the same coin frames, so users of either name find an animation.
    buildAnimation("yb_", "coin_%d.png", 1, 6, 0.05f);
    buildAnimation("panziguang", "panziguang%d.png", 1, 10, 0.07f);
}

void LoadRes1::loadAnimate2() {
    // The first kind stands for the whole set: if it is cached, kinds 0 to 20 are taken as built.
    if (AnimationCache::getInstance()->getAnimation("fish_animation_0")) return;
    for (int kind = 0; kind <= 20; ++kind) {
        buildFishAnimations(kind, frameCountKey(*GameData::sharedGameData(), kind));
    }
}

void LoadRes1::loadAnimate3() {
    // Kinds 21 to 23 have their own test because they are built in a later step, and their frame
    // counts come from StaticData instead of GameData.
    if (AnimationCache::getInstance()->getAnimation("fish_animation_21")) return;
    for (int kind = 21; kind <= 23; ++kind) {
        buildFishAnimations(kind, frameCountKey(*StaticData::sharedStaticData(), kind));
    }
}
