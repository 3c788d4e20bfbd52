#pragma once

#include <SDL.h>

#include "tide/base/Geometry.h"

namespace tide {

// Turns SDL's input events into the Director's touches and keys. The mouse and the first finger
// on a touch screen are one finger (touch id 0) in design coordinates; Escape and Backspace are
// the back key. Space is a finger too: it presses where the mouse pointer is, for as long as it is
// held. The play keys (minus, plus, 1 to 6, L, P) become key events. Typed text goes to the focused
// EditBox, where Backspace deletes and Enter finishes; the play keys then type instead.
// Everything else is ignored.
class SdlInput {
  public:
    // windowSize: the window's size in the units of its mouse events. Returns whether the event
    // was input that this class handled.
    bool handle(const SDL_Event& event, const Size& windowSize);
    // Ends a touch in progress as cancelled, as when the window loses the focus.
    void cancelTouch();
    bool isTouching() const { return _touching; }

  private:
    void press(const Vec2& design);
    void move(const Vec2& design);
    void release(const Vec2& design);

    bool _touching = false;
    bool _byFinger = false;
    bool _bySpace = false;
    Vec2 _pointer;  // where the mouse pointer last was, in design coordinates
    SDL_FingerID _finger = 0;
    Vec2 _last;
};

}  // namespace tide
