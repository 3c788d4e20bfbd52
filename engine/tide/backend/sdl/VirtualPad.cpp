/*
 * Drives one of SDL's virtual joysticks so that scripted presses and stick moves come back as
 * ordinary controller events through SdlPads. attach plugs the device in and keeps it open, the
 * setters write its state, and detach unplugs it. SDL applies written state at its next joystick
 * update, so a press and its release need a pump between them to be seen.
 */
#include "tide/backend/sdl/VirtualPad.h"

#include <algorithm>

#include "tide/backend/sdl/SdlPads.h"
#include "tide/base/Log.h"

namespace tide {

namespace {

using Axis = EventController::Axis;

Sint16 rawAxis(Axis axis, float value) {
    if (axis == Axis::TRIGGER_LEFT || axis == Axis::TRIGGER_RIGHT) {
        // A virtual trigger's whole range is SDL's: its lowest value is a released trigger.
        const float t = std::clamp(value, 0.0f, 1.0f);
        // 0 becomes -32768, 0.5 becomes 0 and 1 becomes 32767.
        return static_cast<Sint16>(-32768.0f + t * 65535.0f);
    }
    float v = std::clamp(value, -1.0f, 1.0f);
    // Undoes the flip SdlPads makes on the way in: up, 1, is sent as -32767 and reaches the game
    // as 1 again.
    if (axis == Axis::LEFT_Y || axis == Axis::RIGHT_Y) v = -v;
    return static_cast<Sint16>(v * 32767.0f);
}

}  // namespace

VirtualPad::VirtualPad() {
    attach();
}

VirtualPad::~VirtualPad() {
    detach();
}

void VirtualPad::attach() {
    // Does nothing when already attached; the subsystem has to run before a device can be added to
    // it.
    if (_joystick || !SdlPads::getInstance().open()) return;
    const int device = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, static_cast<int>(Axis::COUNT),
        static_cast<int>(EventController::Button::COUNT), 0);
    if (device < 0) {
        log("pads: no virtual pad (%s)", SDL_GetError());
        return;
    }
    _joystick = SDL_JoystickOpen(device);
    if (!_joystick) {
        log("pads: cannot open the virtual pad (%s)", SDL_GetError());
        // Takes the device out again, so a failed attach leaves nothing plugged in.
        SDL_JoystickDetachVirtual(device);
    }
}

void VirtualPad::detach() {
    if (!_joystick) return;
    // Read before closing, since the handle is no use afterwards. Detaching needs a device index,
    // and indices shift as devices come and go, so the loop below finds the current one by this
    // id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(_joystick);
    SDL_JoystickClose(_joystick);
    _joystick = nullptr;
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void VirtualPad::press(EventController::Button button) {
    setButton(button, true);
}

void VirtualPad::release(EventController::Button button) {
    setButton(button, false);
}

void VirtualPad::setButton(EventController::Button button, bool down) {
    if (_joystick) SDL_JoystickSetVirtualButton(_joystick, static_cast<int>(button), down ? 1 : 0);
}

void VirtualPad::setAxis(Axis axis, float value) {
    if (_joystick) SDL_JoystickSetVirtualAxis(_joystick, static_cast<int>(axis), rawAxis(axis, value));
}

}  // namespace tide
