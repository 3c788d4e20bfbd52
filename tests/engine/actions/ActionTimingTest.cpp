/*
 * Plays actions on a node in a headless scene, advances time by chosen frame lengths and compares
 * the node with values that follow from the elapsed time. The fixture starts the scene and adds
 * the node; after that, time moves only through driver.step. Most behaviours are rows of one
 * table, and a single loop resets the node, runs the row's action, reads one property at given
 * frames and notes when the action is gone. The other tests cover what one number per frame cannot
 * show: the order of callbacks, the frames an animation displays, pausing and tags, and actions
 * that stop or start others while running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/actions/ActionEase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/ActionManager.h"
#include "tide/actions/Animate.h"
#include "tide/core/Director.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Scene.h"

using namespace tide;

namespace {

// A node with the hooks the sprite and progress-timer types provide.
struct HookNode : Node {
    float percentage = 0;
    RefPtr<SpriteFrame> frame;
    // Each frame set, in order and with repeats. These pointers hold no reference; they serve for
    // comparison only.
    std::vector<SpriteFrame*> shown;
    bool init() override { return true; }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    // Recording each call lets a test count the changes, including those that a later one in the
    // same step has already replaced.
    void setDisplayFrame(SpriteFrame* f) override {
        frame = f;
        shown.push_back(f);
    }
    SpriteFrame* getDisplayFrame() const override { return frame.get(); }
};

class ActionTimingTest : public HeadlessTest {
  protected:
    // One step passes before the node exists, so the frames a test counts begin with its own
    // steps.
    void SetUp() override {
        scene = Scene::create();
        director()->runWithScene(scene);
        driver.step();
        node = createAutoreleased<HookNode>();
        scene->addChild(node);
    }
    // Neither pointer holds a reference: the node is usable while the scene keeps it as a child.
    Scene* scene = nullptr;
    HookNode* node = nullptr;
};

using Probe = std::function<float(const HookNode*)>;
// The probes turn each property into a float, opacity and visibility included, so that one kind of
// check serves every row.
const Probe X = [](const HookNode* n) { return n->getPositionX(); };
const Probe Y = [](const HookNode* n) { return n->getPositionY(); };
const Probe SCALE = [](const HookNode* n) { return n->getScaleX(); };
const Probe ROTATION = [](const HookNode* n) { return n->getRotation(); };
const Probe OPACITY = [](const HookNode* n) { return float(n->getOpacity()); };
const Probe GREEN = [](const HookNode* n) { return float(n->getColor().g); };
const Probe VISIBLE = [](const HookNode* n) { return n->isVisible() ? 1.0f : 0.0f; };
const Probe PERCENT = [](const HookNode* n) { return n->percentage; };

// The value is read after that frame's step. Within a row the frames must ascend, because the loop
// can only step forward.
struct Check {
    int frame;  // frames stepped since the action started
    float expected;
};

// The action comes from a function so that it is created when its row runs and need not survive
// the rows before it.
struct TimingCase {
    const char* name;
    std::function<Action*()> make;
    Probe probe;
    // The length of each frame in the row, in seconds; frame 3 at 0.25 means 0.75 seconds have
    // passed.
    float dt;
    std::vector<Check> checks;
    int doneAtFrame;  // the frame after which the action has left the manager; 0: never
};

TEST_F(ActionTimingTest, ValuesAtChosenTimes) {
    constexpr float s = 1.70158f * 1.525f;
    // A quarter of the time, doubled, is 0.5. Its square 0.25 times ((s + 1) * 0.5 - s), halved,
    // is about -0.0997, so a move from 0 to 100 stands near -9.97, behind its start.
    const float backAtQuarter = 0.5f * (0.25f * ((s + 1) * 0.5f - s));
    // Expected values follow from frame times dt over the duration: a one-second MoveBy of 100 is
    // at 25 after one frame of 0.25. Some rows need more care. RotateTo from 350 to 10 turns by
    // +20, so it passes 360 halfway and still ends on 10, not 370. From 720 to 30 it turns by +30,
    // passes 735 and ends on 30. FadeOut at half time is 127.5, which becomes 127 as a whole
    // number.
    const std::vector<TimingCase> cases = {
        {"MoveBy applies the first frame's dt at once",
         [] { return MoveBy::create(1, Vec2(100, 0)); },
         X,
         0.25f,
         {{1, 25}, {3, 75}, {4, 100}},
         4},
        {"MoveTo ends exactly",
         [] { return MoveTo::create(0.3f, Vec2(7.3f, 0)); },
         X,
         0.1f,
         {{3, 7.3f}},
         3},
        {"zero-length move in a frame without time ends at once",
         [] { return MoveBy::create(0, Vec2(10, 0)); },
         X,
         0.0f,
         {{1, 10}},
         1},
        {"long frame clamps to the end",
         [] { return MoveBy::create(1, Vec2(100, 0)); },
         X,
         5.0f,
         {{1, 100}},
         1},
        {"Sequence carries the leftover into the next action",
         [] {
             // After two frames of 0.3 the first move has used 0.5 of the 0.6 seconds. The
             // remaining 0.1 is a fifth of the second move, hence x 20; without the carry it would
             // still be 0.
             return Sequence::create(MoveBy::create(0.5f, Vec2(0, 100)),
                                     MoveBy::create(0.5f, Vec2(100, 0)));
         },
         X,
         0.3f,
         {{1, 0}, {2, 20}, {3, 80}, {4, 100}},
         4},
        {"nested Repeat of Sequence ends on time",
         [] {
             // Out and back takes 0.5 seconds and returns x to 0, so three rounds fill 12 frames
             // of 0.125.
             auto* wave = Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)),
                                           MoveBy::create(0.25f, Vec2(-10, 0)));
             // The last move changes only y. In this row it shows through the finish at frame 16
             // (1.5 + 0.5 seconds), while x must stay 0.
             return Sequence::create(Repeat::create(wave, 3), MoveBy::create(0.5f, Vec2(0, 40)));
         },
         X,
         0.125f,
         {{1, 5}, {2, 10}, {3, 5}, {4, 0}, {5, 5}, {12, 0}, {16, 0}},
         16},
        {"Spawn lasts as long as its longest",
         [] { return Spawn::create(MoveBy::create(1, Vec2(100, 0)), RotateBy::create(0.5f, 90)); },
         ROTATION,
         0.25f,
         {{1, 45}, {2, 90}, {3, 90}},
         4},
        {"Repeat of a Spawn",
         [] {
             // Each round lasts 0.5 seconds, as long as the move; the shorter delay must not cut
             // it. The second round adds to the first, from 10 to 20.
             return Repeat::create(
                 Spawn::create(MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(0.25f)), 2);
         },
         X,
         0.25f,
         {{1, 5}, {2, 10}, {3, 15}, {4, 20}},
         4},
        {"RepeatForever loops with carry",
         [] {
             // Frame 3 is at 1.125 seconds, 0.125 into the second loop, which gives x 2.5.
             // Dropping the leftover at the loop's end would shift this and later values.
             return RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)),
                                                           MoveBy::create(0.5f, Vec2(-10, 0))));
         },
         X,
         0.375f,
         {{1, 7.5f}, {2, 5}, {3, 2.5f}, {4, 10}, {8, 0}},
         0},
        {"EaseIn rate 2",
         [] { return EaseIn::create(MoveTo::create(1, Vec2(100, 0)), 2); },
         X,
         0.5f,
         {{1, 25}, {2, 100}},
         2},
        {"EaseOut rate 2",
         [] { return EaseOut::create(MoveTo::create(1, Vec2(100, 0)), 2); },
         X,
         0.25f,
         {{1, 50}, {4, 100}},
         4},
        {"EaseExponentialOut",
         [] { return EaseExponentialOut::create(MoveTo::create(1, Vec2(100, 0))); },
         X,
         0.5f,
         {{1, 96.875f}, {2, 100}},
         2},
        {"EaseBackInOut pulls back first and ends exactly",
         [] { return EaseBackInOut::create(MoveTo::create(1, Vec2(100, 0))); },
         X,
         0.125f,
         {{2, 100 * backAtQuarter}, {4, 50}, {8, 100}},
         8},
        {"Eased Sequence still ends on its last values",
         [] {
             // Half time eases to half progress, right on the border between the two moves. The
             // next frame must still leave the full 30 + 70.
             return EaseBackInOut::create(Sequence::create(MoveBy::create(0.5f, Vec2(30, 0)),
                                                           MoveBy::create(0.5f, Vec2(70, 0))));
         },
         X,
         0.5f,
         {{2, 100}},
         2},
        {"ScaleTo then ScaleBy multiplies",
         [] { return Sequence::create(ScaleTo::create(0.5f, 2), ScaleBy::create(0.5f, 1.5f)); },
         SCALE,
         0.25f,
         {{1, 1.5f}, {2, 2}, {3, 2.5f}, {4, 3}},
         4},
        {"RotateTo takes the shorter way",
         [] { return Sequence::create(RotateTo::create(0, 350), RotateTo::create(1, 10)); },
         ROTATION,
         0.5f,
         {{1, 360}, {2, 10}},
         2},
        {"RotateTo takes the shorter way back",
         [] { return Sequence::create(RotateTo::create(0, 10), RotateTo::create(1, 350)); },
         ROTATION,
         0.5f,
         {{1, 0}, {2, 350}},
         2},
        {"RotateTo from beyond a full turn",
         [] { return Sequence::create(RotateTo::create(0, 720), RotateTo::create(1, 30)); },
         ROTATION,
         0.5f,
         {{1, 735}, {2, 30}},
         2},
        {"EaseInOut rate 2: slow, fast, slow again",
         [] { return EaseInOut::create(MoveTo::create(1, Vec2(100, 0)), 2); },
         X,
         0.25f,
         {{1, 12.5f}, {2, 50}, {3, 87.5f}, {4, 100}},
         4},
        {"FadeOut then FadeIn",
         [] { return Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f)); },
         OPACITY,
         0.25f,
         {{1, 127}, {2, 0}, {4, 255}},
         4},
        {"FadeTo", [] { return FadeTo::create(1, 55); }, OPACITY, 0.5f, {{1, 155}, {2, 55}}, 2},
        {"TintTo",
         [] { return TintTo::create(1, 255, 55, 255); },
         GREEN,
         0.5f,
         {{1, 155}, {2, 55}},
         2},
        {"JumpBy peaks mid-hop and lands exactly",
         [] { return JumpBy::create(1, Vec2(100, 0), 50, 2); },
         Y,
         0.25f,
         {{1, 50}, {2, 0}, {3, 50}, {4, 0}},
         4},
        {"JumpTo lands on the point",
         [] { return JumpTo::create(0.3f, Vec2(33, 11), 20, 1); },
         Y,
         0.1f,
         {{3, 11}},
         3},
        {"Blink toggles and restores visibility",
         [] { return Blink::create(1, 2); },
         VISIBLE,
         0.125f,
         {{1, 0}, {3, 1}, {5, 0}, {7, 1}, {8, 1}},
         8},
        {"ProgressTo from the current value",
         [] {
             // The zero-length action sets 20 and uses up no time, so ProgressTo starts from
             // there: a quarter of the remaining 80 gives 40 after the first frame.
             return Sequence::create(ProgressFromTo::create(0, 0, 20), ProgressTo::create(1, 100));
         },
         PERCENT,
         0.25f,
         {{1, 40}, {4, 100}},
         4},
        {"DelayTime then Place and Hide at the exact frame",
         [] {
             // The delay ends exactly on frame 2, and Place and Hide take no time, so x is 9 in
             // that same frame. The second delay ends on frame 3, where Show finishes the
             // sequence.
             return Sequence::create(DelayTime::create(0.5f), Place::create(Vec2(9, 9)),
                                     Hide::create(), DelayTime::create(0.25f), Show::create());
         },
         X,
         0.25f,
         {{1, 0}, {2, 9}},
         3},
        {"zero-length Sequence of instants finishes in one frame",
         [] { return Sequence::create(Place::create(Vec2(4, 0)), Hide::create(), nullptr); },
         X,
         0.25f,
         {{1, 4}},
         1},
    };

    for (const TimingCase& c : cases) {
        // Rows share the node, and relative actions start from whatever it holds, so the
        // properties the probes read go back to known values first.
        node->setPosition(0, 0);
        node->setScale(1);
        node->setRotation(0);
        node->setOpacity(255);
        node->setColor(Color3B::WHITE);
        node->setVisible(true);
        node->percentage = 0;
        Action* action = c.make();
        node->runAction(action);
        int frame = 0;
        int doneAt = 0;
        int lastFrame = c.checks.back().frame;
        // An action may end after the last check, as the Spawn row does (last check at 3, end at
        // 4), so the run covers whichever is later.
        if (c.doneAtFrame > lastFrame) lastFrame = c.doneAtFrame;
        for (const Check& check : c.checks) {
            while (frame < check.frame) {
                driver.step(1, c.dt);
                ++frame;
                // Only the first frame without running actions is kept; later ones would also
                // count zero and must not overwrite it.
                if (!doneAt && node->getNumberOfRunningActions() == 0) doneAt = frame;
            }
            EXPECT_NEAR(c.probe(node), check.expected, 1e-3) << c.name << " at frame " << frame;
        }
        while (frame < lastFrame) {
            driver.step(1, c.dt);
            ++frame;
            if (!doneAt && node->getNumberOfRunningActions() == 0) doneAt = frame;
        }
        // Zero here means the action was still running after the last step, which is what the
        // endless row expects.
        EXPECT_EQ(doneAt, c.doneAtFrame) << c.name;
        // Removes the endless action, or one that failed to end, before it can disturb the next
        // row and its count.
        node->stopAllActions();
    }
}

TEST_F(ActionTimingTest, CallbacksInNestedSequencesFireOnceOnTheFrameTheyAreReached) {
    std::vector<std::string> calls;
    auto mark = [&](const std::string& m) {
        // The name is captured by value because the callback runs long after mark has returned;
        // the list outlives the actions and is captured by reference.
        return CallFunc::create([&calls, m] { calls.push_back(m); });
    };
    // Held by a reference of the test's own, because it is cloned further down, after the sequence
    // that used it has finished.
    RefPtr<Sequence> inner(Sequence::create(DelayTime::create(0.25f), mark("tick")));
    node->runAction(Sequence::create(
        mark("start"), Repeat::create(inner.get(), 3),
        Spawn::create(mark("spawn"), DelayTime::create(0.5f)),
        CallFuncN::create([&](Node* n) { calls.push_back(n == node ? "node" : "other"); })));
    std::vector<size_t> countAfterFrame;
    for (int i = 0; i < 6; ++i) {
        driver.step(1, 0.25f);
        countAfterFrame.push_back(calls.size());
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "tick", "tick", "tick", "spawn", "node"}));
    // Frame by frame: "start" and the first tick share frame 1, and the third tick is at 0.75
    // seconds, where "spawn" follows at once. Its half-second delay leaves frame 4 without a call,
    // and "node" comes on frame 5. Frame 6 shows that nothing fires again.
    EXPECT_EQ(countAfterFrame, (std::vector<size_t>{2, 3, 5, 5, 6, 6}));

    // One long frame runs every remaining step in order.
    calls.clear();
    node->runAction(Sequence::create(mark("a"), Repeat::create(inner->clone(), 2), mark("b")));
    driver.step(1, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "tick", "tick", "b"}));
}

TEST_F(ActionTimingTest, AnimateShowsEachFrameForItsDelayAndCanRestore) {
    const uint8_t pixel[4] = {255, 255, 255, 255};
    auto* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithRawData(pixel, 1, 1));
    texture->autorelease();
    std::vector<SpriteFrame*> frames;
    // The frames all show the same pixel; the test tells them apart by pointer alone.
    for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::create(texture, Rect(0, 0, 1, 1)));
    RefPtr<SpriteFrame> original(SpriteFrame::create(texture, Rect(0, 0, 1, 1)));
    node->setDisplayFrame(original.get());
    // Forgets the call that set the original frame, so that only the animation's changes are
    // counted.
    node->shown.clear();

    Animation* animation = Animation::create(frames, 0.1f, 2);
    animation->setRestoreOriginalFrame(true);
    auto* animate = Animate::create(animation);
    // Three frames of 0.1 seconds, shown in two loops.
    EXPECT_NEAR(animate->getDuration(), 0.6f, 1e-6);
    node->runAction(animate);
    driver.step(1, 0.05f);
    EXPECT_EQ(node->frame.get(), frames[0]);
    driver.step(1, 0.1f);  // 0.15
    EXPECT_EQ(node->frame.get(), frames[1]);
    driver.step(1, 0.2f);  // 0.35: into the second loop
    EXPECT_EQ(node->frame.get(), frames[0]);
    driver.step(1, 1.0f);
    // The five are frames 0, 1, 0, 2 and the original. The step from 0.15 to 0.35 jumps over frame
    // 2 of the first loop, and the long last step jumps over frame 1 of the second but still shows
    // the last frame before restoring.
    EXPECT_EQ(node->shown.size(), 5u) << "each change is shown once, the last frame at the end";
    EXPECT_EQ(node->shown[3], frames[2]);
    EXPECT_EQ(node->frame.get(), original.get()) << "restored when done";
}

TEST_F(ActionTimingTest, TagsPauseAndStopping) {
    auto* tagged = MoveBy::create(1, Vec2(100, 0));
    tagged->setTag(7);
    node->runAction(tagged);
    node->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node->getActionByTag(7), tagged);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    node->pause();
    driver.step(5, 0.1f);
    EXPECT_EQ(node->getPositionX(), 0) << "paused with the node";
    node->resume();
    driver.step(1, 0.1f);
    // One step of 0.1 gives 10, not 60: the half second spent paused is not made up for after
    // resuming.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);

    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    driver.step(1, 0.1f);
    // Stopping leaves the node where it was, neither finishing the move nor undoing it.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);

    // A running action cannot run a second time at once; a finished one can.
    auto* once = MoveBy::create(0.1f, Vec2(1, 0));
    // Keeps the action alive after the node has finished with it, so that the scene can run it
    // later.
    RefPtr<Action> keep(once);
    node->runAction(once);
    scene->runAction(once);
    // The second start is refused while the node still runs the action, so the scene gains none.
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    driver.step(1, 0.1f);
    scene->runAction(once);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, AnActionMayRemoveItsNodeOrStopOtherActions) {
    RefPtr<Node> watch;
    Node* doomed = Node::create();
    scene->addChild(doomed);
    int after = 0;
    // The callback stands after the removal on purpose: it takes no time and would run in the same
    // frame if the sequence were not stopped.
    doomed->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                       CallFunc::create([&] { ++after; })));
    // This one never ends by itself, so the final count of zero proves that removing the node
    // stopped it too.
    doomed->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    // The callback stops the very sequence it belongs to, so the move by 1000 must never begin,
    // while the move started inside the callback must survive.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                         node->stopAllActions();
                                         node->runAction(MoveBy::create(0.1f, Vec2(5, 0)));
                                     }),
                                     MoveBy::create(1, Vec2(1000, 0))));
    driver.step(3, 0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "removed itself";
    EXPECT_EQ(after, 0) << "the removal stopped its own sequence";
    EXPECT_NEAR(node->getPositionX(), 5, 1e-4) << "the new action started the frame after";
    // Asks the manager and not the node, because an action left over from the removed node would
    // show only here.
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTimingTest, StackedMovesAddUp) {
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    node->runAction(MoveBy::create(1, Vec2(0, 100)));
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    driver.step(4, 0.25f);
    // Each move must add its own share to the position. If each set it from its own starting
    // point, the last to write would erase the others; instead 100 and 10 add up, and the 10 stays
    // after the shorter move ends.
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}

}  // namespace
