#pragma once

#include <SDL.h>

#include "tide/core/EventController.h"

namespace tide {

// A scripted game controller: one of SDL's virtual joysticks, laid out as a standard pad, so
// that tests and the headless autoplay press its buttons and move its sticks frame by frame and
// the game hears it through the same SDL GameController path as a real pad. Creating one opens
// the pads (SdlPads); what it does arrives at the next pump, as a real pad's does.
class VirtualPad {
  public:
    // Plugged in at once.
    VirtualPad();
    // Unplugged.
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool isAttached() const { return _joystick != nullptr; }
    void attach();
    void detach();

    void press(EventController::Button button);
    void release(EventController::Button button);
    // Sticks -1..1 (up and right positive), triggers 0..1.
    void setAxis(EventController::Axis axis, float value);

  private:
    void setButton(EventController::Button button, bool down);

    SDL_Joystick* _joystick = nullptr;
};

}  // namespace tide
