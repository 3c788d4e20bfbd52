/*
 * Sorts each SDL event to the part of the engine that acts on it and tracks the window's size and
 * the game's trips to the background. Events that are not about the window are offered to the pads
 * first, then to the window's own keys, and last to SdlInput. Coming back from the background
 * leaves a flag that the frame loop collects through takeResumed, so that its timing restarts.
 */
#include "tide/backend/sdl/SdlWindowEvents.h"

#include "tide/backend/sdl/SdlPads.h"

#include "tide/backend/FrameLoop.h"
#include "tide/backend/sdl/SdlInput.h"
#include "tide/core/Director.h"
#include "tide/services/AudioEngine.h"
#include "tide/ui/EditBox.h"

namespace tide {

SdlWindowEvents::SdlWindowEvents(FrameLoop& loop, SdlInput& input, const Size& windowSize,
                                 SDL_Window* window, SdlFullScreen* fullScreen,
                                 bool pauseOnFocusLoss)
    : _loop(loop),
      _input(input),
      _windowSize(windowSize),
      _window(window),
      _fullScreen(fullScreen),
      _pauseOnFocusLoss(pauseOnFocusLoss) {}

// The touch is cancelled first, while the game is still in the foreground, so no finger stays down
// during the pause.
void SdlWindowEvents::enterBackground() {
    _input.cancelTouch();
    _loop.enterBackground();
}

void SdlWindowEvents::enterForeground() {
    // Shown, restored and maximised events also come when the game was never in the background;
    // without this check each would restart the frame timing.
    if (!_loop.isInBackground()) return;
    _loop.enterForeground();
    _resumed = true;
}

bool SdlWindowEvents::handleWindowKey(const SDL_Event& event) {
    // Held keys repeat, and a repeated F11 or M would flip the setting back and forth.
    if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
    // Typing a name into a box is not a command.
    if (ui::EditBox::getFocused()) return false;
    switch (event.key.keysym.sym) {
        case SDLK_F11:
            // F11 counts as handled even with no full-screen object, so it does not go on to
            // SdlInput.
            if (_fullScreen) _fullScreen->toggle();
            return true;
        case SDLK_m:
            AudioEngine::setMuted(!AudioEngine::isMuted());
            return true;
        default:
            return false;
    }
}

bool SdlWindowEvents::takeResumed() {
    // Reading clears the flag, so one return restarts the pacer once.
    bool resumed = _resumed;
    _resumed = false;
    return resumed;
}

void SdlWindowEvents::handle(const SDL_Event& event) {
    Director* director = Director::getInstance();
    if (event.type == SDL_QUIT) {
        director->end();
        return;
    }
    if (event.type != SDL_WINDOWEVENT) {
        if (SdlPads::getInstance().handle(event)) return;
        if (!handleWindowKey(event)) _input.handle(event, _windowSize);
        return;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // An empty size is skipped and the last real one stays in use for layout and for
            // SdlInput.
            if (event.window.data1 > 0 && event.window.data2 > 0) {
                _windowSize = Size(static_cast<float>(event.window.data1),
                                   static_cast<float>(event.window.data2));
                director->setFrameSize(_windowSize.width, _windowSize.height);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (_pauseOnFocusLoss)
                enterBackground();
            else
                _input.cancelTouch();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Focus alone does not wake a window that is still minimised; its restored event does
            // that. With no window given, it counts as not minimised.
            if (_pauseOnFocusLoss &&
                !(_window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED)))
                enterForeground();
            break;
        default:
            break;
    }
}

}  // namespace tide
