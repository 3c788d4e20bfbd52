#pragma once

#include <SDL.h>

#include <map>

namespace tide {

// Game controllers through SDL's GameController layer: every pad SDL's mapping database knows
// (with SDL_GAMECONTROLLERCONFIG's own mappings on top, which SDL reads when it starts), found at
// start and when it is plugged in, delivered to the Director's dispatcher as pad events. Nothing
// runs per frame beyond SDL's own event pumping; a run that never opens the pads never starts
// SDL's joystick subsystem.
class SdlPads {
  public:
    // The process's one set of pads.
    static SdlPads& getInstance();

    // Starts SDL's controller subsystem (once); the pads already plugged in arrive as
    // SDL_CONTROLLERDEVICEADDED events. False when SDL cannot.
    bool open();
    bool isOpen() const { return _open; }
    // Tells the dispatcher that every pad left and closes the subsystem.
    void close();

    // Handles a controller event from the window's event loop; false for other events.
    bool handle(const SDL_Event& event);
    // Where nothing else reads SDL's events (headless): pumps them and handles the pads' ones.
    // Does nothing while closed.
    void pump();

    // Shakes pad `pad` (strengths 0 to 1) for `ms` milliseconds, where it can.
    void rumble(int pad, float low, float high, int ms);

  private:
    void add(int deviceIndex);
    void remove(SDL_JoystickID id);
    int padOf(SDL_JoystickID id) const;

    bool _open = false;
    struct Opened {
        SDL_GameController* controller;
        int pad;
    };
    std::map<SDL_JoystickID, Opened> _pads;
};

}  // namespace tide
