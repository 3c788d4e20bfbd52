/*
 * Steps a scheduler by hand with chosen frame lengths and checks on which frames timers and
 * per-frame updates fire, and with what elapsed time. A recorder numbers the frames and supplies
 * the callback, so a timer's behaviour becomes a list such as 2, 4, 6. Further tests change the
 * schedule from inside callbacks, where additions wait for the next frame and removals count at
 * once. The last ones run timers through nodes, whose running state decides whether time passes
 * for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/core/Scheduler.h"
#include "tide/scene/Node.h"
#include "tide/scene/Scene.h"

using namespace tide;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs `frames` frames and returns the frame numbers (1-based) at which `fired` grew.
struct FrameRecorder {
    // Grows together with `deltas`, so the same index in both describes one firing.
    std::vector<int> frames;
    std::vector<float> deltas;
    // Carries on over several calls of run, so frame numbers count from the recorder's creation
    // and not from the latest run.
    int current = 0;
    SchedulerCallback callback() {
        // The callback holds the recorder's address, so the recorder must stay in place for as
        // long as the timer can fire.
        return [this](float dt) {
            frames.push_back(current);
            deltas.push_back(dt);
        };
    }
    void run(Scheduler& s, int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) {
            // Counted before the update, so a timer firing in the very first frame records 1.
            ++current;
            s.update(dt);
        }
    }
};

int target;  // any address serves as a target

TEST(SchedulerTest, ShortIntervalFiresExactlyOncePerFrame) {
    Scheduler s;
    FrameRecorder rec;
    s.schedule(rec.callback(), &target, 0.01f, "t");
    rec.run(s, 120);
    // The frames add up to 2 seconds, which holds 200 intervals of 0.01. A timer that caught up
    // would fire 200 times; this one is limited to once a frame.
    ASSERT_EQ(rec.frames.size(), 120u);
    // No catch-up: every firing reports the one frame since the last.
    for (float dt : rec.deltas) EXPECT_FLOAT_EQ(dt, kFrame);
}

TEST(SchedulerTest, OneSecondTimerFiresEvery60Or61FramesWithTimeSinceLastFiring) {
    Scheduler s;
    FrameRecorder rec;
    s.schedule(rec.callback(), &target, 1.0f, "t");
    rec.run(s, 610);
    ASSERT_GE(rec.frames.size(), 9u);
    // Sixty additions of 1/60 in floating point may end just below or just above one second, so
    // the firing may slip to the next frame.
    EXPECT_TRUE(rec.frames[0] == 60 || rec.frames[0] == 61) << rec.frames[0];
    for (size_t i = 1; i < rec.frames.size(); ++i) {
        const int gap = rec.frames[i] - rec.frames[i - 1];
        EXPECT_TRUE(gap == 60 || gap == 61) << "gap " << gap;
        // The callback receives the time gathered since its last firing, not the nominal interval:
        // a gap of 61 frames reports about 1.0167 seconds.
        EXPECT_NEAR(rec.deltas[i], gap * kFrame, 1e-4);
    }
}

TEST(SchedulerTest, LongFrameFiresOnceAndRestartsTheCount) {
    Scheduler s;
    FrameRecorder rec;
    s.schedule(rec.callback(), &target, 0.1f, "t");
    rec.run(s, 1, 0.35f);  // three and a half intervals in one frame
    ASSERT_EQ(rec.frames.size(), 1u);
    EXPECT_FLOAT_EQ(rec.deltas[0], 0.35f);
    rec.run(s, 1, 0.05f);  // the count restarted at zero: 0.05 is not yet due
    EXPECT_EQ(rec.frames.size(), 1u);
    rec.run(s, 1, 0.05f);
    // The two short frames add up to 0.1, one full interval since the restart.
    EXPECT_EQ(rec.frames.size(), 2u);
}

TEST(SchedulerTest, RepeatDelayAndOnce) {
    struct Case {
        const char* name;
        float interval;
        // Counts the firings after the first one, so 2 gives three in all and 0 gives a single
        // one.
        unsigned repeat;
        float delay;
        std::vector<int> expectedFrames;  // at 10 frames per second
    };
    // The delay stands in for the first interval: with delay 0.1 and interval 0.3 the timer fires
    // on frame 1, then every third frame, on 4, 7 and 10.
    const std::vector<Case> cases = {
        {"repeat 2 fires three times", 0.2f, 2, 0.0f, {2, 4, 6}},
        {"delay then interval", 0.3f, Scheduler::REPEAT_FOREVER, 0.1f, {1, 4, 7, 10}},
        {"once after a delay", 0.0f, 0, 0.5f, {5}},
        {"once without delay fires on the next frame", 0.0f, 0, 0.0f, {1}},
    };
    for (const Case& c : cases) {
        Scheduler s;
        FrameRecorder rec;
        s.schedule(rec.callback(), &target, c.interval, c.repeat, c.delay, "t");
        // The small surplus keeps the rounded sums from falling just short of a due time, which
        // would move a firing one frame later.
        rec.run(s, 10, 0.1f + 1e-6f);
        EXPECT_EQ(rec.frames, c.expectedFrames) << c.name;
        // Endless timers are left out of this check because they stay scheduled.
        EXPECT_FALSE(c.repeat != Scheduler::REPEAT_FOREVER && s.isScheduled("t", &target))
            << c.name << ": a finished timer is no longer scheduled";
    }
}

TEST(SchedulerTest, CallbacksMayScheduleAndUnscheduleAnythingIncludingThemselves) {
    Scheduler s;
    std::vector<std::string> log;
    // Serves as a second target by its address alone; its value is not read.
    int other;
    s.schedule(
        [&](float) {
            log.push_back("self");
            s.unschedule("self", &target);
            // Added during the frame: starts counting with the next one.
            s.schedule([&](float) { log.push_back("added"); }, &other, 0.0f, "added");
        },
        &target, 0.0f, "self");
    s.schedule([&](float) { log.push_back("victim"); }, &other, 0.0f, "victim");
    s.schedule(
        [&](float) {
            log.push_back("killer");
            // "victim" was scheduled earlier and has already run in the first frame, so the
            // removal shows from the second frame on.
            s.unschedule("victim", &other);
        },
        &target, 0.0f, "killer");
    s.update(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "victim", "killer"}));
    log.clear();
    s.update(kFrame);
    // "self" and "victim" are gone. "added" skipped the frame in which it was scheduled and now
    // runs last, by order of arrival.
    EXPECT_EQ(log, (std::vector<std::string>{"killer", "added"}));
}

TEST(SchedulerTest, RescheduleItselfAndUnscheduleAllFromInsideACallback) {
    Scheduler s;
    int count = 0;
    std::string captured(100, 'x');  // a capture with heap storage, so reuse after free shows
    std::function<void(float)> tick = [&, captured](float) {
        ++count;
        EXPECT_EQ(captured.size(), 100u);
        // The replacement starts with the next frame, so a tick cannot run twice in one update and
        // two updates give a count of 2.
        s.schedule(tick, &target, 0.0f, "tick");  // replaces the running timer
    };
    s.schedule(tick, &target, 0.0f, "tick");
    s.update(kFrame);
    s.update(kFrame);
    EXPECT_EQ(count, 2);

    s.schedule([&](float) { s.unscheduleAll(); }, &target, 0.0f, "wipe");
    s.update(kFrame);
    EXPECT_EQ(s.getTimerCount(), 0u);
}

TEST(SchedulerTest, PausedTargetStandsStillAndTimeScaleStretches) {
    Scheduler s;
    FrameRecorder rec;
    s.schedule(rec.callback(), &target, 0.5f, "t");
    s.pauseTarget(&target);
    // Ten seconds pass here, twenty times the interval, yet the paused timer gathers none of them.
    rec.run(s, 100, 0.1f);
    EXPECT_TRUE(rec.frames.empty());
    s.resumeTarget(&target);
    s.setTimeScale(0.5f);
    rec.run(s, 10, 0.1f + 1e-6f);
    // At half speed a frame of 0.1 counts as 0.05, so 0.5 is reached after ten frames, number 110.
    // Time saved up during the pause would have fired it on 101.
    EXPECT_EQ(rec.frames, (std::vector<int>{110}));
}

TEST(SchedulerTest, UpdatesRunByPriorityThenArrivalBeforeTimers) {
    Scheduler s;
    std::vector<std::string> order;
    int a, b, c, d;
    // Scheduled before the updates, yet it runs after them.
    s.schedule([&](float) { order.push_back("timer"); }, &a, 0.0f, "t");
    s.scheduleUpdate(&a, 1, [&](float) { order.push_back("a+1"); });
    s.scheduleUpdate(&b, -5, [&](float) {
        order.push_back("b-5");
        // This update runs every frame; the check keeps it from scheduling `d` again on the second
        // one.
        if (!s.isUpdateScheduled(&d))
            s.scheduleUpdate(&d, -10, [&](float) { order.push_back("d-10"); });
    });
    s.scheduleUpdate(&c, 1, [&](float) { order.push_back("c+1"); });
    s.update(kFrame);
    // `d` has the lowest priority number but was added while the frame was running, so it is
    // missing here and leads the next frame.
    EXPECT_EQ(order, (std::vector<std::string>{"b-5", "a+1", "c+1", "timer"}));
    order.clear();
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"d-10", "b-5", "a+1", "c+1", "timer"}));
    // Takes away both the update and the timer of `a`, so "a+1" and "timer" disappear together.
    s.unscheduleAllForTarget(&a);
    order.clear();
    s.update(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"d-10", "b-5", "c+1"}));
}

class NodeSchedulingTest : public HeadlessTest {};

TEST_F(NodeSchedulingTest, NodeTimersRunOnlyWhileTheNodeRunsAndStopAtCleanup) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    // Keeps the node alive after it has been removed from the scene, where it is still asked about
    // its timer.
    RefPtr<Node> node(Node::create());
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.0f, "tick");
    driver.step(3);
    EXPECT_EQ(ticks, 0) << "a node outside the running scene is paused";

    scene->addChild(node.get());
    driver.step(3);
    EXPECT_EQ(ticks, 3);

    node->pause();
    driver.step(2);
    node->resume();
    driver.step(1);
    // The two paused frames add nothing and are not made up for: 3 ticks plus 1.
    EXPECT_EQ(ticks, 4);

    node->removeFromParent();
    // Leaving the scene with clean-up drops the timer itself instead of merely pausing it.
    EXPECT_FALSE(node->isScheduled("tick"));
    driver.step(2);
    EXPECT_EQ(ticks, 4);
}

TEST_F(NodeSchedulingTest, ScheduleOnceAndUpdateThroughTheNode) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    auto* counter = createAutoreleased<Counter>();
    scene->addChild(counter);
    counter->scheduleUpdate();
    int once = 0;
    counter->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    driver.step(20);
    // The remaining steps leave room for more firings, so a count of 1 shows that the timer ended
    // after the first.
    EXPECT_EQ(once, 1);
    EXPECT_EQ(counter->updates, 20) << "the scene enters before the first frame's scheduler";
    counter->unscheduleUpdate();
    driver.step(2);
    EXPECT_EQ(counter->updates, 20);
}

}  // namespace
