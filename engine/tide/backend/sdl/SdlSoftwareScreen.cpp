/*
 * Shows the software renderer's pixel buffer in a window by copying it into one streaming texture
 * per frame. beginFrame fits the buffer to the output and clears it, the inherited drawing fills
 * it, and present uploads and shows it.
 */
#include "tide/backend/sdl/SdlSoftwareScreen.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace tide {

namespace {

// The renderer's output in pixels, at least 1 x 1.
std::pair<int, int> outputSize(SDL_Renderer* renderer) {
    int w = 1, h = 1;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

}  // namespace

// The base is built before _renderer is set, so the sizes come from the parameter.
SdlSoftwareScreen::SdlSoftwareScreen(SDL_Renderer* renderer)
    : SoftwareRenderer(outputSize(renderer).first, outputSize(renderer).second),
      _renderer(renderer) {}

// Needs the SDL_Renderer still alive, since that would free the texture with itself.
SdlSoftwareScreen::~SdlSoftwareScreen() {
    if (_frame) SDL_DestroyTexture(_frame);
}

void SdlSoftwareScreen::beginFrame(const Color4B& clearColor) {
    const auto [w, h] = outputSize(_renderer);
    if (w != getWidth() || h != getHeight()) {
        // Carried across the resize, so the design area shown stays the same.
        const Rect viewport = getDesignViewport();
        resize(w, h);
        setDesignViewport(viewport);
    }
    clear(clearColor);
}

void SdlSoftwareScreen::present() {
    if (!_renderer) return;
    const int w = getWidth(), h = getHeight();
    if (!_frame || _frameWidth != w || _frameHeight != h) {
        if (_frame) SDL_DestroyTexture(_frame);
        _frame =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        // This frame is not shown; _frame stays null, so the next present tries again.
        if (!_frame) return;
        // The frame is opaque where it is drawn; its alpha must not reach the window.
        SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
        _frameWidth = w;
        _frameHeight = h;
    }
    SDL_UpdateTexture(_frame, nullptr, getPixels(), w * 4);
    SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
    SDL_RenderPresent(_renderer);
}

bool SdlSoftwareScreen::machineHasNoGpu() {
    // With an error code exists does not throw, and a path that cannot be checked counts as
    // absent.
    std::error_code ignored;
    return !std::filesystem::exists("/dev/dri", ignored) &&
           !std::filesystem::exists("/dev/nvidia0", ignored);
}

}  // namespace tide
