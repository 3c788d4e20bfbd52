#pragma once

#include "tide/core/Event.h"

namespace tide {

// A game controller's news: it came, it left, a button went down or up, an axis moved. Pads are
// numbered from 0 in the order they came: a pad takes the lowest number no connected pad holds,
// so a pad that leaves and comes back (or its replacement) gets its number back. Buttons and axes
// follow the usual twin-stick layout. Stick axes run from -1 to 1 with up and right positive (as
// design space's y); triggers from 0 (released) to 1.
class EventController : public Event {
  public:
    static constexpr int MAX_PADS = 4;

    enum class Kind { CONNECTED, DISCONNECTED, BUTTON_PRESSED, BUTTON_RELEASED, AXIS_MOVED };
    enum class Button : int {
        A,
        B,
        X,
        Y,
        BACK,
        GUIDE,
        START,
        LEFT_STICK,
        RIGHT_STICK,
        LEFT_SHOULDER,
        RIGHT_SHOULDER,
        DPAD_UP,
        DPAD_DOWN,
        DPAD_LEFT,
        DPAD_RIGHT,
        COUNT
    };
    enum class Axis : int { LEFT_X, LEFT_Y, RIGHT_X, RIGHT_Y, TRIGGER_LEFT, TRIGGER_RIGHT, COUNT };

    EventController(Kind kind, int pad) : Event(Type::CONTROLLER), _kind(kind), _pad(pad) {}
    EventController(Kind kind, int pad, Button button)
        : Event(Type::CONTROLLER), _kind(kind), _pad(pad), _button(button) {}
    EventController(int pad, Axis axis, float value)
        : Event(Type::CONTROLLER), _kind(Kind::AXIS_MOVED), _pad(pad), _axis(axis), _value(value) {}

    Kind getKind() const { return _kind; }
    int getPad() const { return _pad; }
    Button getButton() const { return _button; }
    Axis getAxis() const { return _axis; }
    float getValue() const { return _value; }

  private:
    Kind _kind;
    int _pad;
    Button _button = Button::COUNT;
    Axis _axis = Axis::COUNT;
    float _value = 0;
};

// What the dispatcher knows of a pad between its events.
struct PadState {
    bool connected = false;
    bool buttons[static_cast<int>(EventController::Button::COUNT)] = {};
    float axes[static_cast<int>(EventController::Axis::COUNT)] = {};

    bool isDown(EventController::Button b) const { return buttons[static_cast<int>(b)]; }
    float axis(EventController::Axis a) const { return axes[static_cast<int>(a)]; }
};

}  // namespace tide
