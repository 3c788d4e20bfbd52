#include "tide/backend/sdl/SdlSoftwareScreen.h"

#include <filesystem>

namespace tide {

namespace {

int outputWidth(SDL_Renderer* renderer) {
    int w = 1, h = 1;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return w > 0 ? w : 1;
}

int outputHeight(SDL_Renderer* renderer) {
    int w = 1, h = 1;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return h > 0 ? h : 1;
}

}  // namespace

SdlSoftwareScreen::SdlSoftwareScreen(SDL_Renderer* renderer)
    : SoftwareRenderer(outputWidth(renderer), outputHeight(renderer)), _renderer(renderer) {}

SdlSoftwareScreen::~SdlSoftwareScreen() {
    if (_frame) SDL_DestroyTexture(_frame);
}

void SdlSoftwareScreen::beginFrame(const Color4B& clearColor) {
    const int w = outputWidth(_renderer), h = outputHeight(_renderer);
    if (w != getWidth() || h != getHeight()) {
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
    std::error_code ignored;
    return !std::filesystem::exists("/dev/dri", ignored) &&
           !std::filesystem::exists("/dev/nvidia0", ignored);
}

}  // namespace tide
