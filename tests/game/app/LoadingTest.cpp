/*
 * Checks the loading screen's schedule, which maps a tick number and the current room to the
 * resources loaded on that tick, then drives the screen tick by tick into the play scene, and
 * finally checks what is released after a room. The schedule can be asked through loadsAt without
 * any scene, so the tables test it directly. HallBase::RoomType is shared static state and has to
 * be set before the question is asked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/LoadRes1.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/Scene.h"
#include "tide/services/RecordingAudioBackend.h"

using deepshot::test::runningLayer;
using Kind = LoadRes1::Load::Kind;

namespace {

class LoadingTest : public GameTest {};

std::vector<std::string> names(const std::vector<LoadRes1::Load>& loads) {
    std::vector<std::string> out;
    for (const auto& l : loads) out.push_back(l.name);
    return out;
}

TEST_F(LoadingTest, RoomLoadsByTick) {
    HallBase::RoomType = 0;
    struct Case {
        int tick;
        std::vector<std::string> names;
    };
    // An empty list means that the tick loads nothing, while a list with one empty name means a
    // load that has no file name, such as the animation steps at 70, 72 and 74.
    const std::vector<Case> cases = {
        {1, {"music/boss_come_tishi.mp3"}},
        {15, {}},  // an empty entry of the sound list
        {48, {"music/shootok11.mp3"}},
        {62, {}},
        {66, {}},
        {67, {"scene/waves.plist"}},
        {68, {"scene/scene1.plist"}},
        {69, {"scene/scene2.plist"}},
        {70, {""}},
        {71, {"scene/sceneCommonFish.plist"}},
        {72, {""}},
        {73, {"scenefish/scenefish1.plist"}},
        {74, {""}},
        {75, {"music/danji_music_1.mp3", "music/danji_music_2.mp3", "music/danji_music_3.mp3"}},
        {76, {}},
        {100, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(LoadRes1::loadsAt(c.tick)), c.names) << c.tick;
    // The table compares names only, so the texture and the kinds are checked separately.
    EXPECT_EQ(LoadRes1::loadsAt(67)[0].texture, "scene/waves.quz");
    EXPECT_EQ(LoadRes1::loadsAt(70)[0].kind, Kind::Animations1);
    EXPECT_EQ(LoadRes1::loadsAt(72)[0].kind, Kind::Animations2);
    EXPECT_EQ(LoadRes1::loadsAt(74)[0].kind, Kind::Animations3);
    EXPECT_EQ(LoadRes1::loadsAt(75)[0].kind, Kind::Music);
}

TEST_F(LoadingTest, RoomFishSheetFollowsTheRoom) {
    struct Case {
        int room;
        const char* sheet;
    };
    // The whole room number decides, not its last digit: 1 and 91 share sheet 2, but 11 takes
    // sheet 4; likewise 2 takes sheet 3 while 93 takes 4.
    const Case cases[] = {{11, "scenefish/scenefish4.plist"}, {1, "scenefish/scenefish2.plist"},
                          {91, "scenefish/scenefish2.plist"}, {2, "scenefish/scenefish3.plist"},
                          {93, "scenefish/scenefish4.plist"}, {5, "scenefish/scenefish1.plist"}};
    for (const Case& c : cases) {
        HallBase::RoomType = c.room;
        EXPECT_EQ(LoadRes1::loadsAt(73)[0].name, c.sheet) << c.room;
    }
}

TEST_F(LoadingTest, PlaySceneOpensAfterOneHundredAndOneTicks) {
    director()->runWithScene(LoadRes1::createScene());
    driver.step();
    LoadRes1* loading = runningLayer<LoadRes1>(director());
    ASSERT_NE(loading, nullptr);
    // The extra reference keeps the layer alive when the play scene replaces it.
    tide::RefPtr<LoadRes1> held(loading);
    // The test calls loadRes itself, one tick per call, so it can stop at an exact tick.
    loading->loadRes(0.03f);
    EXPECT_EQ(audio()->preloadedEffects(), std::set<std::string>{"music/boss_come_tishi.mp3"});
    // Ticks 2 to 74 bring in the remaining sounds, sheets and animations; no music may be loaded
    // before tick 75.
    for (int tick = 2; tick <= 74; ++tick) loading->loadRes(0.03f);
    EXPECT_TRUE(audio()->preloadedMusic().empty());
    loading->loadRes(0.03f);
    EXPECT_EQ(audio()->preloadedMusic(),
              (std::set<std::string>{"music/danji_music_1.mp3", "music/danji_music_2.mp3",
                                     "music/danji_music_3.mp3"}));
    EXPECT_EQ(audio()->preloadedEffects().size(), 34u) << "every name of the sound list";
    // Ticks 76 to 100 only count on, up to the last tick before the change of scene.
    for (int tick = 76; tick <= 100; ++tick) loading->loadRes(0.03f);
    EXPECT_EQ(loading->getCounter(), 100);
    // Gives a change of scene the chance to happen, which shows that 100 ticks do not yet trigger
    // one. The step adds no tick of its own, as the next call brings the counter to exactly 101.
    driver.step();
    ASSERT_EQ(runningLayer<LoadRes1>(director()), loading) << "still loading after 100 ticks";
    loading->loadRes(0.03f);
    EXPECT_EQ(loading->getCounter(), 101);
    driver.step();
    EXPECT_NE(runningLayer<GameScene>(director()), nullptr);
}

TEST_F(LoadingTest, ReleaseDropsOnlyTheRoomsOwnResources) {
    deepshot::test::addBlankFrame("fish_21_0.png", 8, 8);
    tide::AnimationCache* cache = tide::AnimationCache::getInstance();
    auto animation = [](const char* frame) {
        return tide::Animation::create(
            {tide::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)}, 0.09f);
    };
    // One blank frame serves all three animations, because only their names matter: the first two
    // belong to the room and the third is a common fish.
    for (const char* name : {"fish_animation_21", "dfish_animation_23", "fish_animation_3"}) {
        cache->addAnimation(animation("fish_21_0.png"), name);
    }
    StaticFunc::removeSouce(1);
    EXPECT_NE(cache->getAnimation("fish_animation_21"), nullptr) << "kind 1 releases nothing";
    StaticFunc::removeSouce(2);
    std::set<std::string> unloaded;
    // Gathered into a set, since only whether a file was unloaded matters, not how often. The
    // room's music files are looked for here too, among the unloaded effects.
    for (const auto& e : audio()->eventsOf(tide::RecordingAudioBackend::Call::UnloadEffect)) {
        unloaded.insert(e.file);
    }
    for (const char* file : {"music/threekill_2.mp3", "music/wfcoin4.mp3", "music/shootok11.mp3",
                             "music/danji_music_1.mp3", "music/danji_music_3.mp3"}) {
        EXPECT_EQ(unloaded.count(file), 1u) << file;
    }
    EXPECT_EQ(cache->getAnimation("fish_animation_21"), nullptr);
    EXPECT_EQ(cache->getAnimation("dfish_animation_23"), nullptr);
    EXPECT_NE(cache->getAnimation("fish_animation_3"), nullptr) << "common fish stay cached";
    // The cache is shared by the whole process, so the animation that survived is removed by hand
    // to keep it from later tests.
    cache->removeAnimation("fish_animation_3");
}

}  // namespace
