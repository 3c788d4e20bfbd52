/*
 * Implements pressable items whose look follows their enabled and selected state. The label
 * variant shows state by scale and colour on a single child, while the sprite variant keeps up to
 * three image children and makes one visible; the image variant loads sprites and hands them to
 * the sprite variant. The child pointers are bare, so the removal overrides clear them before the
 * base class removes the node. Content size copies the label or normal image, and that size is
 * what a menu tests touches against.
 */
#include "tide/scene/MenuItem.h"

#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"

namespace tide {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

void MenuItem::activate() {
    // A disabled item, or one without a callback, does nothing.
    if (!_enabled || !_callback) return;
    RefPtr<MenuItem> keep(this);        // the callback may remove the item from its menu
    MenuCallback callback = _callback;  // ... or replace the callback
    callback(this);
}

// --- MenuItemLabel ---------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, MenuCallback callback) {
    return initAutoreleased(new MenuItemLabel(), [&](MenuItemLabel& item) {
        return item.initWithLabel(label, std::move(callback));
    });
}

bool MenuItemLabel::initWithLabel(Node* label, MenuCallback callback) {
    if (!init() || !label) return false;
    _callback = std::move(callback);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    // Null is ignored, so an item that has a label keeps it.
    if (!label || label == _label) return;
    // This calls the override below, which sets _label to null before the new label is stored.
    if (_label) removeChild(_label, true);
    _label = label;
    // With its lower left corner at the item's origin, an unscaled label exactly covers the
    // content size set below.
    label->setAnchorPoint(Vec2(0, 0));
    label->setIgnoreAnchorPointForPosition(false);
    label->setPosition(Vec2(0, 0));
    addChild(label);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::setString(const std::string& text) {
    // Text reaches a Label or a LabelAtlas; with another kind of node the text is ignored.
    if (auto* label = dynamic_cast<Label*>(_label)) label->setString(text);
    if (auto* atlas = dynamic_cast<LabelAtlas*>(_label)) atlas->setString(text);
    // New text can change the label's size, so the touch area has to be copied again.
    if (_label) setContentSize(_label->getContentSize());
}

void MenuItemLabel::removeChild(Node* child, bool cleanup) {
    if (child && child == _label) _label = nullptr;
    MenuItem::removeChild(child, cleanup);
}

void MenuItemLabel::removeAllChildrenWithCleanup(bool cleanup) {
    _label = nullptr;
    MenuItem::removeAllChildrenWithCleanup(cleanup);
}

void MenuItemLabel::selected() {
    if (!_enabled) return;
    // The scale is saved only on the first of repeated calls. Saving it again would store the
    // zoomed scale, and each press would enlarge the item further.
    if (!_selected) _scaleBeforeSelected = getScale();
    MenuItem::selected();
    setScale(_scaleBeforeSelected * kPressedZoom);
}

void MenuItemLabel::unselected() {
    if (!_enabled) return;
    // Without a preceding selected() the saved scale is not meaningful, so the current one is
    // kept.
    if (_selected) setScale(_scaleBeforeSelected);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Needed for the saved colour: disabling twice would otherwise store the disabled colour as
    // the one to restore.
    if (enabled == _enabled) return;
    if (_label) {
        if (!enabled) {
            _colorBeforeDisabled = _label->getColor();
            _label->setColor(_disabledColor);
        } else {
            _label->setColor(_colorBeforeDisabled);
        }
    }
    MenuItem::setEnabled(enabled);
}

// --- MenuItemSprite --------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       MenuCallback callback) {
    return initAutoreleased(new MenuItemSprite(), [&](MenuItemSprite& item) {
        return item.initWithNormalSprite(normal, selected, disabled, std::move(callback));
    });
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          MenuCallback callback) {
    // A normal image is required; the selected and disabled ones may be null.
    if (!init() || !normal) return false;
    _callback = std::move(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the image in one of the three slots; slot is a reference, so the member itself changes. A
// null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (image == slot) return;
    // Calling the base version avoids the override's slot search and its visibility update in the
    // middle of the swap.
    if (slot) MenuItem::removeChild(slot, true);
    slot = image;
    if (image) {
        // The images fill the item from its bottom-left corner, whatever their own anchor.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image, z);
    }
    updateImagesVisibility();
}

void MenuItemSprite::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // All three slots are checked because one node may have been given for more than one state.
    for (Node** slot : {&_normal, &_selectedImage, &_disabled}) {
        if (*slot == child) *slot = nullptr;
    }
    MenuItem::removeChild(child, cleanup);
    updateImagesVisibility();
}

void MenuItemSprite::removeAllChildrenWithCleanup(bool cleanup) {
    _normal = _selectedImage = _disabled = nullptr;
    MenuItem::removeAllChildrenWithCleanup(cleanup);
}

void MenuItemSprite::setNormalImage(Node* image) {
    // Null is refused here, unlike in the two setters below, because the normal image sets the
    // size and is the fallback for the other states.
    if (!image) return;
    replaceImage(_normal, image, 0);
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image, 0);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image, 0);
}

// Starts from the normal image and replaces it only if the state has an image of its own. A
// disabled item without a disabled image therefore shows the normal one, even if it was selected.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normal;
    if (!_enabled && _disabled) shown = _disabled;
    if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    for (Node* image : {_normal, _selectedImage, _disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    // The base call comes first because updateImagesVisibility reads the state it changes.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Dropping the selection means that enabling the item again shows the normal image, not the
    // pressed one.
    if (!enabled) _selected = false;
    updateImagesVisibility();
}

// --- MenuItemImage ---------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, MenuCallback callback) {
    // An empty name stands for "no disabled image".
    return create(normalImage, selectedImage, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, MenuCallback callback) {
    return initAutoreleased(new MenuItemImage(), [&](MenuItemImage& item) {
        return item.initWithNormalImage(normalImage, selectedImage, disabledImage,
                                        std::move(callback));
    });
}

bool MenuItemImage::initWithNormalImage(const std::string& normalImage,
                                        const std::string& selectedImage,
                                        const std::string& disabledImage, MenuCallback callback) {
    // Unlike the other two, this name is not checked for being empty; if no sprite results,
    // initWithNormalSprite returns false.
    Node* normal = Sprite::create(normalImage);
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    return initWithNormalSprite(normal, selected, disabled, std::move(callback));
}

}  // namespace tide
