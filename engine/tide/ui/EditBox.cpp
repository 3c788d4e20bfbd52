/*
 * Keeps one UTF-8 string, shows it through a child label and edits it only at its end; there is no
 * cursor. A file-wide pointer names the box being edited, so at most one box has the focus, and
 * the typing methods do nothing on a box that lacks it. A tap leads from onTouchBegan through
 * onTouchEnded to beginEditing. An accepted edit changes the string, redraws the label through
 * refreshLabel and then tells the delegate. Editing ends in finishEditing, reached by a tap
 * outside, by disabling the box or by leaving the scene.
 */
#include "tide/ui/EditBox.h"

#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/Label.h"
#include "tide/scene/Scale9Sprite.h"

namespace tide {
namespace ui {

namespace {

// A plain pointer that does not keep the box alive, so onExit and the destructor must clear it or
// it would dangle.
EditBox* s_focused = nullptr;

// A function-local static is built on first use, so the observer can be set during static
// initialisation whatever the order of the files.
std::function<void(EditBox*)>& focusObserver() {
    static std::function<void(EditBox*)> observer;
    return observer;
}

// UTF-8 continuation bytes have the form 10xxxxxx: 0xA9 & 0xC0 gives 0x80, while a lead byte such
// as 0xC3 gives 0xC0 and ASCII gives 0x00 or 0x40.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

size_t countCharacters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) {
        if (!isContinuation(c)) ++n;
    }
    return n;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    return initAutoreleased(new EditBox(), [&](EditBox& box) {
        return box.initWithSizeAndBackground(size, background);
    });
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundImage) {
    return create(size, Scale9Sprite::create(backgroundImage));
}

EditBox::EditBox() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

EditBox::~EditBox() {
    // Only the observer is told here. finishEditing would take a reference to an object already
    // being destroyed and call the delegate with it.
    if (s_focused == this) setFocused(nullptr);
}

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* background) {
    if (!init()) return false;
    setContentSize(size);
    if (background) {
        _background = background;
        background->setPreferredSize(size);
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
        // The negative order puts the background behind the label.
        addChild(background, -1);
    }
    _label = Label::createWithSystemFont("", _fontName, _fontSize);
    _label->setAnchorPoint(Vec2(0, 0.5f));
    _label->setPosition(Vec2(kTextPadding, size.height * 0.5f));
    addChild(_label);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    refreshLabel();
    return true;
}

// The length limit and the control-character filter apply to typed text; text set here is stored
// whole, and the delegate is not told.
void EditBox::setText(const std::string& text) {
    _text = text;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    _placeholder = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    _fontName = fontName;
    // A size of 0 or less keeps the present one.
    if (fontSize > 0) _fontSize = fontSize;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    setFontColor(Color4B(color, 255));
}

void EditBox::setFontColor(const Color4B& color) {
    _fontColor = color;
    refreshLabel();
}

// Stored as given; an empty name or a size of 0 or less makes refreshLabel use the text's font
// name or size.
void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    _placeholderFontName = fontName;
    _placeholderFontSize = fontSize;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    setPlaceholderFontColor(Color4B(color, 255));
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    _placeholderColor = color;
    refreshLabel();
}

// Text already longer is not cut; the limit takes effect at the next insertText.
void EditBox::setMaxLength(int length) {
    _maxLength = length;
}

void EditBox::setInputFlag(InputFlag flag) {
    _inputFlag = flag;
    refreshLabel();
}

void EditBox::setEnabled(bool enabled) {
    // Set before finishEditing, so a delegate that calls beginEditing from its callbacks is
    // refused.
    _enabled = enabled;
    if (!enabled && isEditing()) finishEditing();
}

std::string EditBox::getDisplayedText() const {
    // Tested before the password flag, so the placeholder stays readable in a password box.
    if (_text.empty()) return _placeholder;
    if (_inputFlag != InputFlag::PASSWORD) return _text;
    std::string bullets;
    // One bullet per code point, not per byte: a two-byte "é" gives a single bullet.
    for (size_t i = countCharacters(_text); i > 0; --i) bullets += "\xe2\x97\x8f";
    return bullets;
}

void EditBox::refreshLabel() {
    // The label is missing before initialisation and after its removal; setters still store their
    // values then.
    if (!_label) return;
    const bool placeholder = _text.empty();
    if (placeholder) {
        _label->setSystemFontName(_placeholderFontName.empty() ? _fontName : _placeholderFontName);
        _label->setSystemFontSize(_placeholderFontSize > 0 ? _placeholderFontSize : _fontSize);
        _label->setTextColor(_placeholderColor);
    } else {
        _label->setSystemFontName(_fontName);
        _label->setSystemFontSize(_fontSize);
        _label->setTextColor(_fontColor);
    }
    _label->setString(getDisplayedText());
    // Text wider than the box shows its end, where typing happens.
    const Size& box = getContentSize();
    // Measured after setString, since the width depends on the new text. With a box 200 wide the
    // room is 190: text 100 wide starts at 5, text 250 wide starts at 200 - 5 - 250 = -55 and so
    // ends at 195.
    const float room = box.width - 2 * kTextPadding;
    const float width = _label->getContentSize().width * _label->getScaleX();
    const float x = width > room ? box.width - kTextPadding - width : kTextPadding;
    _label->setPosition(Vec2(x, box.height * 0.5f));
}

