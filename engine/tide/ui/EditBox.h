#pragma once

#include <functional>
#include <string>

#include "tide/scene/Node.h"

namespace tide {

class Label;
class Scale9Sprite;
class Touch;

namespace ui {

class EditBox;

class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) {}
    virtual void editBoxEditingDidEnd(EditBox* box) {}
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
    virtual void editBoxReturn(EditBox* box) {}
};

// A one-field text entry on a stretchable background. On the desktop a tap on the box focuses
// it; the backend then forwards typed text to the focused box:
//   if (auto* box = EditBox::getFocused()) box->insertText(utf8);   // SDL_TEXTINPUT
//   ... box->deleteBackward();                                      // Backspace
//   ... box->finishEditing();                                       // Return / Enter
// A tap outside the focused box also finishes editing. The maximum length counts characters
// (UTF-8 code points); 0 or less is no limit. Anchor (0.5, 0.5).
class EditBox : public Node {
  public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS,
    };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    static EditBox* create(const Size& size, Scale9Sprite* background);
    // The background picture by name (a file or a sheet frame), stretched to the size.
    static EditBox* create(const Size& size, const std::string& backgroundImage);

    EditBox();
    ~EditBox() override;
    bool initWithSizeAndBackground(const Size& size, Scale9Sprite* background);

    void setText(const std::string& text);
    const std::string& getText() const { return _text; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return _placeholder; }

    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName) { setFont(fontName, _fontSize); }
    void setFontSize(float fontSize) { setFont(_fontName, fontSize); }
    void setFontColor(const Color3B& color);
    void setFontColor(const Color4B& color);
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color4B& color);
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }

    void setMaxLength(int length);
    int getMaxLength() const { return _maxLength; }
    void setInputMode(InputMode mode) { _inputMode = mode; }
    InputMode getInputMode() const { return _inputMode; }
    void setInputFlag(InputFlag flag);
    InputFlag getInputFlag() const { return _inputFlag; }
    void setReturnType(KeyboardReturnType type) { _returnType = type; }
    KeyboardReturnType getReturnType() const { return _returnType; }
    void setDelegate(EditBoxDelegate* delegate) { _delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return _delegate; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    // --- desktop text input ------------------------------------------------------------------
    static EditBox* getFocused();
    // Told whenever the focused box changes (null: none); the backend starts or stops text input.
    static void setFocusObserver(std::function<void(EditBox*)> observer);

    void beginEditing();
    bool isEditing() const { return getFocused() == this; }
    // Appends as much of the text as the maximum length allows; control characters are dropped
    // and, except in ANY mode, so are line breaks.
    void insertText(const std::string& utf8);
    // Removes the last character.
    void deleteBackward();
    // Ends editing: editing-did-end, then return.
    void finishEditing();

    // What the box shows: the text (bullets for a password), or the placeholder when empty.
    std::string getDisplayedText() const;
    Label* getLabel() const { return _label; }

    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    bool onTouchBegan(Touch* touch);
    void onTouchEnded(Touch* touch);

    static constexpr float kTextPadding = 5.0f;

  private:
    void refreshLabel();
    bool containsWorldPoint(const Vec2& point) const;
    static void setFocused(EditBox* box);

    Scale9Sprite* _background = nullptr;  // child
    Label* _label = nullptr;              // child
    std::string _text;
    std::string _placeholder;
    std::string _fontName;
    float _fontSize = 20;
    Color4B _fontColor = Color4B::WHITE;
    std::string _placeholderFontName;
    float _placeholderFontSize = 0;  // 0: the text's size
    Color4B _placeholderColor = Color4B(180, 180, 180, 255);
    int _maxLength = 0;
    InputMode _inputMode = InputMode::SINGLE_LINE;
    InputFlag _inputFlag = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType _returnType = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* _delegate = nullptr;
    bool _enabled = true;
};

}  // namespace ui
}  // namespace tide
