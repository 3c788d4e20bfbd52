#pragma once

#include <vector>

#include "tide/scene/Node.h"

namespace tide {

class MenuItem;
class Touch;

// Holds menu items and presses them by touch. A touch that begins on an enabled, visible item is
// claimed (and swallowed); the item shows selected while the finger is on it and is activated
// when the finger lifts on it. A new menu sits at the centre of the visible area and is as large
// as it; its items are placed from its bottom-left corner.
class Menu : public Node {
  public:
    // Null entries are skipped, so a list may end with nullptr.
    template <typename... Items>
    static Menu* create(Items... items) {
        return createWithArray({static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);

    Menu();
    bool initWithArray(const std::vector<MenuItem*>& items);

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);

    void onExit() override;

    static constexpr float kDefaultPadding = 5.0f;

    // Touch handling, public so that tests and widgets can drive a menu directly.
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    MenuItem* getSelectedItem() const { return _selectedItem; }

  private:
    MenuItem* itemForTouch(const Touch* touch) const;
    bool isShownOnScreen() const;
    std::vector<MenuItem*> items() const;

    MenuItem* _selectedItem = nullptr;  // one of the children, while pressed
    bool _tracking = false;
    bool _enabled = true;
};

}  // namespace tide
