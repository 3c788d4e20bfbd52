/*
 * Maps SDL's controller instance ids to opened controllers and the pad numbers the game knows them
 * by, and turns SDL's controller events into calls on the Director's event dispatcher. Events
 * enter through handle, either from the window's loop or from pump. Added and removed devices
 * change the map, and button and axis events look up their pad number in it. open starts the
 * subsystem that sends these events, and close empties the map before shutting it down.
 */
#include "tide/backend/sdl/SdlPads.h"

#include <algorithm>

#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"

namespace tide {

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// SDL's stick axes grow downwards; design space's y grows upwards.
float axisValue(Uint8 axis, Sint16 raw) {
    // Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, so the clamp
    // brings it back to -1.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::max(v, 0.0f);
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) return -v;
    return v;
}

}  // namespace

SdlPads& SdlPads::getInstance() {
    static SdlPads pads;
    return pads;
}

bool SdlPads::open() {
    // SDL counts subsystem starts, so this early return keeps one start for the one
    // SDL_QuitSubSystem in close.
    if (_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log("pads: no game controllers (%s)", SDL_GetError());
        return false;
    }
    _open = true;
    return true;
}

void SdlPads::close() {
    // remove erases the entry it is given, which is what ends the loop; the controllers have to be
    // closed while the subsystem is still running.
    if (!_open) return;
    while (!_pads.empty()) remove(_pads.begin()->first);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    _open = false;
}

bool SdlPads::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, good only for opening the device; in the removed,
            // button and axis events it is the instance id that keys _pads.
            add(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            remove(event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int pad = padOf(event.cbutton.which);
            // Events from a controller that was never given a pad, or for buttons the engine has
            // no value for, are swallowed: true only means that nobody else need look at them. The
            // cast below relies on both enums numbering the buttons alike.
            if (pad < 0 || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX ||
                event.cbutton.button >= static_cast<int>(EventController::Button::COUNT))
                return true;
            dispatcher()->handlePadButton(pad,
                                          static_cast<EventController::Button>(event.cbutton.button),
                                          event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int pad = padOf(event.caxis.which);
            if (pad < 0 || event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return true;
            dispatcher()->handlePadAxis(pad, static_cast<EventController::Axis>(event.caxis.axis),
                                        axisValue(event.caxis.axis, event.caxis.value));
            return true;
        }
        default:
            return false;
    }
}

void SdlPads::pump() {
    if (!_open) return;
    // Events that handle turns down are taken off the queue and dropped here.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void SdlPads::rumble(int pad, float low, float high, int ms) {
    for (auto& [id, opened] : _pads) {
        if (opened.pad != pad) continue;
        // Scales 0..1 to SDL's 16-bit motor range, cutting off the fraction: 0.5 gives 32767 and
        // anything above 1 gives 65535.
        const auto strength = [](float s) {
            return static_cast<Uint16>(std::clamp(s, 0.0f, 1.0f) * 65535.0f);
        };
        SDL_GameControllerRumble(opened.controller, strength(low), strength(high),
                                 static_cast<Uint32>(std::max(ms, 0)));
    }
}

void SdlPads::add(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log("pads: cannot open controller %d (%s)", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id =
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A pad SDL reports twice (at start and again as added) is opened once.
    if (_pads.count(id)) {
        // SDL counts opens of the same controller, so this gives back only the extra one and the
        // entry in _pads stays open.
        SDL_GameControllerClose(controller);
        return;
    }
    // A result of MAX_PADS or more means that no number is free.
    const int pad = dispatcher()->firstFreePad();
    if (pad >= EventController::MAX_PADS) {
        log("pads: %s ignored, %d pads are in use", SDL_GameControllerName(controller),
            EventController::MAX_PADS);
        SDL_GameControllerClose(controller);
        return;
    }
    // Stored before the dispatcher hears of the pad, so a rumble requested during that call
    // already finds it.
    _pads[id] = Opened{controller, pad};
    log("pads: %s is pad %d", SDL_GameControllerName(controller), pad + 1);
    dispatcher()->handlePadConnected(pad);
}

void SdlPads::remove(SDL_JoystickID id) {
    auto it = _pads.find(id);
    if (it == _pads.end()) return;
    // Copied out because erasing the entry invalidates the iterator, while the log and the
    // dispatcher still need the number.
    const int pad = it->second.pad;
    SDL_GameControllerClose(it->second.controller);
    _pads.erase(it);
    log("pads: pad %d left", pad + 1);
    dispatcher()->handlePadDisconnected(pad);
}

int SdlPads::padOf(SDL_JoystickID id) const {
    auto it = _pads.find(id);
    return it == _pads.end() ? -1 : it->second.pad;
}

}  // namespace tide
