/*
 * Drives a menu with simulated touches and checks which item is selected, which callback runs and
 * whether the touch goes on to a listener underneath. The fixture builds a fresh menu for each
 * test, and the item callbacks and that listener raise counters that the tests compare. A press is
 * spelled out as touchBegan, touchMoved and touchEnded where its stages matter; tap covers a whole
 * press. The tests of missing pictures and of alignment call the items and menu directly.
 */
#include "NodeTestSupport.h"

#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/Label.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"

using namespace tide;
using namespace nodetest;

namespace {

// A menu at (0, 0) with two 40 x 20 sprite items centred at (100, 100) and (200, 100), and a
// listener below everything that counts the touches that reach it.
class MenuTest : public NodeTest {
  protected:
    // The base SetUp must run first because it creates the scene that the menu joins, and the
    // texture must exist before makeItem builds sprites from it.
    void SetUp() override {
        NodeTest::SetUp();
        tex = makeTexture(40, 20);
        first = makeItem(&firstPresses);
        second = makeItem(&secondPresses);
        first->setPosition(100, 100);
        second->setPosition(200, 100);
        menu = Menu::create(first, second, nullptr);
        menu->setPosition(0, 0);
        scene->addChild(menu);

        auto* below = EventListenerTouchOneByOne::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBelow;
            return true;
        };
        // Priority 10 puts this listener behind the menu's, so touchesBelow rises when the menu
        // leaves a touch unclaimed.
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 10);
        driver.step(1);
    }

    // All three pictures share one texture, so the tests tell the states apart by which image is
    // visible. The callback writes through `presses`, so that counter must outlive the item.
    MenuItemSprite* makeItem(int* presses) {
        return MenuItemSprite::create(
            Sprite::createWithTexture(tex.get()), Sprite::createWithTexture(tex.get()),
            Sprite::createWithTexture(tex.get()), [presses, this](Ref* sender) {
                ++*presses;
                lastSender = sender;
            });
    }

    RefPtr<Texture2D> tex;
    Menu* menu = nullptr;
    MenuItemSprite* first = nullptr;
    MenuItemSprite* second = nullptr;
    int firstPresses = 0, secondPresses = 0, touchesBelow = 0;
    Ref* lastSender = nullptr;
};

// An item centred at (100, 100) covers x 80 to 120 and y 90 to 110, so the small drift from press
// to release stays on it and must not cancel the press.
TEST_F(MenuTest, ReleaseOnTheItemActivatesItOnce) {
    driver.touchBegan(Vec2(110, 105));
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(first->getSelectedImage()->isVisible());
    EXPECT_FALSE(first->getNormalImage()->isVisible());
    EXPECT_EQ(firstPresses, 0) << "nothing happens before the finger lifts";
    driver.touchEnded(Vec2(112, 104));
    EXPECT_EQ(firstPresses, 1);
    EXPECT_EQ(lastSender, first);
    EXPECT_EQ(secondPresses, 0);
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(first->getNormalImage()->isVisible());
    EXPECT_EQ(touchesBelow, 0) << "a claimed touch is swallowed";
}

// The first item ends at x = 120 and the second begins at 180, so (150, 100) hits neither. The
// item under the finger at release is activated, whichever item the press began on.
TEST_F(MenuTest, SelectionFollowsTheFingerAndReleaseOutsideCancels) {
    driver.touchBegan(Vec2(100, 100));
    driver.touchMoved(Vec2(150, 100));  // between the items
    EXPECT_FALSE(first->isSelected());
    driver.touchMoved(Vec2(105, 95));  // back on it
    EXPECT_TRUE(first->isSelected());
    driver.touchMoved(Vec2(300, 300));
    driver.touchEnded(Vec2(300, 300));
    EXPECT_EQ(firstPresses, 0);
    EXPECT_FALSE(first->isSelected());

    // Sliding onto the other item and lifting there presses that one, not the first.
    driver.touchBegan(Vec2(100, 100));
    driver.touchMoved(Vec2(200, 100));
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    driver.touchEnded(Vec2(200, 100));
    EXPECT_EQ(firstPresses, 0);
    EXPECT_EQ(secondPresses, 1);
}

// touchesBelow is not reset between steps, so each unclaimed tap must raise it by exactly one.
TEST_F(MenuTest, DisabledHiddenOrMissedItemsDoNotClaimTheTouch) {
    first->setEnabled(false);
    EXPECT_TRUE(first->getDisabledImage()->isVisible());
    EXPECT_FALSE(first->getNormalImage()->isVisible());
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(firstPresses, 0);
    EXPECT_EQ(touchesBelow, 1);

    second->setVisible(false);
    driver.tap(Vec2(200, 100));
    EXPECT_EQ(secondPresses, 0);
    EXPECT_EQ(touchesBelow, 2);

    driver.tap(Vec2(500, 500));  // on no item
    EXPECT_EQ(touchesBelow, 3);

    menu->setEnabled(false);
    // Enabled again so that the menu's own disabled state is the sole reason for the tap to pass
    // through.
    first->setEnabled(true);
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(firstPresses, 0);
    EXPECT_EQ(touchesBelow, 4);

    menu->setEnabled(true);
    menu->setVisible(false);
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(firstPresses, 0);
    EXPECT_EQ(touchesBelow, 5);
}

