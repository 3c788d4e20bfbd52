#include "tide/backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tide/backend/FrameLoop.h"
#include "tide/backend/sdl/SdlInput.h"
#include "tide/backend/sdl/SdlPads.h"
#include "tide/backend/sdl/SdlRenderer.h"
#include "tide/backend/sdl/SdlSoftwareScreen.h"
#include "tide/backend/sdl/SdlWindowEvents.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Scene.h"
#include "tide/services/Settings.h"
#include "tide/ui/EditBox.h"

namespace tide {

namespace {

// A longer pause (a stall, a debugger) advances the game by this much at most.
constexpr double kLongestStep = 0.1;

// The icon the window list and the task bar show; a missing file leaves SDL's own.
void setIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        log("window: no icon (%s)", IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

Size windowSize(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

// Keeps frames at the Director's interval when vsync does not (no vsync, or a faster display).
class FramePacer {
  public:
    explicit FramePacer(double period) : _period(period) { restart(); }

    void restart() {
        _last = now();
        _next = _last + _period;
    }
    // Seconds since the previous frame began.
    double beginFrame() {
        double t = now();
        double dt = std::clamp(t - _last, 0.0, kLongestStep);
        _last = t;
        return dt;
    }
    void waitForNextFrame() {
        double t = now();
        if (t < _next) SDL_Delay(static_cast<Uint32>((_next - t) * 1000.0));
        _next += _period;
        if (now() > _next + _period) _next = now() + _period;  // fell behind: do not catch up
    }

  private:
    static double now() {
        return static_cast<double>(SDL_GetPerformanceCounter()) /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    double _period;
    double _last = 0, _next = 0;
};

// The next run opens where this one was, at its size (a full-screen window keeps the size it
// had before).
void rememberPlace(SDL_Window* window, const SdlFullScreen& fullScreen) {
    if (fullScreen.isFull() || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return;
    Settings::getInstance()->remember({{Settings::kWindowWidth, std::to_string(w)},
                                       {Settings::kWindowHeight, std::to_string(h)},
                                       {Settings::kWindowX, std::to_string(x)},
                                       {Settings::kWindowY, std::to_string(y)}});
}

// Runs the game in the window, drawn on `screen` (an SdlRenderer or an SdlSoftwareScreen).
template <class Screen>
int play(ApplicationDelegate& app, const RunConfig& config, SDL_Window* window,
         SdlFullScreen& fullScreen, Screen& screen) {
    int status = 1;
    Director* director = Director::getInstance();
    Size size = windowSize(window);
    director->setFrameSize(size.width, size.height);
    // The window holds its pictures on the drawing side, or reads them again when drawn; their
    // CPU copies can go until then.
    Texture2D::setPixelPolicy(Texture2D::PixelPolicy::ReleaseAtOnce);
    director->setRenderer(&screen);
    FrameLoop loop(app, config);
    if (loop.launch()) {
        SdlInput input;
        // Pads plugged in now arrive as added devices with the first events.
        SdlPads::getInstance().open();
        // Text input (and an input method, where there is one) only while a box is focused.
        SDL_StopTextInput();
        ui::EditBox::setFocusObserver([](ui::EditBox* box) {
            if (box)
                SDL_StartTextInput();
            else
                SDL_StopTextInput();
        });
        FramePacer pacer(director->getAnimationInterval());
        SdlWindowEvents events(loop, input, size, window, &fullScreen, config.pauseOnFocusLoss);
        const Scene* shownScene = nullptr;
        while (loop.shouldContinue()) {
            SDL_Event event;
            // Hidden, the game waits for the window to come back instead of spinning.
            int got =
                loop.isInBackground() ? SDL_WaitEventTimeout(&event, 100) : SDL_PollEvent(&event);
            for (; got; got = SDL_PollEvent(&event)) events.handle(event);
            if (events.takeResumed()) pacer.restart();
            if (!loop.shouldContinue() || loop.isInBackground()) continue;

            float dt = static_cast<float>(pacer.beginFrame());
            screen.setDesignViewport(Rect(director->getVisibleOrigin(), director->getLayoutSize()));
            loop.step(
                dt, [&screen] { screen.beginFrame(Color4B(0, 0, 0, 255)); },
                [&screen] { screen.present(); });
            if (director->getRunningScene() != shownScene) {
                shownScene = director->getRunningScene();
                screen.startScene();
            }
            pacer.waitForNextFrame();
        }
        status = loop.finish();
        SdlPads::getInstance().close();
        ui::EditBox::setFocusObserver(nullptr);
        if (config.rememberWindow) rememberPlace(window, fullScreen);
    }
    director->setRenderer(nullptr);
    Texture2D::setPixelPolicy(Texture2D::PixelPolicy::Keep);
    return status;
}

}  // namespace

std::string SdlWindow::displayProblem() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("cannot open a window: ") + SDL_GetError() +
               " (run with --headless to play without one)";
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (driver == "dummy" || driver == "offscreen")
        return "there is no display to open a window on (SDL's " + driver +
               " video driver shows nothing); run with --headless to play without a window";
    return "";
}

void SdlWindow::showError(const std::string& title, const std::string& message) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
}

int SdlWindow::run(ApplicationDelegate& app, const RunConfig& config) {
    // Without a graphics card, Mesa's llvmpipe fills the window on one thread per core; past four
    // its threads cost more CPU than they save time (on 15 cores the autoplay minute took a third
    // less CPU on four threads than on fifteen, at the same frame rate and p99; on one or two it
    // missed frames). Other drivers ignore this, and a value the user set stands.
    const std::string fillThreads = std::to_string(std::clamp(SDL_GetCPUCount(), 1, 4));
    setenv("LP_NUM_THREADS", fillThreads.c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("cannot open a window: %s (try --headless)", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow(config.windowTitle.c_str(),
                                          config.windowX.value_or(SDL_WINDOWPOS_CENTERED),
                                          config.windowY.value_or(SDL_WINDOWPOS_CENTERED),
                                          config.windowWidth, config.windowHeight,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        logError("cannot open a window: %s (try --headless)", SDL_GetError());
        showError(config.windowTitle, std::string("cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    // Without a graphics card OpenGL would run in software, at a higher cost than our own
    // software renderer (and with a compiler and a second copy of every picture in memory).
    const bool software = config.windowDrawing == RunConfig::WindowDrawing::Software ||
                          (config.windowDrawing == RunConfig::WindowDrawing::Automatic &&
                           SdlSoftwareScreen::machineHasNoGpu());
    SDL_Renderer* sdlRenderer =
        software
            ? nullptr
            : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    const bool drawnByUs = !sdlRenderer;
    // SDL would otherwise show a software renderer's frames through OpenGL.
    if (drawnByUs) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!sdlRenderer) sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer) {
        logError("cannot draw in the window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    log("window: drawn by %s", drawnByUs ? "the software renderer" : "SDL's renderer");
    setIcon(window, config.iconPath);
    SdlFullScreen fullScreen(window);
    if (config.fullscreen) fullScreen.toggle();

    int status = 1;
    if (drawnByUs) {
        SdlSoftwareScreen screen(sdlRenderer);
        status = play(app, config, window, fullScreen, screen);
    } else {
        SdlRenderer screen(sdlRenderer);
        status = play(app, config, window, fullScreen, screen);
    }
    SDL_DestroyRenderer(sdlRenderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

}  // namespace tide
