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
        KEY_P = 80,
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