// Moved to (110, 100), the second item covers x 90 to 130, so a tap at x = 105 lies on both. The
// callback detaches the menu while it is still handling the touch, which it has to survive.
TEST_F(MenuTest, ItemsOnTopWinAndCallbacksMayRemoveTheMenu) {
    // Overlapping items: the one drawn last (higher z) is pressed.
    second->setPosition(110, 100);
    second->setLocalZOrder(5);
    first->setCallback([this](Ref*) {
        ++firstPresses;
        menu->removeFromParent();
    });
    second->setCallback([this](Ref*) {
        ++secondPresses;
        menu->removeFromParent();
    });
    driver.tap(Vec2(105, 100));
    EXPECT_EQ(secondPresses, 1);
    EXPECT_EQ(firstPresses, 0);
    driver.step(2);  // the menu is gone; nothing is left to press
    driver.tap(Vec2(105, 100));
    EXPECT_EQ(secondPresses, 1);
}

TEST_F(MenuTest, ItemsRemovedWhilePressedAreForgotten) {
    driver.touchBegan(Vec2(100, 100));
    // The press already belongs to the first item here, so the menu must forget it before the move
    // and release arrive.
    menu->removeAllChildren();
    driver.touchMoved(Vec2(101, 100));
    driver.touchEnded(Vec2(101, 100));
    EXPECT_EQ(firstPresses, 0);

    // An item that loses its pictures keeps working without them.
    MenuItemSprite* item = makeItem(&secondPresses);
    // Both calls below switch pictures, so they must cope with having none, and the getter must
    // return null for a removed sprite.
    item->removeAllChildren();
    item->selected();
    item->setEnabled(false);
    EXPECT_EQ(item->getNormalImage(), nullptr);
}

TEST_F(MenuTest, MenuItemImageWithMissingSelectedPictureShowsTheNormalOne) {
    MenuItemSprite* item = MenuItemSprite::create(Sprite::createWithTexture(tex.get()), nullptr);
    item->selected();
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(item->getContentSize(), Size(40, 20));
    EXPECT_EQ(MenuItemImage::create("missing_normal.png", "missing_pressed.png"), nullptr);
}

TEST_F(MenuTest, AlignsItemsWithPadding) {
    MenuItemSprite* a = MenuItemSprite::create(Sprite::createWithTexture(tex.get()), nullptr);
    MenuItemSprite* b = MenuItemSprite::create(Sprite::createWithTexture(tex.get()), nullptr);
    MenuItemSprite* c = MenuItemSprite::create(Sprite::createWithTexture(tex.get()), nullptr);
    b->setScale(2);  // 80 x 40 on screen
    Menu* m = Menu::create(a, b, c);
    EXPECT_EQ(m->getPosition(), Vec2(512, 288));  // a new menu sits at the centre
    // The row starts at -90, so a is centred at -90 + 20 = -70, b at -90 + 40 + 10 + 40 = 0 and c
    // at 70. The scaled width of b counts, not its content size.
    m->alignItemsHorizontallyWithPadding(10);
    // 40 + 10 + 80 + 10 + 40 = 180 wide, centred on the menu's origin.
    EXPECT_EQ(a->getPosition(), Vec2(-70, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(70, 0));
    // The column's top is at 60, which puts a at 60 - 10 = 50. The x offsets of the row must
    // return to 0.
    m->alignItemsVerticallyWithPadding(20);
    // 20 + 20 + 40 + 20 + 20 = 120 high, first on top.
    EXPECT_EQ(a->getPosition(), Vec2(0, 50));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(c->getPosition(), Vec2(0, -50));
}

TEST_F(MenuTest, LabelItemZoomsWhilePressedAndGreysWhenDisabled) {
    Label* text = Label::createWithSystemFont("Start", "", 20);
    int presses = 0;
    MenuItemLabel* item = MenuItemLabel::create(text, [&](Ref*) { ++presses; });
    item->setPosition(300, 300);
    menu->addChild(item);
    driver.touchBegan(Vec2(300, 300));
    EXPECT_FLOAT_EQ(item->getScale(), MenuItemLabel::kPressedZoom);
    driver.touchEnded(Vec2(300, 300));
    EXPECT_FLOAT_EQ(item->getScale(), 1);
    EXPECT_EQ(presses, 1);
    item->setEnabled(false);
    EXPECT_NE(text->getColor(), Color3B::WHITE);
    driver.tap(Vec2(300, 300));
    EXPECT_EQ(presses, 1);
    item->setEnabled(true);
    EXPECT_EQ(text->getColor(), Color3B::WHITE);

    const float shortWidth = item->getContentSize().width;
    // New text must resize the item along with its label, or the two sizes would drift apart.
    item->setString("Start the game");
    EXPECT_GT(item->getContentSize().width, shortWidth);
    EXPECT_EQ(item->getContentSize(), text->getContentSize());
}

}  // namespace
