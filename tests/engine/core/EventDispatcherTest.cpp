/*
 * Sends scripted touches, keys and custom events through a headless director and compares the
 * order of the callbacks with an expected log. The fixture makes a scene run before each test, and
 * its helper ties a logging touch listener to a node, so one gesture comes back as strings such as
 * "back:began+" and "back:ended". From those strings the tests read who was asked, who claimed the
 * touch and who heard the rest of it. Later tests turn to listener lifetime: pausing, removal by
 * hand or with a node, and changes made while a dispatch is running.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerCustom.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/Node.h"
#include "tide/scene/Scene.h"

using namespace tide;

namespace {

class EventDispatcherTest : public HeadlessTest {
  protected:
    // The step is what makes the scene the running one. Listeners on nodes outside a running scene
    // hear nothing, so without it the tests that add nodes to this scene would see empty logs.
    void SetUp() override {
        scene = Scene::create();
        director()->runWithScene(scene);
        driver.step();
    }
    EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    // A node covering `rect` whose touch listener logs under `name` and claims touches inside.
    Node* addTouchNode(Node* parent, const std::string& name, const Rect& rect, int z,
                       bool swallow) {
        Node* node = Node::create();
        // The rectangle is given in the parent's coordinates. A child with origin (20, 20)
        // therefore moves along with its parent.
        node->setPosition(rect.origin);
        node->setContentSize(rect.size);
        parent->addChild(node, z);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, node](Touch* t, Event*) {
            // The bounding box is expressed in the parent's space, so the touch has to be
            // converted by the parent and not by the node itself. Mixing the two spaces would go
            // unnoticed for nodes at the origin and fail for those at x 200.
            const bool inside =
                node->getBoundingBox().containsPoint(node->getParent()->convertTouchToNodeSpace(t));
            // Logged before the answer is returned, so the log also shows listeners that were
            // asked and declined, not just the claimers.
            log.push_back(name + (inside ? ":began+" : ":began-"));
            return inside;
        };
        listener->onTouchMoved = [this, name](Touch* t, Event*) {
            log.push_back(name + ":moved");
            lastDelta = t->getDelta();
        };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) {
            log.push_back(name + ":cancelled");
        };
        // Registration follows the assignment of the callbacks because the dispatcher refuses a
        // listener that has none. Scene graph priority makes the drawing order of the node decide
        // when the listener is asked.
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    Scene* scene = nullptr;
    // Written by the callbacks of all nodes through the captured fixture, so the entries show the
    // order across listeners. Tests clear it between gestures.
    std::vector<std::string> log;
    // Delta of the latest move that reached a claiming node; each further move overwrites it.
    Vec2 lastDelta;
};

TEST_F(EventDispatcherTest, TouchesGoTopmostFirstAndOnlyClaimersHearTheRest) {
    addTouchNode(scene, "back", Rect(0, 0, 500, 500), 0, false);
    Node* parent = addTouchNode(scene, "front", Rect(0, 0, 200, 200), 5, false);
    // A negative z draws the child before its own parent but still within the parent's subtree, so
    // it hears after "front" and before "back".
    addTouchNode(parent, "child-under", Rect(0, 0, 50, 50), -1, false);

    driver.touchBegan(Vec2(300, 300));
    driver.touchMoved(Vec2(310, 305));
    driver.touchEnded(Vec2(310, 305));
    // The point (300, 300) lies outside the 200 x 200 front node and the 50 x 50 child. Both are
    // asked and decline, and from then on the move and the end go to "back" alone.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began-", "child-under:began-", "back:began+",
                                             "back:moved", "back:ended"}));
    // The move went from (300, 300) to (310, 305), a difference of (10, 5).
    EXPECT_EQ(lastDelta, Vec2(10, 5));

    log.clear();
    driver.touchBegan(Vec2(10, 10));
    driver.touchEnded(Vec2(10, 10));
    // None of the three listeners swallows, so one touch can have three claimers, and the end
    // reaches them in the same order as the beginning.
    EXPECT_EQ(log, (std::vector<std::string>{"front:began+", "child-under:began+", "back:began+",
                                             "front:ended", "child-under:ended", "back:ended"}));
    // An ended touch must leave no entry behind, whatever number of listeners claimed it.
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
}

// Drawing order decides: a child at z 0 is drawn after its parent and hears first; siblings of
// equal z are drawn in arrival order, so the later one hears first.
TEST_F(EventDispatcherTest, AChildAtZeroHearsBeforeItsParentAndEqualSiblingsByArrival) {
    Node* parent = addTouchNode(scene, "parent", Rect(0, 0, 100, 100), 0, false);
    addTouchNode(parent, "child", Rect(0, 0, 100, 100), 0, false);
    addTouchNode(scene, "first", Rect(200, 0, 100, 100), 3, false);
    addTouchNode(scene, "second", Rect(200, 0, 100, 100), 3, false);
    driver.touchBegan(Vec2(10, 10));
    driver.touchEnded(Vec2(10, 10));
    // The siblings start at x 200, so a touch at x 10 misses them. They are asked first all the
    // same, because z 3 draws them over the whole subtree of the z 0 parent.
    EXPECT_EQ(log, (std::vector<std::string>{"second:began-", "first:began-", "child:began+",
                                             "parent:began+", "child:ended", "parent:ended"}));
    log.clear();
    driver.touchBegan(Vec2(210, 10));
    driver.touchEnded(Vec2(210, 10));
    // Now the siblings claim and the other two decline. All four are asked for the beginning, but
    // the end goes to the two claimers.
    EXPECT_EQ(log, (std::vector<std::string>{"second:began+", "first:began+", "child:began-",
                                             "parent:began-", "second:ended", "first:ended"}));
}

// A pop-up's backdrop swallows every touch, but its own buttons sit above it and answer first.
TEST_F(EventDispatcherTest, ASwallowingBackdropLeavesItsOwnButtonsTheirTaps) {
    addTouchNode(scene, "screen", Rect(0, 0, 500, 500), 0, false);
    Node* backdrop = addTouchNode(scene, "backdrop", Rect(0, 0, 500, 500), 10, true);
    // At z 0 the button is drawn over its parent, the backdrop, and so gets the touch before the
    // backdrop can swallow it.
    addTouchNode(backdrop, "button", Rect(20, 20, 60, 40), 0, true);
    driver.touchBegan(Vec2(30, 30));
    driver.touchEnded(Vec2(30, 30));
    // The button claims and swallows, so neither the backdrop nor the screen logs even a
    // beginning.
    EXPECT_EQ(log, (std::vector<std::string>{"button:began+", "button:ended"}));
    log.clear();
    driver.touchBegan(Vec2(300, 300));
    driver.touchEnded(Vec2(300, 300));
    // The button covers x 20 to 80 and y 20 to 60, so (300, 300) misses it. Its swallow setting
    // has no effect without a claim; the backdrop is asked next, claims, and hides the touch from
    // "screen".
    EXPECT_EQ(log,
              (std::vector<std::string>{"button:began-", "backdrop:began+", "backdrop:ended"}));
}

TEST_F(EventDispatcherTest, ASwallowingClaimerHidesTheTouchFromListenersBelow) {
    addTouchNode(scene, "back", Rect(0, 0, 500, 500), 0, false);
    addTouchNode(scene, "popup", Rect(0, 0, 100, 100), 1000, true);

    driver.touchBegan(Vec2(50, 50));
    driver.touchMoved(Vec2(60, 50));
    driver.touchEnded(Vec2(60, 50));
    // Swallowing covers the whole gesture: "back" contains both points, yet it hears no beginning,
    // no move and no end.
    EXPECT_EQ(log, (std::vector<std::string>{"popup:began+", "popup:moved", "popup:ended"}));

    log.clear();  // a swallowing listener that does not claim lets the touch through
    driver.touchBegan(Vec2(300, 300));
    driver.touchCancelled(Vec2(300, 300));
    // A cancelled touch reports a cancel in place of the end, and again just to the claimer:
    // "popup" declined and is not told.
    EXPECT_EQ(log, (std::vector<std::string>{"popup:began-", "back:began+", "back:cancelled"}));
}

TEST_F(EventDispatcherTest, PausedOrDetachedNodesHearNothingAndCleanupRemovesListeners) {
    Node* a = addTouchNode(scene, "a", Rect(0, 0, 100, 100), 0, false);
    // Pausing silences the listener without unregistering it, which is why the plain resume below
    // is enough to bring it back.
    a->pause();
    driver.touchBegan(Vec2(1, 1));
    driver.touchEnded(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    a->resume();

    // Removal drops the parent's reference to the node, and the node is added to the scene again
    // below, so the test holds a reference of its own.
    RefPtr<Node> keep(a);
    a->removeFromParentAndCleanup(false);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u) << "kept without clean-up";
    driver.touchBegan(Vec2(1, 1));
    driver.touchEnded(Vec2(1, 1));
    EXPECT_TRUE(log.empty()) << "not running";

    // The same node goes through the scene once more, this time leaving with clean-up. That is the
    // step that unregisters its listener, taking the count from 1 to 0.
    scene->addChild(a);
    a->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, ANodeKeepsTrackOfItsListenersThroughEveryKindOfRemoval) {
    Node* a = addTouchNode(scene, "a", Rect(0, 0, 100, 100), 0, false);
    auto* keys = EventListenerKeyboard::create();
    // The body is empty, but the callback must be set or the listener would be refused and the
    // counts below would be wrong.
    keys->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, a);
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(touches, a);
    dispatcher()->removeEventListener(touches);  // one of three gone by hand
    // Three listeners were added to the node: the helper's, the keyboard one and the second touch
    // one. Removing the last by hand leaves two.
    ASSERT_EQ(dispatcher()->getListenerCount(), 2u);

    // Pausing a parent's listeners reaches its children's; the node itself is found directly.
    dispatcher()->pauseEventListenersForTarget(scene, true);
    EXPECT_TRUE(keys->isPaused());
    // Without the recursive flag just this node's own listeners are resumed, so `keys` must be
    // found through `a` itself and not through its parent.
    dispatcher()->resumeEventListenersForTarget(a, false);
    EXPECT_FALSE(keys->isPaused());

    // The listener can be used again afterwards because no frame has stepped since it was created,
    // so the autorelease pool still holds it. The node's own record has to follow too, or the
    // later removal of the node would miss the listener.
    dispatcher()->removeAllEventListeners();
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, a);
    a->removeFromParent();
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u) << "the listener added again went with it";
}

TEST_F(EventDispatcherTest, ListenersRemovedDuringATouchHearNothingMore) {
    Node* front = addTouchNode(scene, "front", Rect(0, 0, 100, 100), 1, false);
    addTouchNode(scene, "back", Rect(0, 0, 100, 100), 0, false);
    // The front listener's claim removes the back node: back must not hear this touch.
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("remover");
        // The loop runs over a copy of the child list, since removing a child changes the scene's
        // own list during the iteration.
        for (Node* child : std::vector<Node*>(scene->getChildren()))
            if (child->getLocalZOrder() == 0) child->removeFromParent();
        // Declining lets the touch travel on to the scene graph listeners, so the log can show
        // which of them are still there.
        return false;
    };
    // A negative fixed priority is served before the scene graph listeners, so "back" is gone
    // before its turn comes.
    dispatcher()->addEventListenerWithFixedPriority(remover, -1);
    driver.touchBegan(Vec2(5, 5));
    // A node going away mid-touch ends nothing for the others.
    front->removeFromParent();
    driver.touchEnded(Vec2(5, 5));
    // "back" was removed before it could be asked. "front" claimed the touch but left the scene
    // before the end, so no "front:ended" follows.
    EXPECT_EQ(log, (std::vector<std::string>{"remover", "front:began+"}));
}

TEST_F(EventDispatcherTest, CustomEventsFollowPrioritiesAndCarryTheirText) {
    std::vector<std::string> order;
    Node* low = Node::create();
    Node* high = Node::create();
    scene->addChild(low, 0);
    scene->addChild(high, 1);
    // Builds a callback that logs its tag and the event's text. The tag is captured by value
    // because the parameter is gone once `add` returns, while `order` is shared by reference.
    auto add = [&](const std::string& tag) {
        return [&order, tag](EventCustom* e) {
            // The user data is read as a zero-terminated string, so each event sent to these
            // listeners has to carry one; a dispatch without data would not do here.
            order.push_back(tag + "=" + static_cast<const char*>(e->getUserData()));
        };
    };
    dispatcher()->addEventListenerWithFixedPriority(EventListenerCustom::create("coin", add("p2")),
                                                    2);
    // No priority is given here. The expected order shows such a listener served after the scene
    // graph ones and before fixed priority 2, with equals in order of arrival.
    dispatcher()->addCustomEventListener("coin", add("p1-first"));
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("coin", add("low")), low);
    dispatcher()->addEventListenerWithFixedPriority(EventListenerCustom::create("coin", add("m5")),
                                                    -5);
    dispatcher()->addCustomEventListener("coin", add("p1-second"));
    dispatcher()->addEventListenerWithSceneGraphPriority(
        EventListenerCustom::create("coin", add("high")), high);
    dispatcher()->addCustomEventListener("other", add("other"));

    char text[] = "-150";
    dispatcher()->dispatchCustomEvent("coin", text);
    // Negative fixed priorities come first (-5), then scene graph listeners from the topmost down
    // (z 1 before z 0), then positive fixed priorities upwards. The listener for "other" is absent
    // because events are matched by name.
    EXPECT_EQ(order, (std::vector<std::string>{"m5=-150", "high=-150", "low=-150", "p1-first=-150",
                                               "p1-second=-150", "p2=-150"}));

    order.clear();
    // Removal by name takes the "coin" listeners of all three kinds, fixed, scene graph and
    // default, and leaves "other" registered.
    dispatcher()->removeCustomEventListeners("coin");
    dispatcher()->dispatchCustomEvent("coin", text);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(dispatcher()->hasEventListener("other"));
}

TEST_F(EventDispatcherTest, AddingAndRemovingDuringADispatchIsSafe) {
    std::vector<std::string> order;
    // Declared ahead of the first callback, which captures it by reference. It is filled in below
    // before the dispatch, so the callback sees the real listener.
    EventListenerCustom* second = nullptr;
    dispatcher()->addCustomEventListener("e", [&](EventCustom*) {
        order.push_back("first");
        dispatcher()->removeEventListener(second);  // its only reference is the dispatcher's
        dispatcher()->addCustomEventListener("e", [&](EventCustom*) { order.push_back("new"); });
    });
    second =
        dispatcher()->addCustomEventListener("e", [&](EventCustom*) { order.push_back("second"); });
    dispatcher()->addCustomEventListener("e", [&](EventCustom*) {
        order.push_back("third");
        dispatcher()->removeAllEventListeners();  // including the one running
    });
    driver.step();  // the autorelease pool lets go of the listeners
    dispatcher()->dispatchCustomEvent("e");
    // "second" was removed before its turn and is skipped. "new" was added during the dispatch and
    // has to wait for a later one, which it does not live to see because "third" removes
    // everything.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(EventDispatcherTest, KeyboardListenersSeeTheBackKeyAndStopPropagation) {
    std::vector<std::string> order;
    auto* first = EventListenerKeyboard::create();
    first->onKeyReleased = [&](EventKeyboard::KeyCode code, Event* e) {
        order.push_back("first:" + std::to_string(static_cast<int>(code)));
        // Ends the dispatch after this listener, so the one at fixed priority 1 is not reached.
        e->stopPropagation();
    };
    auto* second = EventListenerKeyboard::create();
    second->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { order.push_back("second"); };
    dispatcher()->addEventListenerWithSceneGraphPriority(first, scene);
    dispatcher()->addEventListenerWithFixedPriority(second, 1);
    driver.pressKey(EventKeyboard::KeyCode::KEY_BACK);
    // The scene graph listener comes before positive fixed priorities, so `first` gets the key and
    // stops it. Only release callbacks are set, so the entry also shows that pressKey sends a
    // release, with key code 6.
    EXPECT_EQ(order, (std::vector<std::string>{"first:6"}));
}

TEST_F(EventDispatcherTest, ListenersWithoutCallbacksOrRegisteredTwiceAreRefused) {
    // No callback is assigned, so the registration below is refused and the count stays at zero.
    auto* empty = EventListenerTouchOneByOne::create();
    dispatcher()->addEventListenerWithFixedPriority(empty, 1);
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    auto* once = EventListenerCustom::create("x", [](EventCustom*) {});
    dispatcher()->addEventListenerWithFixedPriority(once, 1);
    // The listener is already registered, so this call adds no second entry, even though the
    // priority differs.
    dispatcher()->addEventListenerWithFixedPriority(once, 2);
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
}

TEST_F(EventDispatcherTest, CustomEventsNamedLikeBuiltInListenersReachOnlyCustomListeners) {
    int customCalls = 0, keyCalls = 0;
    // The custom event takes the very name under which keyboard listeners are kept. The two kinds
    // must stay apart, since their callbacks expect different event types.
    dispatcher()->addCustomEventListener(EventListenerKeyboard::LISTENER_ID,
                                         [&](EventCustom*) { ++customCalls; });
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { ++keyCalls; };
    dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    driver.keyPressed(EventKeyboard::KeyCode::KEY_BACK);
    dispatcher()->dispatchCustomEvent(EventListenerKeyboard::LISTENER_ID);
    // One real key and one custom event were sent. Had either crossed over to the other kind, a
    // counter would show more than one call.
    EXPECT_EQ(keyCalls, 1);
    EXPECT_EQ(customCalls, 1);
}

}  // namespace
