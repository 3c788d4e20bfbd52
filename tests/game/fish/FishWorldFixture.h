#pragma once

// Shared set-up of the fish layer and fish entity tests: a headless engine, empty fish tables
// filled from small track and script texts, reproducible draws and the layer's switches at
// their start values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishArchive.h"
#include "fish/FishLayer.h"
#include "fish/FishLineup.h"
#include "fish/FishRandSwatch.h"
#include "fish/FishScript.h"
#include "fish/FishTrack.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"
#include "tide/base/Log.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/Scene.h"

struct TrackSpec {
    std::vector<int> kinds;
    std::vector<tide::Vec2> points;
};

// n points from (x, y), dx apart.
inline std::vector<tide::Vec2> straight(int n, float x, float y, float dx = 10.0f) {
    std::vector<tide::Vec2> points;
    for (int i = 0; i < n; ++i) points.emplace_back(x + dx * static_cast<float>(i), y);
    return points;
}

// A track file of the given blocks (IDs by position: 4000, 4001 ... for big and task files).
inline std::string trackFile(const std::vector<TrackSpec>& tracks) {
    std::string text;
    for (const TrackSpec& track : tracks) {
        for (int kind : track.kinds) text += std::to_string(kind) + ",";
        text += "\r\n";
        for (const tide::Vec2& p : track.points)
            text += "(" + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y)) + ",0,0,\r\n";
    }
    return text + "?\r\n";
}

class FishWorldTest : public GameTest {
  protected:
    FishWorldTest() {
        clearTables();
        FishArchive::SetExitHandler([](int) {});
        FishLineup::SetIndexStore([this] { return lineupIndex; },
                                  [this](int v) { lineupIndex = v; });
        tide::setLogSink([](const std::string&) {});
        Random::seed(4242);
        FishLayer::ResetMoveAccumulator();
        FishLayer::bDingping = FishLayer::bMoveFast = FishLayer::bYuZheng = false;
        FishLayer::Fishnodown = true;
        GameScene::cSelfPos = 0;
        GameScene::musicLock = false;
        StaticFunc::isBossing = StaticFunc::isDoubleTime = StaticFunc::suodingClear = false;
    }
    ~FishWorldTest() override {
        for (const std::string& name : animations)
            tide::AnimationCache::getInstance()->removeAnimation(name);
        clearTables();
        FishArchive::SetExitHandler(nullptr);
        FishLineup::SetIndexStore(nullptr, nullptr);
        tide::setLogSink(nullptr);
    }

    static void clearTables() {
        FishTrack::ClearAll();
        FishScript::ClearAll();
        FishLineup::ClearAll();
        FishRandSwatch::ClearAll();
    }

    static void bigTracks(const std::vector<TrackSpec>& tracks) {
        ASSERT_TRUE(FishTrack::ParseTrackText("big", trackFile(tracks)));
    }
    static void taskTracks(const std::vector<TrackSpec>& tracks) {
        ASSERT_TRUE(FishTrack::ParseTrackText("task", trackFile(tracks)));
    }

    // A fish layer under a running scene, so that its timers run with the frames.
    FishLayer* runningLayer() {
        tide::Scene* scene = tide::Scene::create();
        FishLayer* layer = FishLayer::create();
        scene->addChild(layer);
        director()->runWithScene(scene);
        return layer;
    }

    // A swim animation of blank frames for `kind`, so its fish has a size to touch.
    void giveKindAFrame(int kind, float width, float height) {
        const std::string frameName = "test_fish_" + std::to_string(kind) + ".png";
        deepshot::test::addBlankFrame(frameName, width, height);
        tide::SpriteFrame* frame =
            tide::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        animations.push_back("fish_animation_" + std::to_string(kind));
        tide::AnimationCache::getInstance()->addAnimation(tide::Animation::create({frame}, 0.1f, 1),
                                                          animations.back());
    }

    static int countKind(const FishLayer* layer, int kind) {
        int n = 0;
        for (Fish* fish : layer->fishList)
            if (fish->getType() == kind) ++n;
        return n;
    }

    int lineupIndex = 0;
    std::vector<std::string> animations;  // registered by the test, removed after it
};