EditBox* EditBox::getFocused() {
    return s_focused;
}

void EditBox::setFocusObserver(std::function<void(EditBox*)> observer) {
    focusObserver() = std::move(observer);
}

void EditBox::setFocused(EditBox* box) {
    if (s_focused == box) return;
    // Changed before the observer runs, so getFocused already gives the new box inside it.
    s_focused = box;
    if (focusObserver()) focusObserver()(box);
}

void EditBox::beginEditing() {
    if (!_enabled || isEditing()) return;
    // The other box finishes first, so its delegate hears the end before this one hears the
    // beginning, and the observer gets null and then this box.
    if (EditBox* other = s_focused) other->finishEditing();
    setFocused(this);
    if (_delegate) {
        // The delegate may remove the box in its callback; this reference keeps it alive until the
        // call returns.
        RefPtr<EditBox> keep(this);
        _delegate->editBoxEditingDidBegin(this);
    }
}

void EditBox::insertText(const std::string& utf8) {
    if (!isEditing()) return;
    size_t count = countCharacters(_text);
    std::string added;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = 1;
        // Takes a lead byte together with its continuation bytes, so a character is added whole or
        // not at all.
        while (i + len < utf8.size() && isContinuation(static_cast<unsigned char>(utf8[i + len]))) {
            ++len;
        }
        const unsigned char first = static_cast<unsigned char>(utf8[i]);
        const bool lineBreak = first == '\n' || first == '\r';
        const bool control = first < 0x20 || first == 0x7F;
        const bool allowed = !control || (lineBreak && _inputMode == InputMode::ANY);
        // A continuation byte can come first only at the very start of the input, as the loop
        // above swallows the others; such a headless run is dropped.
        if (allowed && !isContinuation(first)) {
            // Stops at the first character that does not fit. With a limit of 5 and "abcd" in the
            // box, typing "éx" adds "é" and leaves out "x".
            if (_maxLength > 0 && count >= static_cast<size_t>(_maxLength)) break;
            added += utf8.substr(i, len);
            ++count;
        }
        i += len;
    }
    if (added.empty()) return;
    _text += added;
    refreshLabel();
    if (_delegate) {
        RefPtr<EditBox> keep(this);
        _delegate->editBoxTextChanged(this, _text);
    }
}

void EditBox::deleteBackward() {
    if (!isEditing() || _text.empty()) return;
    // Steps back from the last byte to the start of its character: "aé" is 61 C3 A9, so end goes
    // from 2 to 1 and "a" remains.
    size_t end = _text.size() - 1;
    while (end > 0 && isContinuation(static_cast<unsigned char>(_text[end]))) --end;
    _text.erase(end);
    refreshLabel();
    if (_delegate) {
        RefPtr<EditBox> keep(this);
        _delegate->editBoxTextChanged(this, _text);
    }
}

void EditBox::finishEditing() {
    if (!isEditing()) return;
    // The focus goes first, so isEditing is false in the callbacks and a nested finishEditing
    // returns at once.
    setFocused(nullptr);
    if (_delegate) {
        RefPtr<EditBox> keep(this);
        EditBoxDelegate* delegate = _delegate;
        delegate->editBoxEditingDidEnd(this);
        // The first callback may have replaced or cleared the delegate, perhaps because it was
        // destroyed; the return call is then skipped.
        if (_delegate == delegate) delegate->editBoxReturn(this);
    }
}

bool EditBox::containsWorldPoint(const Vec2& point) const {
    return Rect(Vec2(), getContentSize()).containsPoint(convertToNodeSpace(point));
}

bool EditBox::onTouchBegan(Touch* touch) {
    const bool inside = containsWorldPoint(touch->getLocation());
    if (!inside) {
        // Comes before the visibility test, so a tap elsewhere ends editing even when the box is
        // hidden.
        if (isEditing()) finishEditing();
        return false;
    }
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return _enabled;
}

void EditBox::onTouchEnded(Touch* touch) {
    // Focus is taken on release, so a finger that slid off the box does not start editing.
    if (containsWorldPoint(touch->getLocation())) beginEditing();
}

void EditBox::removeChild(Node* child, bool cleanup) {
    // Forgotten before the base class lets go of the child, so refreshLabel cannot touch a freed
    // label.
    if (child && child == _label) _label = nullptr;
    if (child && child == _background) _background = nullptr;
    Node::removeChild(child, cleanup);
}

void EditBox::removeAllChildrenWithCleanup(bool cleanup) {
    _label = nullptr;
    _background = nullptr;
    Node::removeAllChildrenWithCleanup(cleanup);
}

void EditBox::onExit() {
    // Keys must not reach a box that is off screen (or about to be freed).
    if (isEditing()) finishEditing();
    Node::onExit();
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Clipping hides the start of long text, which refreshLabel places left of the box.
    visitClippedToContent(renderer, parentToWorld);
}

}  // namespace ui
}  // namespace tide
