#pragma once

#include <functional>
#include <string>

#include "tide/scene/Node.h"

namespace tide {

class Sprite;

using MenuCallback = std::function<void(Ref* sender)>;

// Something a Menu can press. A disabled item ignores touches and shows its disabled look.
// Anchor (0.5, 0.5).
class MenuItem : public Node {
  public:
    MenuItem();

    void setCallback(MenuCallback callback) { _callback = std::move(callback); }
    // Calls the callback with this item as sender (when enabled).
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    bool isSelected() const { return _selected; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // The item's rectangle in its parent's space, the area a finger presses.
    Rect rect() const { return getBoundingBox(); }

  protected:
    MenuCallback _callback;
    bool _selected = false;
    bool _enabled = true;
};

// A label (any node) as a button: it zooms a little while pressed and turns grey when disabled.
class MenuItemLabel : public MenuItem {
  public:
    static MenuItemLabel* create(Node* label, MenuCallback callback = nullptr);
    bool initWithLabel(Node* label, MenuCallback callback);

    Node* getLabel() const { return _label; }
    void setLabel(Node* label);
    void setDisabledColor(const Color3B& color) { _disabledColor = color; }
    // Changes the text of a Label or LabelAtlas label, and the item's size with it.
    void setString(const std::string& text);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    static constexpr float kPressedZoom = 1.2f;

  private:
    Node* _label = nullptr;  // a child
    Color3B _disabledColor = Color3B(126, 126, 126);
    Color3B _colorBeforeDisabled = Color3B::WHITE;
    float _scaleBeforeSelected = 1.0f;
};

// Three nodes, one per state: normal, selected (pressed) and disabled. A missing selected or
// disabled image shows the normal one. The item is as large as its normal image.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, MenuCallback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  MenuCallback callback = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, MenuCallback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

  private:
    void replaceImage(Node*& slot, Node* image, int z);
    void updateImagesVisibility();

    Node* _normal = nullptr;  // children of the item
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// A MenuItemSprite whose images are pictures by name (files, or sheet frames of that name).
class MenuItemImage : public MenuItemSprite {
  public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 MenuCallback callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, MenuCallback callback = nullptr);
    bool initWithNormalImage(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disabledImage, MenuCallback callback);
};

}  // namespace tide
