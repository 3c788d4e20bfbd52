/*
 * Checks the Gongxi notice, the LvUp pop-up and the Loading overlay with simulated frames and
 * touches. A pop-up is added above a lower layer that counts the touches reaching it, and a held
 * reference lets a test see from the missing parent that the pop-up has closed. Time moves by
 * driver steps, so the closing rules are tested by stepping to just before and just after a limit.
 * The last case puts notices over other pop-ups and works out the drawing order to check what is
 * dimmed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Loading.h"
#include "app/PopupPanel.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "hall/UnlockPanel.h"
#include "shop/Gongxi.h"
#include "shop/LvUp.h"
#include "support/GameFixture.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Layer.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/RecordingAudioBackend.h"

using deepshot::test::addBlankFrame;
using deepshot::test::addBlankPicture;
using deepshot::test::collect;

namespace {

// Line heights are expected as fractions of this height, and the close button's place is worked
// out from both sizes.
constexpr float kBgWidth = 600, kBgHeight = 400;

class PopupsTest : public GameTest {
  protected:
    PopupsTest() {
        addBlankFrame("common_bg_style_3.png", kBgWidth, kBgHeight);
        addBlankFrame("title_beijing.png", 360, 320);
        addBlankPicture("img/style_num_8.png", 350, 53);
        addBlankPicture("img/style_num_5.png", 360, 44);
        scene = tide::Scene::create();
        below = tide::Layer::create();
        scene->addChild(below);
        // Counts the touches that reach the screen under the pop-up.
        auto* listener = tide::EventListenerTouchOneByOne::create();
        // Returning true claims the touch. The listener ranks by its layer's place in the scene,
        // so a pop-up above is asked first and, if it swallows the touch, the count stays as it
        // was.
        listener->onTouchBegan = [this](tide::Touch*, tide::Event*) {
            ++touchesBelow;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
        director()->runWithScene(scene);
        driver.step();
    }

    // Makes the new pop-up the held one but does not remove the one before it, so loops take the
    // old one off the scene themselves.
    template <typename T>
    T* show(T* popup) {
        scene->addChild(popup, 1000);
        held = popup;
        return popup;
    }
    // The reference in held keeps a closed pop-up alive, so asking for its parent stays valid
    // after removal.
    bool isOpen() const { return held && held->getParent() != nullptr; }
    // Turns seconds into frames at 60 a second. Adding a half rounds to the nearest frame instead
    // of cutting off: 2.9 s is 174 frames.
    void seconds(float s) { driver.step(static_cast<int>(s * 60 + 0.5f)); }

    // Looks under the background alone and gives heights in its coordinates, in the order the
    // labels are collected, which the callers take as the order of the lines.
    std::vector<float> lineHeights(tide::Node* popup) {
        std::vector<tide::Label*> labels;
        collect(popup->getChildByTag(Gongxi::kBackgroundTag), &labels);
        std::vector<float> ys;
        for (tide::Label* l : labels) ys.push_back(l->getPositionY());
        return ys;
    }

    tide::Scene* scene = nullptr;
    tide::Layer* below = nullptr;
    tide::RefPtr<tide::Node> held;
    int touchesBelow = 0;
};

TEST_F(PopupsTest, TextLinesAreLaidOutByKind) {
    struct Case {
        int kind;
        const char* text;
        std::vector<float> fractions;
    };
    // "#" separates lines, which stand 0.12 of the height apart. The start depends on both kind
    // and count: two lines of kind 3 begin at 0.75, two of kind 1 at 0.65, but four of kind 1 at
    // 0.75. On a height of 400 the fractions 0.65 and 0.53 are 260 and 212.
    const std::vector<Case> cases = {
        {2, "Too few diamonds", {0.65f}},
        {3, "Leave the room?", {0.65f}},
        {3, "Leave the room?#Your catch is kept", {0.75f, 0.63f}},
        {7, "Match over#Too long away#Back to the hall", {0.75f, 0.63f, 0.51f}},
        {1, "Bought#60000 coins", {0.65f, 0.53f}},
        {1, "a#b#c#d", {0.75f, 0.63f, 0.51f, 0.39f}},
    };
    for (const Case& c : cases) {
        Gongxi* popup = show(Gongxi::create(c.kind, c.text));
        std::vector<float> ys = lineHeights(popup);
        ASSERT_EQ(ys.size(), c.fractions.size()) << c.text;
        for (size_t j = 0; j < ys.size(); ++j) {
            EXPECT_NEAR(ys[j], kBgHeight * c.fractions[j], 0.01f) << c.text << " line " << j;
        }
        popup->removeFromParent();
    }
    EXPECT_TRUE(lineHeights(show(Gongxi::create(2, ""))).empty());
}

TEST_F(PopupsTest, GongxiClosingRulesByKind) {
    struct Case {
        int kind;
        bool closesByItself;
        bool closesOnTap;
    };
    // Kinds 1, 2 and 4 close after a time or on a tap, kind 3 waits for a tap, and kinds 7 and 8
    // do neither.
    const Case cases[] = {{1, true, true}, {2, true, true},   {3, false, true},
                          {4, true, true}, {7, false, false}, {8, false, false}};
    for (const Case& c : cases) {
        show(Gongxi::create(c.kind, "Notice"));
        seconds(2.9f);
        EXPECT_TRUE(isOpen()) << c.kind;
        seconds(0.6f);  // the second close tick at 3 s, then 0.3 s of closing animation
        EXPECT_EQ(isOpen(), !c.closesByItself) << "kind " << c.kind << " after 3.5 s";
        // Kinds that stay open are removed by hand, or they would lie under the next pop-up and
        // could take its touches.
        if (held->getParent()) held->removeFromParent();

        // Set to true first because closing is expected to clear it; a kind that ignores the tap
        // must leave it set.
        HallBase::exitIsCun = true;
        show(Gongxi::create(c.kind, "Notice"));
        // The pop-in gets 20 frames before the tap. Together with the half second after it, that
        // is under one second, so a pop-up gone by then was closed by the tap and not by its
        // timer.
        driver.step(20);
        driver.tap(tide::Vec2(100, 100));
        seconds(0.5f);
        EXPECT_EQ(isOpen(), !c.closesOnTap) << "kind " << c.kind << " after a tap";
        EXPECT_EQ(HallBase::exitIsCun, !c.closesOnTap) << c.kind;
        if (held->getParent()) held->removeFromParent();
    }
}

TEST_F(PopupsTest, DragDoesNotCloseAndNothingBelowIsTouched) {
    show(Gongxi::create(3, "Leave the room?#Your catch is kept"));
    driver.step(20);
    driver.touchBegan(tide::Vec2(200, 200));
    driver.touchMoved(tide::Vec2(202, 230));
    // Only the sideways distance between start and end decides: 4 points keep the notice open,
    // while 3 points close it even with 60 points of upward movement.
    driver.touchEnded(tide::Vec2(204, 240));  // 4 points sideways
    seconds(1);
    EXPECT_TRUE(isOpen());
    driver.touchBegan(tide::Vec2(200, 200));
    driver.touchEnded(tide::Vec2(203, 260));  // 3 points sideways, however far up
    seconds(1);
    EXPECT_FALSE(isOpen());
    // Neither the drag nor the closing touch may reach the layer below.
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(PopupsTest, LvUpShowsTheLevelAndBonusAndClosesAfterTwoSeconds) {
    // Cleared first, so the true value seen after creation was set by LvUp.
    GameScene::bSaJingbi = false;
    LvUp* popup = show(LvUp::create(2, 6, 100, 10));
    std::vector<tide::LabelAtlas*> numbers;
    collect(popup, &numbers);
    std::vector<std::string> texts;
    for (auto* n : numbers) texts.push_back(n->getString());
    // Sorted as strings, which puts "10" before "100" and both before "6", so the check does not
    // depend on the order of the nodes.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"10", "100", "6"}));
    EXPECT_TRUE(GameScene::bSaJingbi);

    // The player keeps shooting while it is open.
    driver.tap(tide::Vec2(500, 300));
    EXPECT_EQ(touchesBelow, 1);
    // 114 frames are just short of the two seconds, and 12 more go past them.
    seconds(1.9f);
    EXPECT_TRUE(isOpen());
    seconds(0.2f);
    EXPECT_FALSE(isOpen());
}

// Both pop-ups grow out of the screen's centre and Gongxi shrinks back into it: the panel's
// centre stays on the screen's centre through every frame of the animations.
TEST_F(PopupsTest, PopupsGrowFromAndShrinkToTheScreenCentre) {
    const tide::Size screen = director()->getVisibleSize();
    const tide::Vec2 centre(screen.width / 2, screen.height / 2);
    // Takes the middle of the panel through its world transform, so the changing scale of the
    // pop-up around it is included. A pop-up scaling about a corner would move this point.
    auto panelCentre = [](tide::Node* popup) {
        tide::Node* panel = popup->getChildByTag(Gongxi::kBackgroundTag);
        const tide::Size size = panel->getContentSize();
        return panel->convertToWorldSpace(tide::Vec2(size.width / 2, size.height / 2));
    };
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "Gongxi" : "LvUp");
        tide::Node* popup = which == 0 ? static_cast<tide::Node*>(show(Gongxi::create(3, "Hi")))
                                       : show(LvUp::create(2, 6, 100, 10));
        bool grew = false;
        for (int frame = 0; frame < 30; ++frame) {
            // Proves that a growing phase was seen at all; with a pop-up at full size from the
            // start the centre checks would pass without testing an animation. Frame 0 is measured
            // before the first step.
            grew = grew || popup->getScale() < 0.9f;
            const tide::Vec2 at = panelCentre(popup);
            EXPECT_NEAR(at.x, centre.x, 0.5f) << "frame " << frame;
            EXPECT_NEAR(at.y, centre.y, 0.5f) << "frame " << frame;
            driver.step();
        }
        EXPECT_TRUE(grew);
        if (which == 0) {
            static_cast<Gongxi*>(popup)->exit();
            // Stops as soon as the notice has left the scene, because its place on the screen
            // means nothing after that.
            for (int frame = 0; frame < 15 && isOpen(); ++frame) {
                const tide::Vec2 at = panelCentre(popup);
                EXPECT_NEAR(at.x, centre.x, 0.5f) << "closing frame " << frame;
                EXPECT_NEAR(at.y, centre.y, 0.5f) << "closing frame " << frame;
                driver.step();
            }
        }
        popup->removeFromParent();
    }
}

TEST_F(PopupsTest, LvUpOfAnUnlockShowsNoNumber) {
    // With kind 1 the flag must remain false, unlike the level-up of kind 2 above, which sets it.
    GameScene::bSaJingbi = false;
    LvUp* popup = show(LvUp::create(1, 12, 0, 0));
    std::vector<tide::LabelAtlas*> numbers;
    collect(popup, &numbers);
    EXPECT_TRUE(numbers.empty());
    EXPECT_FALSE(GameScene::bSaJingbi);
}

}  // namespace

namespace {

TEST_F(PopupsTest, CloseButtonClosesOnceWithOneClick) {
    addBlankFrame("common_exit.png", 60, 60);
    addBlankFrame("common_exit_d.png", 60, 60);
    HallBase::exitIsCun = true;
    show(Gongxi::create(3, "Leave the room?"));
    driver.step(20);
    // Sounds made while opening are dropped, so the count below belongs to the tap alone.
    audio()->clear();
    // The button stands at (w - 60, h - 13) on the centred background.
    const tide::Size size = director()->getVisibleSize();
    // The background is 600 x 400 and centred, so the button lies 240 to the right of the screen's
    // centre and 187 above it.
    driver.tap(tide::Vec2(size.width / 2 - kBgWidth / 2 + kBgWidth - 60,
                          size.height / 2 - kBgHeight / 2 + kBgHeight - 13));
    seconds(0.5f);
    EXPECT_FALSE(isOpen());
    EXPECT_FALSE(HallBase::exitIsCun);
    // Kind 3 also closes on a tap anywhere, so one touch on the button could be handled twice; a
    // single click sound shows that it is not.
    EXPECT_EQ(audio()->effectPlays("music/common_button.mp3"), 1u);
}

TEST_F(PopupsTest, WaitingOverlayTakesEveryTouch) {
    for (int kind : {0, 1}) {
        show(Loading::create(kind));
        driver.tap(tide::Vec2(300, 300));
        EXPECT_EQ(touchesBelow, 0) << kind;
        held->removeFromParent();
    }
    // The same tap with no overlay left does arrive, which shows that the zeros above were the
    // overlay's doing and not a deaf listener.
    driver.tap(tide::Vec2(300, 300));
    EXPECT_EQ(touchesBelow, 1);
}

// The nodes under `node` in the order they are drawn: children by (z, arrival), those below z 0
// before the node, the rest after it.
void drawOrder(tide::Node* node, std::vector<tide::Node*>* out) {
    // A copy is sorted, so the node's own list of children keeps its order.
    std::vector<tide::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](tide::Node* a, tide::Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder())
            return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    // The recursion draws a child's whole subtree in the child's turn: everything under a child
    // below z 0 comes before the node itself.
    for (tide::Node* child : children)
        if (child->getLocalZOrder() < 0) drawOrder(child, out);
    out->push_back(node);
    for (tide::Node* child : children)
        if (child->getLocalZOrder() >= 0) drawOrder(child, out);
}

// Position in the drawing order, where a smaller number is drawn earlier and so lies underneath. A
// node that is not under root gets the length of the list.
size_t drawnAt(tide::Node* root, tide::Node* node) {
    std::vector<tide::Node*> order;
    drawOrder(root, &order);
    return static_cast<size_t>(std::find(order.begin(), order.end(), node) - order.begin());
}

// A notice over the unlocking screens, free gold or the login and account forms dims the pop-up
// under it, ribbon and all, and is drawn whole above it; over a bare screen, or a form kept
// hidden, it dims nothing.
TEST_F(PopupsTest, ANoticeOverAPopupDimsThatPopupAndStandsAboveItsRibbon) {
    addBlankFrame("common_bg_style_1.png", 800, 500);
    addBlankFrame("title_tishi.png", 200, 60);
    addBlankFrame("title_mfjb.png", 200, 60);
    // The ways the pop-up below is built: by UnlockPanel, by PopupPanel with its own dimmer, or by
    // buildPopupPanel, shown or hidden.
    enum Frame { kNone, kUnlockPanel, kSharedDimmer, kFormPanel, kHiddenForm };
    struct Case {
        const char* name;
        Frame frame;
        bool noticeInsidePopup;  // added to the pop-up itself, not beside it on the screen
        int kind;
        bool dimmed;
    };
    const Case cases[] = {
        {"bare screen", kNone, false, 2, false},
        {"unlock, beside", kUnlockPanel, false, 2, true},
        {"skills, inside", kUnlockPanel, true, 2, true},
        {"free gold, inside", kSharedDimmer, true, 2, true},
        {"free gold congrats", kSharedDimmer, true, 1, true},
        {"account congrats", kFormPanel, false, 4, true},
        {"login form notice", kFormPanel, false, 2, true},
        {"hidden form", kHiddenForm, false, 2, false},
    };
    const tide::Size screen = director()->getVisibleSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tide::Layer* popup = tide::Layer::create();
        tide::Node* ribbon = nullptr;
        if (c.frame == kUnlockPanel) {
            tide::Sprite* panel = UnlockPanel::build(popup, "title_tishi.png");
            // The title is the panel's newest child, so the last one is the ribbon.
            ribbon = panel->getChildren().back();
        } else if (c.frame == kSharedDimmer) {
            // The dimmer is a child of the pop-up and goes in before the panel, which is therefore
            // drawn over it.
            PopupPanel::addDimmer(popup);
            tide::Sprite* panel = PopupPanel::addPanel(popup, "common_bg_style_1.png");
            PopupPanel::addTitle(panel, "title_mfjb.png");
            ribbon = panel->getChildren().back();
        } else if (c.frame != kNone) {
            tide::Sprite* panel = buildPopupPanel(
                popup, "common_bg_style_1.png", [](const tide::Size&) { return tide::Vec2(); },
                nullptr);
            PopupPanel::addTitle(panel, "title_tishi.png");
            ribbon = panel->getChildren().back();
            // Hidden only after being built, so its panel is in the tree and the notice has to
            // look at visibility, not just presence.
            popup->setVisible(c.frame != kHiddenForm);
        }
        scene->addChild(popup, 1000);
        driver.step(20);

        // Inside or beside, the notice gets z 1000. Beside a pop-up of the same z it is drawn
        // later because it arrived later.
        Gongxi* notice = Gongxi::create(c.kind, "Too few diamonds");
        (c.noticeInsidePopup ? static_cast<tide::Node*>(popup) : scene)->addChild(notice, 1000);
        auto* dim = dynamic_cast<tide::LayerColor*>(notice->getChildByTag(Gongxi::kDimmerTag));
        // Fatal on a mismatch; a null dimmer in a case that expects none then skips the checks
        // below.
        ASSERT_EQ(dim != nullptr, c.dimmed);
        if (dim) {
            EXPECT_EQ(dim->getOpacity(), Gongxi::kDimmerOpacity);
            EXPECT_NE(dim->getName(), PopupPanel::kDimmerName);  // a notice is not a pop-up below
            tide::Node* panel = notice->getChildByTag(Gongxi::kBackgroundTag);
            // The ribbon must lie under the dimmer and the notice's panel over it, so the old
            // pop-up darkens completely and the notice not at all.
            EXPECT_LT(drawnAt(scene, ribbon), drawnAt(scene, dim));
            EXPECT_LT(drawnAt(scene, dim), drawnAt(scene, panel));
            // The whole screen is dimmed from the pop-in's first frame (scale 0.1) to its rest.
            for (int frame : {0, 30}) {
                if (frame > 0) driver.step(frame);
                // The corners are taken through the notice's transform. At scale 0.1 the dimmer
                // has to span ten times the screen in the notice's own units to cover it.
                const tide::Vec2 low = dim->convertToWorldSpace(tide::Vec2(0, 0));
                const tide::Vec2 high = dim->convertToWorldSpace(
                    tide::Vec2(dim->getContentSize().width, dim->getContentSize().height));
                EXPECT_LE(low.x, 0.5f) << frame;
                EXPECT_LE(low.y, 0.5f) << frame;
                EXPECT_GE(high.x, screen.width - 0.5f) << frame;
                EXPECT_GE(high.y, screen.height - 0.5f) << frame;
            }
        }
        // Both are removed so that the next case starts from a bare screen.
        notice->removeFromParent();
        popup->removeFromParent();
    }
}

}  // namespace
