#pragma once

#include <SDL.h>

#include "tide/backend/sdl/SdlFullScreen.h"
#include "tide/base/Geometry.h"

namespace tide {

class FrameLoop;
class SdlInput;

// What the window's loop does with each SDL event: closing ends the application, a new size goes
// to the Director, minimising or hiding sends the game to the background and restoring brings it
// back, losing the focus lifts the finger (and pauses, when asked to), F11 switches between
// full screen and the window, M mutes and unmutes, and other input goes to SdlInput.
class SdlWindowEvents {
  public:
    SdlWindowEvents(FrameLoop& loop, SdlInput& input, const Size& windowSize,
                    SDL_Window* window = nullptr, SdlFullScreen* fullScreen = nullptr,
                    bool pauseOnFocusLoss = false);

    void handle(const SDL_Event& event);
    // The window's size in the units of its mouse events.
    const Size& getWindowSize() const { return _windowSize; }
    // True once after the game came back from the background: frame timing starts afresh.
    bool takeResumed();

  private:
    // The window's own keys; true when the key was one of them.
    bool handleWindowKey(const SDL_Event& event);
    void enterBackground();
    void enterForeground();

    FrameLoop& _loop;
    SdlInput& _input;
    Size _windowSize;
    SDL_Window* _window;
    SdlFullScreen* _fullScreen;
    bool _pauseOnFocusLoss;
    bool _resumed = false;
};

}  // namespace tide
