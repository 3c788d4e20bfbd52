/*
 * Checks the rules of the scene graph: transforms, inherited tint, draw order, parenting and the
 * life cycle. Tests about geometry or displayed values work on loose trees with no scene running.
 * Those about entering, timers or actions give a scene to the director and then step the driver,
 * because the scene starts at the next frame and not inside the call. Draw order is read from a
 * log that probe nodes fill while the tree is visited with a renderer that draws nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/actions/ActionInterval.h"
#include "tide/backend/Renderer.h"
#include "tide/core/Director.h"
#include "tide/core/Scheduler.h"
#include "tide/core/Touch.h"
#include "tide/scene/Layer.h"
#include "tide/scene/Node.h"
#include "tide/scene/Scene.h"

using namespace tide;

namespace {

// The tolerance absorbs the float error that sines and cosines bring into rotated points; `what`
// tells which table row failed.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// Lets visit() run without a graphics device. The tests look at what the probes logged, so the
// drawing calls can be empty.
class NullRenderer : public Renderer {
  public:
    void drawTriangles(const Texture2D*, const Vertex*, size_t, const uint16_t*, size_t,
                       BlendMode) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

// Records its name when drawn, and the world position of its origin.
struct DrawProbe : Node {
    // Borrowed from the test, which must keep the vector alive for as long as the node can be
    // drawn. draw() uses it unchecked, so init has to come first.
    std::vector<std::string>* log = nullptr;
    Vec2 drawnOrigin;
    bool init(std::vector<std::string>* l, const std::string& name) {
        log = l;
        setName(name);
        return true;
    }
    void draw(Renderer&, const AffineTransform& nodeToWorld) override {
        log->push_back(getName());
        drawnOrigin = nodeToWorld.apply(Vec2());
    }
};

class NodeTest : public HeadlessTest {};

// The child's anchor is its local (20, 10) and lands at world (110, 60), the parent's (100, 50)
// plus (10, 10). Scale and rotation work on the offset from there. With scale (2, 3) the corner's
// offset (-20, -10) becomes (-40, -30), giving (70, 30). With x scale 2 and 90 degrees, (40, 10)
// has offset (20, 0), which is scaled to (40, 0) and then turned to (0, -40), giving (110, 20).
TEST_F(NodeTest, WorldAndNodeSpaceThroughAnchorScaleAndRotation) {
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 50);
    Node* child = Node::create();
    child->setContentSize(Size(40, 20));
    // With the anchor ignored, the position would place the bottom-left corner instead, as the
    // next test shows.
    child->setIgnoreAnchorPointForPosition(false);
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    struct Case {
        const char* name;
        float scaleX, scaleY, rotation;
        Vec2 local;     // in the child's space
        Vec2 expected;  // in world space
    };
    const std::vector<Case> cases = {
        {"anchor sits at the position", 1, 1, 0, {20, 10}, {110, 60}},
        {"bottom-left corner", 1, 1, 0, {0, 0}, {90, 50}},
        {"scale about the anchor", 2, 3, 0, {0, 0}, {70, 30}},
        {"negative x scale mirrors", -1, 1, 0, {40, 10}, {90, 60}},
        {"90 degrees clockwise turns +x to -y", 1, 1, 90, {40, 10}, {110, 40}},
        {"rotation after scale", 2, 1, 90, {40, 10}, {110, 20}},
    };
    for (const Case& c : cases) {
        child->setScale(c.scaleX, c.scaleY);
        child->setRotation(c.rotation);
        expectNear(child->convertToWorldSpace(c.local), c.expected, c.name);
        expectNear(child->convertToNodeSpace(c.expected), c.local, c.name);
        // The AR forms count from the anchor point, not the corner, so the same point is passed
        // with the anchor's (20, 10) taken off.
        expectNear(child->convertToWorldSpaceAR(c.local - Vec2(20, 10)), c.expected, c.name);
        expectNear(child->convertToNodeSpaceAR(c.expected), c.local - Vec2(20, 10), c.name);
    }
}

TEST_F(NodeTest, IgnoredAnchorPositionsTheCornerButStillCentresScale) {
    Node* node = Node::create();
    node->setContentSize(Size(100, 50));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(200, 100);
    expectNear(node->convertToWorldSpace(Vec2()), Vec2(200, 100), "corner at position");
    node->setScale(2);
    // Scaled about its centre (250, 125): the corner moves out by half the size.
    expectNear(node->convertToWorldSpace(Vec2()), Vec2(150, 75), "scaled about the centre");
    EXPECT_EQ(node->getBoundingBox(), Rect(150, 75, 200, 100));
}

TEST_F(NodeTest, BoundingBoxOfARotatedNodeAndTouchConversion) {
    RefPtr<Node> layer(Layer::create());
    layer->setPosition(100, 0);
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setIgnoreAnchorPointForPosition(false);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(50, 50);
    node->setRotation(90);
    layer->addChild(node);
    // The quarter turn swaps the extents: 40 x 20 centred on (50, 50) covers x 40 to 60 and y 30
    // to 70. The layer's offset of 100 does not appear, because the box is in the parent's space.
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 40, 1e-3);
    EXPECT_NEAR(box.origin.y, 30, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);

    RefPtr<Touch> touch(Touch::create(0, Vec2(150, 70)));  // world: 20 above the node's centre
    // The touch is (0, 20) from the centre at world (150, 50). Undoing the clockwise quarter turn
    // takes up to -x, hence (-20, 0).
    expectNear(node->convertTouchToNodeSpaceAR(touch.get()), Vec2(-20, 0), "touch AR");
    // Transforms are cached: moving the parent must still move the answer.
    layer->setPosition(0, 0);
    // The centre is now at world (50, 50), so the touch is (100, 20) away, which is (-20, 100)
    // once the turn is undone.
    expectNear(node->convertTouchToNodeSpaceAR(touch.get()), Vec2(-20, 100), "after move");
}

TEST_F(NodeTest, OpacityAndColourCascadeUnlessTurnedOff) {
    RefPtr<Node> root(Node::create());
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    leaf->setOpacity(128);
    root->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    // The displayed value is the product down the tree, 128 x 128 / 255 = 64, while the node's own
    // opacity stays as it was set. Keeping the two apart lets a parent change again without
    // wearing down the child's setting.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getOpacity(), 128);

    root->setColor(Color3B(255, 0, 128));
    mid->setColor(Color3B(128, 255, 255));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 0, 128));

    // The switch governs what a node hands to its children, not what it takes from its parent, so
    // the leaf goes back to its own 128 while mid stays dimmed.
    mid->setCascadeOpacityEnabled(false);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128) << "mid still takes its parent's";

    // A child added later picks up the cascade at once, and loses it when removed.
    Node* late = Node::create();
    root->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    // Removal gives up the parent's reference; this one keeps the node valid for the check after
    // it.
    RefPtr<Node> keep(late);
    late->removeFromParent();
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
}

TEST_F(NodeTest, DrawsByZThenArrivalNegativeZBeforeTheParentAndSkipsInvisible) {
    std::vector<std::string> log;
    auto* root = createAutoreleased<DrawProbe>(&log, "root");
    auto add = [&](Node* parent, const std::string& name, int z) {
        auto* n = createAutoreleased<DrawProbe>(&log, name);
        parent->addChild(n, z);
        return n;
    };
    add(root, "a1", 1);
    add(root, "b-1", -1);
    auto* a2 = add(root, "a2", 1);
    add(root, "c0", 0);
    auto* hidden = add(root, "hidden", 0);
    add(hidden, "under-hidden", 5);
    hidden->setVisible(false);
    add(a2, "a2-child-neg", -3);

    NullRenderer renderer;
    root->visit(renderer, AffineTransform::IDENTITY);
    // Z orders siblings only: a2's child at -3 comes just before a2, yet after b-1, root, c0 and
    // a1. Skipping a hidden node skips its whole subtree, whatever z its children have.
    EXPECT_EQ(log, (std::vector<std::string>{"b-1", "root", "c0", "a1", "a2-child-neg", "a2"}));

    // Reordering counts as a new arrival among equals.
    log.clear();
    root->reorderChild(root->getChildByName("a1"), 1);
    root->visit(renderer, AffineTransform::IDENTITY);
    EXPECT_EQ(log, (std::vector<std::string>{"b-1", "root", "c0", "a2-child-neg", "a2", "a1"}));
}

TEST_F(NodeTest, DrawGetsTheNodeToWorldTransform) {
    std::vector<std::string> log;
    auto* root = createAutoreleased<DrawProbe>(&log, "root");
    root->setPosition(10, 20);
    root->setScale(2);
    auto* child = createAutoreleased<DrawProbe>(&log, "child");
    child->setPosition(5, 5);
    root->addChild(child);
    NullRenderer renderer;
    root->visit(renderer, AffineTransform::translation(100, 0));
    // From the inside out: (5, 5) doubled is (10, 10), root's position makes it (20, 30), and the
    // translation given to visit makes it (120, 30).
    expectNear(child->drawnOrigin, Vec2(120, 30), "child origin in world");
}

TEST_F(NodeTest, ChildLookupRemovalAndRefusedAdds) {
    RefPtr<Node> root(Node::create());
    Layer* layer = Layer::create();
    root->addChild(layer, 3, 42);
    Node* named = Node::create();
    root->addChild(named, 0, "named");
    EXPECT_EQ(root->getChildByTag(42), layer);
    EXPECT_EQ(root->getChildByTag<Layer*>(42), layer);
    EXPECT_EQ(root->getChildByTag<Scene*>(42), nullptr) << "wrong type gives null";
    EXPECT_EQ(root->getChildByName("named"), named);
    EXPECT_EQ(layer->getLocalZOrder(), 3);
    EXPECT_EQ(layer->getContentSize(), Director::getInstance()->getVisibleSize());

    RefPtr<Node> other(Node::create());
    other->addChild(layer);  // already has a parent: refused
    EXPECT_EQ(layer->getParent(), root.get());
    // root already holds layer, so accepting this would close a ring of parents, and a walk up or
    // down the tree would never end.
    layer->addChild(root.get());  // would make a cycle: refused
    EXPECT_EQ(root->getParent(), nullptr);

    root->removeChildByTag(42);
    root->removeChildByName("named");
    EXPECT_EQ(root->getChildrenCount(), 0u);
    root->removeChildByTag(42);  // nothing left: no effect
}

TEST_F(NodeTest, LifeCycleFollowsTheRunningSceneAndRemovalCleansUp) {
    // Each override logs after calling the base method. Node passes the event on to the children
    // inside that call, so a child's line comes before its parent's; logging first would turn the
    // expected orders round.
    struct Tracker : Node {
        std::vector<std::string>* log = nullptr;
        bool init(std::vector<std::string>* l) {
            log = l;
            return true;
        }
        void onEnter() override {
            Node::onEnter();
            log->push_back(getName() + ":enter");
        }
        void onExit() override {
            Node::onExit();
            log->push_back(getName() + ":exit");
        }
        void cleanup() override {
            Node::cleanup();
            log->push_back(getName() + ":cleanup");
        }
    };
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    auto* parent = createAutoreleased<Tracker>(&log);
    parent->setName("p");
    auto* child = createAutoreleased<Tracker>(&log);
    child->setName("c");
    parent->addChild(child);
    scene->addChild(parent);
    director()->runWithScene(scene);
    EXPECT_TRUE(log.empty()) << "the scene starts between frames";
    driver.step();
    EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "p:enter"}));
    EXPECT_TRUE(child->isRunning());

    log.clear();
    auto* late = createAutoreleased<Tracker>(&log);
    late->setName("late");
    // The parent is already running, so the new child enters inside addChild without waiting for a
    // frame.
    parent->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"late:enter"}));

    log.clear();
    // The scene's reference goes with the removal, and the same parent is added again below, so
    // the test needs its own.
    RefPtr<Node> keep(parent);
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c:exit", "late:exit", "p:exit"}));
    EXPECT_FALSE(child->isRunning());
    log.clear();
    scene->addChild(parent);
    // Each child exits and is cleaned up before the next one is touched. The parent logs nothing
    // here, as it stays in the scene.
    parent->removeAllChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"c:enter", "late:enter", "p:enter", "c:exit",
                                             "c:cleanup", "late:exit", "late:cleanup"}));
    director()->reset();  // the trackers write into `log`, which goes before the fixture
}

TEST_F(NodeTest, NodesLeaveNoListenersTimersOrActionsBehind) {
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    driver.step();
    for (int i = 0; i < 20; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        n->schedule([](float) {}, 0.5f, "t");
        n->setUserObject(Node::create());
    }
    // Removing the children this way also cleans them up, which is what drops the timers scheduled
    // above. Their interval of half a second plays no part in it.
    scene->removeAllChildren();
    driver.step();
    // An absolute zero, so neither the scene nor the fixture may keep a timer of its own at this
    // point.
    EXPECT_EQ(director()->getScheduler()->getTimerCount(), 0u);
}

TEST_F(NodeTest, CascadeTurnedOffStaysOffAndChannelsRoundToTheNearest) {
    RefPtr<Node> root(Node::create());
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    mid->setCascadeOpacityEnabled(false);
    mid->setCascadeColorEnabled(false);
    // Later changes above and at the switched-off node still stop there.
    root->setOpacity(100);
    root->setColor(Color3B(10, 20, 30));
    mid->setOpacity(50);
    mid->setColor(Color3B(40, 50, 60));
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
    // 50 x 100 / 255 is 19.6, shown as 20: mid still takes root's opacity while passing nothing
    // down.
    EXPECT_EQ(mid->getDisplayedOpacity(), 20);

    // On again: a grandchild takes its tint through its parent's displayed colour, and a later
    // change at the top reaches it; each channel is a x b / 255 rounded to the nearest.
    mid->setCascadeOpacityEnabled(true);
    mid->setCascadeColorEnabled(true);
    root->setColor(Color3B(200, 255, 0));
    mid->setColor(Color3B(200, 100, 255));
    leaf->setColor(Color3B(255, 200, 255));
    // 200 x 200 / 255 is 156.9, so red is 157, where cutting off the fraction would give 156. The
    // leaf's green then starts from mid's displayed 100: 100 x 200 / 255 is 78.4, shown as 78.
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(157, 100, 0));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(157, 78, 0));
    root->setColor(Color3B::WHITE);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(200, 78, 255));
    root->setOpacity(200);
    mid->setOpacity(200);
    leaf->setOpacity(128);
    EXPECT_EQ(mid->getDisplayedOpacity(), 157);
    // Worked from mid's displayed 157: 157 x 128 / 255 is 78.8, shown as 79.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 79);
}

TEST_F(NodeTest, APausedOrDetachedNodeNeitherUpdatesNorActs) {
    struct Counter : Node {
        int updates = 0;
        bool init() { return Node::init(); }
        void update(float) override { ++updates; }
    };
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    driver.step();
    auto* node = createAutoreleased<Counter>();
    scene->addChild(node);
    node->scheduleUpdate();
    node->runAction(MoveBy::create(10, Vec2(600, 0)));
    driver.step(5);
    EXPECT_EQ(node->updates, 5);
    const float x = node->getPositionX();
    EXPECT_GT(x, 0);

    node->pause();
    driver.step(5);
    EXPECT_EQ(node->updates, 5);
    // Compared exactly: a paused action must not move the node at all, so no tolerance is wanted.
    EXPECT_EQ(node->getPositionX(), x);
    node->resume();
    driver.step(1);
    EXPECT_EQ(node->updates, 6);
    EXPECT_GT(node->getPositionX(), x);

    RefPtr<Node> keep(node);
    node->removeFromParentAndCleanup(false);  // off the scene, timers and actions kept
    const float away = node->getPositionX();
    driver.step(5);
    EXPECT_EQ(node->updates, 6);
    EXPECT_EQ(node->getPositionX(), away);
    // Neither scheduleUpdate nor runAction is called again. Entering the scene wakes what leaving
    // it put to sleep, which works only because the removal above skipped the cleanup.
    scene->addChild(node);
    driver.step(1);
    EXPECT_EQ(node->updates, 7) << "back on the scene, it goes on";
    EXPECT_GT(node->getPositionX(), away);

    // What a node is given before it joins a scene waits for it: 600 px in 10 s is a pixel a frame.
    auto* fresh = createAutoreleased<Counter>();
    RefPtr<Node> keepFresh(fresh);
    fresh->runAction(MoveBy::create(10, Vec2(600, 0)));
    fresh->scheduleUpdate();
    driver.step(5);
    EXPECT_EQ(fresh->updates, 0);
    EXPECT_EQ(fresh->getPositionX(), 0);
    scene->addChild(fresh);
    driver.step(1);
    EXPECT_EQ(fresh->updates, 1);
    // The five frames spent outside the scene do not count towards the action; if they did, x
    // would already be 6.
    EXPECT_NEAR(fresh->getPositionX(), 1, 1e-3);
}

}  // namespace
