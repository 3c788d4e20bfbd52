#pragma once

#include <SDL.h>

namespace tide {

// F11's switch between full screen and the window. A window manager takes a window to full
// screen when SDL asks it to; a bare X server has none, so the window would keep its size while
// SDL reported the screen's, and the game would lay out for a screen it does not have. There the
// window itself moves to the screen's corner and takes the screen's size, and the switch back
// returns it to the place and size it had. Either way the size events that follow are the
// window's real size.
class SdlFullScreen {
  public:
    explicit SdlFullScreen(SDL_Window* window) : _window(window) {}

    void toggle();
    // True while the window fills the screen, by either way.
    bool isFull() const;

  private:
    SDL_Window* _window;
    bool _ownFullScreen = false;
    SDL_Rect _windowed{};
};

// Whether a window manager that can take windows to full screen (one that follows the
// freedesktop.org window-manager hints) runs on the window's X display; true on other systems.
bool hasFullScreenWindowManager(SDL_Window* window);

}  // namespace tide
