#pragma once

#include <SDL.h>

#include "tide/base/Geometry.h"

namespace tide {

class FrameLoop;
class SdlInput;

// What the window's loop does with each SDL event: closing ends the application, a new size goes
// to the Director, minimising or hiding sends the game to the background and restoring brings it
// back, losing the focus lifts the finger, and input goes to SdlInput.
class SdlWindowEvents {
  public:
    SdlWindowEvents(FrameLoop& loop, SdlInput& input, const Size& windowSize);

    void handle(const SDL_Event& event);
    // The window's size in the units of its mouse events.
    const Size& getWindowSize() const { return _windowSize; }
    // True once after the game came back from the background: frame timing starts afresh.
    bool takeResumed();

  private:
    FrameLoop& _loop;
    SdlInput& _input;
    Size _windowSize;
    bool _resumed = false;
};

}  // namespace tide
