/*
 * Switches a window in and out of full screen in one of two ways. With a window manager, SDL's
 * desktop full screen does the work; on X11 without one, the window is moved and resized to cover
 * its display. _ownFullScreen marks the second way, which SDL's window flags do not show, so both
 * isFull and toggle look at it first.
 */
#include "tide/backend/sdl/SdlFullScreen.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "tide/base/Log.h"

namespace tide {

bool hasFullScreenWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to learn which struct layout the caller was built with, so it must be
    // filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11) return true;
    // The freedesktop.org way of asking: a running manager names its own check window on the
    // root window.
    Display* display = info.info.x11.display;
    // True means look up without creating: None tells that no client has ever named this property
    // on the server.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    // Success alone is not enough: Xlib also returns it for a missing property, with type None and
    // no items.
    const bool named = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &left,
                                          &data) == Success &&
                       type == XA_WINDOW && count == 1;
    if (data) XFree(data);
    return named;
#else
    return true;
#endif
}

bool SdlFullScreen::isFull() const {
    // The desktop flag includes the plain full screen bit, so this test is true for either SDL
    // mode.
    return _ownFullScreen || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlFullScreen::toggle() {
    if (_ownFullScreen) {
        _ownFullScreen = false;
        SDL_SetWindowSize(_window, _windowed.w, _windowed.h);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
        return;
    }
    if (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
        SDL_SetWindowFullscreen(_window, 0);
        return;
    }
    if (hasFullScreenWindowManager(_window)) {
        SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect screen;
    const int display = SDL_GetWindowDisplayIndex(_window);
    // Nothing has been changed yet, so a failure leaves the window as it was.
    if (display < 0 || SDL_GetDisplayBounds(display, &screen) != 0) {
        log("full screen: %s", SDL_GetError());
        return;
    }
    // Saved before the move below, since leaving full screen restores exactly these values.
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.w, &_windowed.h);
    _ownFullScreen = true;
    log("full screen: no window manager; the window takes the screen's %dx%d itself", screen.w,
        screen.h);
    // The display's own origin matters: one that starts at x = 1920 needs the window there, not at
    // 0.
    SDL_SetWindowPosition(_window, screen.x, screen.y);
    SDL_SetWindowSize(_window, screen.w, screen.h);
}

}  // namespace tide
