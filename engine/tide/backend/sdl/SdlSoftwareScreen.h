#pragma once

#include <SDL.h>

#include "tide/backend/SoftwareRenderer.h"

namespace tide {

// A window drawn by the engine's own software renderer and shown through SDL's software
// renderer (no OpenGL at all). On a machine without a graphics card this is cheaper than a
// software OpenGL (Mesa's llvmpipe), which also keeps a compiler and a copy of every picture in
// the process; the window then shows exactly what a headless screenshot shows.
class SdlSoftwareScreen : public SoftwareRenderer {
  public:
    // The SDL_Renderer stays its creator's; it must outlive this object.
    explicit SdlSoftwareScreen(SDL_Renderer* renderer);
    ~SdlSoftwareScreen() override;
    SdlSoftwareScreen(const SdlSoftwareScreen&) = delete;
    SdlSoftwareScreen& operator=(const SdlSoftwareScreen&) = delete;

    // Follows the window's size and clears the frame; call before drawing a frame.
    void beginFrame(const Color4B& clearColor);
    void present();
    void startScene() {}

    // Whether the machine shows no graphics device, so that OpenGL would run in software.
    static bool machineHasNoGpu();

  private:
    SDL_Renderer* _renderer;
    SDL_Texture* _frame = nullptr;
    int _frameWidth = 0, _frameHeight = 0;
};

}  // namespace tide
