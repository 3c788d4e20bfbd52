#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace tide {

// How the application runs: in a window or headless, for how long, and what it captures.
struct RunConfig {
    bool headless = false;
    // Frames to run before stopping; none: until the application ends.
    std::optional<int> frameLimit;
    // PNG of the last frame drawn, saved when the run stops; empty: none.
    std::string screenshotPath;
    // The picture is the user's, not the game's private data: ordinary permissions.
    mode_t screenshotMode = 0644;
    int windowWidth = 1024;
    int windowHeight = 576;
    bool fullscreen = false;
    // Where the window opens (none: centred on the screen).
    std::optional<int> windowX, windowY;
    // Keep the window's size and place in settings.json when the run ends.
    bool rememberWindow = false;
    // A window that loses the keyboard focus pauses the game like a hidden one.
    bool pauseOnFocusLoss = true;
    // What draws a window: SDL's renderer (a graphics card's OpenGL), the engine's software
    // renderer, or (automatic) the software renderer where the machine shows no graphics card.
    enum class WindowDrawing { Automatic, Gpu, Software };
    WindowDrawing windowDrawing = WindowDrawing::Automatic;
    // Print how many frames ran and how long they took when the run stops.
    bool stats = false;
    std::string windowTitle = "Deepshot";
    // A PNG for the window's icon; empty: SDL's own.
    std::string iconPath;
};

}  // namespace tide
