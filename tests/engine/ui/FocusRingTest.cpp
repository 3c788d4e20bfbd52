/*
 * Drives a keyboard focus ring over a small headless scene and checks where each arrow takes the
 * focus and what Enter presses. Keys go through the real event dispatcher, followed by one driver
 * step, and the outcome is read from the ring and from the names that the button callbacks
 * collect. A pop-up scope and a plain focusable node are then added to the same six-button screen
 * to see how they change the choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/Layer.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/ui/FocusRing.h"

using namespace tide;
using ui::FocusRing;
using K = EventKeyboard::KeyCode;

namespace {

// A screen of six 100 x 60 buttons named A..F, E disabled, and a ring:
//   A (200, 400)   B (500, 400)   C (800, 400)
//   D (200, 150)   E (500, 150)   F (800, 170)
class FocusRingTest : public HeadlessTest {
  protected:
    FocusRingTest() {
        Scene* scene = Scene::create();
        screen = Layer::create();
        scene->addChild(screen);
        menu = addMenu(screen, {{"A", 200, 400}, {"B", 500, 400}, {"C", 800, 400},
                                {"D", 200, 150}, {"E", 500, 150}, {"F", 800, 170}});
        item("E")->setEnabled(false);
        ring = FocusRing::create();
        screen->addChild(ring, FocusRing::kZOrder);
        director()->runWithScene(scene);
        driver.step();
    }

    struct Spot {
        const char* name;
        float x, y;
    };
    Menu* addMenu(Node* parent, const std::vector<Spot>& spots) {
        Menu* m = Menu::create();
        // With the menu at the origin, the buttons' positions are screen coordinates, as in the
        // plan above.
        m->setPosition(0, 0);
        for (const Spot& s : spots) {
            Node* look = Node::create();
            look->setContentSize(Size(100, 60));
            std::string name = s.name;
            // The name is captured by value, because the callback runs long after this loop's
            // variable is gone.
            auto* button = MenuItemSprite::create(look, nullptr, [this, name](Ref*) {
                pressed.push_back(name);
            });
            button->setName(name);
            button->setPosition(s.x, s.y);
            m->addChild(button);
        }
        parent->addChild(m);
        return m;
    }
    // Searches the screen's own menu only, not a pop-up's. The cast holds because addMenu puts
    // nothing but menu items into it.
    MenuItem* item(const std::string& name) {
        for (Node* child : menu->getChildren())
            if (child->getName() == name) return static_cast<MenuItem*>(child);
        return nullptr;
    }
    // Returns "" both when nothing has the focus and when the focused node has no name, so a test
    // that must tell these apart asks the ring itself.
    std::string key(K code) {
        director()->getEventDispatcher()->handleKeyPressed(code);
        director()->getEventDispatcher()->handleKeyReleased(code);
        driver.step();
        Node* focused = ring->getFocused();
        return focused ? focused->getName() : "";
    }
    bool ringShown() const {
        for (Node* edge : ring->getChildren())
            if (edge->isVisible()) return true;
        return false;
    }

    Layer* screen = nullptr;
    Menu* menu = nullptr;
    FocusRing* ring = nullptr;
    std::vector<std::string> pressed;
};

}  // namespace

TEST_F(FocusRingTest, ArrowsMoveToTheNearestEnabledItemThatWayAndEnterPressesIt) {
    EXPECT_FALSE(ringShown()) << "no ring before a key asks for it";
    // Each row starts from where the one before left the focus, so the order matters. Going left
    // from F (800, 170), D is only 20 off the line while B is 230 off it.
    const struct {
        K key;
        const char* focused;
    } kWalk[] = {
        {K::KEY_DOWN_ARROW, "B"},   // the first move: the item nearest the middle
        {K::KEY_RIGHT_ARROW, "C"},
        {K::KEY_DOWN_ARROW, "F"},
        {K::KEY_LEFT_ARROW, "D"},   // E is disabled; D lies straighter that way than B
        {K::KEY_UP_ARROW, "A"},
        {K::KEY_LEFT_ARROW, "A"},   // nothing further: the focus stays
        {K::KEY_RIGHT_ARROW, "B"},
    };
    for (const auto& step : kWalk)
        EXPECT_EQ(key(step.key), step.focused) << "after key " << static_cast<int>(step.key);
    EXPECT_TRUE(ringShown());
    // Moving the focus must not press anything.
    EXPECT_TRUE(pressed.empty());
    key(K::KEY_ENTER);
    EXPECT_EQ(pressed, std::vector<std::string>{"B"});
}

TEST_F(FocusRingTest, AShownScopeKeepsTheFocusAmongItsOwnItems) {
    // Gives the screen's item the focus first, so that there is something for the pop-up to take
    // away.
    EXPECT_EQ(key(K::KEY_DOWN_ARROW), "B");
    Layer* popup = Layer::create();
    FocusRing::markScope(popup);
    addMenu(popup, {{"OK", 500, 250}, {"Close", 700, 350}});
    screen->addChild(popup, 1000);
    // No key is sent: one step is enough for the ring to drop an item that the new scope covers.
    driver.step();
    EXPECT_EQ(ring->getFocused(), nullptr) << "the screen's item is under the pop-up";
    // The focus starts afresh, at the item nearest the middle (512, 288): OK is 12 and 38 away
    // along the axes, Close 188 and 62.
    EXPECT_EQ(key(K::KEY_DOWN_ARROW), "OK");
    EXPECT_EQ(key(K::KEY_RIGHT_ARROW), "Close");
    EXPECT_EQ(key(K::KEY_LEFT_ARROW), "OK");
    key(K::KEY_ENTER);
    EXPECT_EQ(pressed, std::vector<std::string>{"OK"});

    // The pop-up stays a child of the screen, so it is visibility that counts, not removal.
    popup->setVisible(false);
    EXPECT_EQ(key(K::KEY_UP_ARROW), "B") << "a hidden scope gives the screen back";
}

TEST_F(FocusRingTest, AFocusableNodeOfItsOwnIsPressedByItsCallback) {
    Node* card = Node::create();
    card->setContentSize(Size(200, 200));
    // The card spans 412 to 612 across and 188 to 388 up, so its middle is (512, 288), nearer than
    // B, which is 112 higher.
    card->setPosition(412, 188);  // its middle is the screen's
    screen->addChild(card);
    int presses = 0;
    FocusRing::makeFocusable(card, [&presses] { ++presses; });
    driver.step();
    EXPECT_EQ(key(K::KEY_DOWN_ARROW), "") << "the card, which has no name";
    // Compared by pointer, since the empty name alone would also fit a ring with no focus.
    EXPECT_EQ(ring->getFocused(), card);
    key(K::KEY_ENTER);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(pressed.empty());
}
