#pragma once

#include "tide/core/Event.h"

namespace tide {

class EventKeyboard : public Event {
  public:
    // KEY_BACK is 6: the back button, which window backends map from Escape and Backspace.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_BACK = 6,
        KEY_ESCAPE = KEY_BACK,
        KEY_MENU = 15,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        // The desktop's play keys (a window backend maps the main and the keypad keys alike).
        KEY_MINUS = 73,
        KEY_PLUS = 89,
        KEY_1 = 77,
        KEY_2 = 78,
        KEY_3 = 79,
        KEY_4 = 80,
        KEY_5 = 81,
        KEY_6 = 82,
        KEY_L = 135,
        KEY_P = 139,
    };

    EventKeyboard(KeyCode code, bool pressed)
        : Event(Type::KEYBOARD), _keyCode(code), _pressed(pressed) {}

    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

  private:
    KeyCode _keyCode;
    bool _pressed;
};

}  // namespace tide
