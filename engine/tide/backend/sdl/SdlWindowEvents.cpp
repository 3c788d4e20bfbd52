#include "tide/backend/sdl/SdlWindowEvents.h"

#include "tide/backend/FrameLoop.h"
#include "tide/backend/sdl/SdlInput.h"
#include "tide/core/Director.h"

namespace tide {

SdlWindowEvents::SdlWindowEvents(FrameLoop& loop, SdlInput& input, const Size& windowSize)
    : _loop(loop), _input(input), _windowSize(windowSize) {}

bool SdlWindowEvents::takeResumed() {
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
        _input.handle(event, _windowSize);
        return;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (event.window.data1 > 0 && event.window.data2 > 0) {
                _windowSize = Size(static_cast<float>(event.window.data1),
                                   static_cast<float>(event.window.data2));
                director->setFrameSize(_windowSize.width, _windowSize.height);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            _input.cancelTouch();
            _loop.enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (_loop.isInBackground()) {
                _loop.enterForeground();
                _resumed = true;
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            _input.cancelTouch();
            break;
        default:
            break;
    }
}

}  // namespace tide
