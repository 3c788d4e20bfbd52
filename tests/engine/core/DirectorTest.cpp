/*
 * Steps the director frame by frame and checks the order of work within a frame, when a scene
 * change takes hold, how window sizes map to design units, and what pausing, stopping, time
 * scaling, ending and resetting do. A requested scene only becomes the running one at the start of
 * the next step, before that step's timers. Scenes that journal write into a vector local to the
 * test, so those tests reset the director at the end, while the vector still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/backend/Renderer.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/Scheduler.h"
#include "tide/scene/Scene.h"

using namespace tide;

namespace {

class DirectorTest : public HeadlessTest {};

// Logs its life cycle, timers and drawing into a shared journal.
struct JournalScene : Scene {
    // Borrowed, not owned: the vector must outlive every callback of the scene, including the exit
    // and cleanup that a reset causes.
    std::vector<std::string>* journal = nullptr;
    bool init(std::vector<std::string>* j, const std::string& name) {
        if (!Scene::init()) return false;
        journal = j;
        setName(name);
        return true;
    }
    void onEnter() override {
        // The base class goes first here and in the overrides below, so an entry means that the
        // step is done, not just begun.
        Scene::onEnter();
        journal->push_back(getName() + ":enter");
    }
    void onExit() override {
        Scene::onExit();
        journal->push_back(getName() + ":exit");
    }
    void cleanup() override {
        Scene::cleanup();
        journal->push_back(getName() + ":cleanup");
    }
    void draw(Renderer&, const AffineTransform&) override {
        journal->push_back(getName() + ":draw");
    }
};

// Discards everything; it only gives the frame a target, so that the scene's own draw() gets
// called.
class NullRenderer : public Renderer {
  public:
    void drawTriangles(const Texture2D*, const Vertex*, size_t, const uint16_t*, size_t,
                       BlendMode) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

TEST_F(DirectorTest, FrameRunsSchedulerActionsQueueDrawInThatOrder) {
    std::vector<std::string> journal;
    auto* scene = createAutoreleased<JournalScene>(&journal, "s");
    NullRenderer renderer;
    driver.setRenderer(&renderer);
    director()->runWithScene(scene);
    // A delay of 0 means the next frame, not at once, which is why the entry follows "s:enter".
    scene->scheduleOnce([&](float) { journal.push_back("timer"); }, 0, "t");
    scene->runAction(CallFunc::create([&] {
        journal.push_back("action");
        // Posted while actions run and still carried out in the same frame, because the queue is
        // emptied after the actions.
        MainThreadQueue::getInstance().post([&] { journal.push_back("queued"); });
    }));
    driver.step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"s:enter", "timer", "action", "queued", "s:draw"}));
    director()->reset();
}

TEST_F(DirectorTest, ReplacementTakesEffectBetweenFrames) {
    std::vector<std::string> journal;
    auto* first = createAutoreleased<JournalScene>(&journal, "a");
    director()->runWithScene(first);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), first);

    // Keeps the old scene alive after the director lets go of it, since the last check still asks
    // it about its timer.
    RefPtr<Scene> keepFirst(first);
    auto* second = createAutoreleased<JournalScene>(&journal, "b");
    first->schedule(
        [&](float) {
            journal.push_back("a:tick");
            director()->replaceScene(second);
        },
        0.0f, "tick");
    // Scheduled on a scene that is not running yet, so it stays silent during the first step and
    // ticks only once b has entered.
    second->schedule([&](float) { journal.push_back("b:tick"); }, 0.0f, "tick");
    // Drops "a:enter", so that the list holds just the two steps that follow.
    journal.clear();
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), first) << "still the old scene during that frame";
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), second);
    // The second step takes a out and cleans it up before b enters, then runs b's timer in that
    // same step. The old scene gets no further tick.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a:tick", "a:exit", "a:cleanup", "b:enter", "b:tick"}));
    EXPECT_FALSE(first->isScheduled("tick")) << "the old scene was cleaned up";
    director()->reset();
}

TEST_F(DirectorTest, FixedWidthVisibleHeightFollowsTheWindowShape) {
    struct Case {
        float w, h;
        Size visible;
        float scale;
    };
    // The scale is the window width over 1024 and the visible height is the window height over
    // that scale: 1920 / 1024 = 1.875 and 1080 / 1.875 = 576. No scene is running, so each size
    // takes hold at once.
    for (const Case& c : std::vector<Case>{{1024, 576, {1024, 576}, 1.0f},
                                           {2048, 1536, {1024, 768}, 2.0f},
                                           {800, 600, {1024, 768}, 800.0f / 1024},
                                           {1920, 1080, {1024, 576}, 1.875f}}) {
        driver.setFrameSize(Size(c.w, c.h));
        EXPECT_EQ(director()->getVisibleSize(), c.visible) << c.w << "x" << c.h;
        EXPECT_EQ(director()->getWinSize(), c.visible);
        EXPECT_EQ(director()->getVisibleOrigin(), Vec2(0, 0));
        EXPECT_FLOAT_EQ(director()->getFrameScale(), c.scale);
    }
    // Window pixels are y down; design points are y up.
    driver.setFrameSize(Size(2048, 1152));
    // The scale is 2 here, so the window's top left is the design height, 1152 / 2 = 576, and its
    // bottom right has y 0.
    EXPECT_EQ(director()->frameToDesign(Vec2(0, 0)), Vec2(0, 576));
    EXPECT_EQ(director()->frameToDesign(Vec2(2048, 1152)), Vec2(1024, 0));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1024, 576));
    // A width of 0 would make the scale 0, so the size is turned down whole and the previous one
    // stays.
    driver.setFrameSize(Size(0, 100));  // refused
    EXPECT_EQ(director()->getFrameSize(), Size(2048, 1152));
}

TEST_F(DirectorTest, PausedStoppedAndEnding) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0.0f, "t");
    driver.step();
    director()->pause();
    driver.step(3);
    EXPECT_EQ(ticks, 1) << "paused: no timers";
    director()->resume();
    director()->stopAnimation();
    driver.step(3);
    EXPECT_EQ(ticks, 1) << "stopped: nothing runs";
    // Paused frames still count while stopped ones do not: 1 + 3 = 4.
    EXPECT_EQ(director()->getTotalFrames(), 4u);
    director()->startAnimation();
    driver.step(1, 0.25f);
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.25f);

    director()->end();
    EXPECT_TRUE(director()->isEnding());
    // end() itself only raises the flag. This step drops the scene and runs no timer, so ticks
    // stays at 2.
    driver.step();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(ticks, 2);
}

TEST_F(DirectorTest, TimeScaleSlowsTimersAndActionsAlike) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    director()->getScheduler()->setTimeScale(0.5f);
    int fired = 0;
    scene->scheduleOnce([&](float) { ++fired; }, 0.5f, "t");
    scene->runAction(MoveBy::create(1, Vec2(100, 0)));
    // 30 steps of 1/60 are half a second, which the scale turns into 0.25: a quarter of the move
    // is done and the 0.5 timer is not due.
    driver.step(30, 1.0f / 60);
    EXPECT_NEAR(scene->getPositionX(), 25, 1e-3);
    EXPECT_EQ(fired, 0);
    // 61 steps make about 0.508 scaled seconds. The one step beyond 60 keeps rounding from
    // deciding whether the timer has fired.
    driver.step(31, 1.0f / 60);
    EXPECT_EQ(fired, 1);
}

TEST_F(DirectorTest, ResetPurgesEverything) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    driver.step();
    director()->getEventDispatcher()->addCustomEventListener("x", [](EventCustom*) {});
    // Only its address is used, as the owner of a timer that belongs to no scene, so cleaning up
    // the scene alone would not remove it.
    int other;
    director()->getScheduler()->schedule([](float) {}, &other, 1.0f, "t");
    director()->getScheduler()->setTimeScale(3);
    // Never lifted, so that the reset has a touch in progress to drop.
    driver.touchBegan(Vec2(1, 1));
    director()->reset();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(director()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_EQ(director()->getEventDispatcher()->getActiveTouchCount(), 0u);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
}

}  // namespace

TEST_F(DirectorTest, AResizedWindowShowsTheRunningScenesLayoutUntilTheNextScene) {
    driver.setFrameSize(Size(1024, 576));
    director()->runWithScene(Scene::create());
    // The scene has to be running before the resize; without this step there would be no layout to
    // keep.
    driver.step();
    driver.setFrameSize(Size(800, 600));
    EXPECT_EQ(director()->getLayoutSize(), Size(1024, 576)) << "the running one keeps its layout";
    EXPECT_EQ(director()->getVisibleSize(), Size(1024, 576))
        << "what comes during the scene (a pop-up, a fish, a bullet's walls) fits its layout";
    // What the new window asks for, 600 * 1024 / 800 = 768, is known at once but not yet applied.
    EXPECT_EQ(director()->getWindowShapeSize(), Size(1024, 768));
    // The window's centre is the layout's centre: the layout is stretched over the window.
    EXPECT_EQ(director()->frameToDesign(Vec2(400, 300)), Vec2(512, 288));
    Scene* next = Scene::create();
    EXPECT_EQ(next->getContentSize(), Size(1024, 768)) << "the next scene lays out for 4:3";
    // Creating the next scene already switches the visible size, while the layout size follows
    // only when that scene starts to run in the step below.
    EXPECT_EQ(director()->getVisibleSize(), Size(1024, 768));
    director()->replaceScene(next);
    driver.step();
    EXPECT_EQ(director()->getLayoutSize(), Size(1024, 768));
    // The same window point now lies at half of 768, which is 384, where the old layout gave 288.
    EXPECT_EQ(director()->frameToDesign(Vec2(400, 300)), Vec2(512, 384));
}
