#pragma once

#include <functional>

#include "tide/base/Ref.h"
#include "tide/scene/Node.h"

namespace tide {

class EventListenerKeyboard;
class LayerColor;

namespace ui {

// A focus for players without a pointer: a ring around one focusable item of the topmost focus
// scope, moved by the arrow keys (which a pad's d-pad and left stick also are) to the nearest
// item in that direction, and pressed by Enter (a pad's A). A screen adds one ring; its pop-ups
// mark themselves as focus scopes, and while the topmost running, shown scope stands, the focus
// stays among its own items (a scope within it keeps its items to itself). Focusable are the
// shown, enabled menu items of a shown, enabled menu, and any node made focusable with a press of
// its own (a card of a touch-driven list). The ring shows only once an arrow or Enter was used,
// so a mouse player never sees it; the back key is left to the screens.
class FocusRing : public Node {
  public:
    enum class Direction { Left, Right, Up, Down };

    // scopesOnly: the ring acts only while a scope stands (a play screen whose own keys steer
    // something else, whose pop-ups still want the focus).
    static FocusRing* create(bool scopesOnly = false);
    bool init(bool scopesOnly);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Marks `node` as a focus scope.
    static void markScope(Node* node);
    // Makes a node that is not a menu item focusable; `press` runs when it is pressed.
    static void makeFocusable(Node* node, std::function<void()> press);

    // The focused item, after checking that it is still focusable (else none).
    Node* getFocused();
    // Moves the focus (the first move focuses the item nearest the middle of the screen);
    // false when nothing is focusable there.
    bool move(Direction direction);
    // Presses the focused item as a tap on it would; false when none is focused.
    bool press();

    // Where a screen adds its ring: over everything, its pop-ups too.
    static constexpr int kZOrder = 1 << 20;
    // The ring's own pieces, a gap of this many design pixels around the item.
    static constexpr float kMargin = 6.0f;
    static constexpr float kThickness = 4.0f;

  private:
    void listen();
    void showRing();

    RefPtr<EventListenerKeyboard> _keys;
    RefPtr<Node> _focused;
    LayerColor* _edges[4] = {};
    bool _scopesOnly = false;
};

}  // namespace ui
}  // namespace tide
