#include "tide/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "tide/base/Log.h"
#include "tide/resources/Texture2D.h"

namespace tide {

namespace {

struct UploadedTexture {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::weak_ptr<int> rendererAlive;

    ~UploadedTexture() {
        // SDL frees a renderer's textures with it; freeing one again would be a double free.
        if (texture && !rendererAlive.expired()) SDL_DestroyTexture(texture);
    }
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &_outputWidth, &_outputHeight);
    setDesignViewport(
        Rect(0, 0, static_cast<float>(_outputWidth), static_cast<float>(_outputHeight)));
}

SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::setDesignViewport(const Rect& designArea) {
    _viewport = designArea;
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    if (!_renderer) return;
    SDL_GetRendererOutputSize(_renderer, &_outputWidth, &_outputHeight);
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::present() {
    if (_renderer) SDL_RenderPresent(_renderer);
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D* texture) {
    auto* uploaded = static_cast<UploadedTexture*>(texture->getBackendHandle().get());
    if (uploaded && uploaded->renderer == _renderer && !uploaded->rendererAlive.expired())
        return uploaded->texture;

    auto handle = std::make_shared<UploadedTexture>();
    handle->renderer = _renderer;
    handle->rendererAlive = _alive;
    handle->texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        texture->getPixelsWide(), texture->getPixelsHigh());
    if (!handle->texture) {
        log("SdlRenderer: cannot make a %dx%d texture: %s", texture->getPixelsWide(),
            texture->getPixelsHigh(), SDL_GetError());
        return nullptr;
    }
    const uint8_t* pixels = texture->getPixels();
    if (!pixels) {
        SDL_DestroyTexture(handle->texture);
        return nullptr;
    }
    SDL_UpdateTexture(handle->texture, nullptr, pixels, texture->getPixelsWide() * 4);
    if (Texture2D::pixelPolicy() == Texture2D::PixelPolicy::ReleaseAfterUpload)
        texture->releasePixels();
    SDL_SetTextureScaleMode(handle->texture, SDL_ScaleModeLinear);
    SDL_Texture* result = handle->texture;
    texture->setBackendHandle(std::move(handle));
    return result;
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                BlendMode blend) {
    if (!_renderer || !vertices || !indices || indexCount < 3) return;
    // SDL reads an empty clip rectangle as "no clipping"; an empty clip must draw nothing.
    if (!_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0)) return;
    if (_viewport.size.width <= 0 || _viewport.size.height <= 0) return;
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
        sdlTexture = textureFor(texture);
        if (!sdlTexture) return;
    }

    const float scaleX = _outputWidth / _viewport.size.width;
    const float scaleY = _outputHeight / _viewport.size.height;
    const float top = _viewport.origin.y + _viewport.size.height;
    _vertices.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& out = _vertices[i];
        out.position.x = (v.x - _viewport.origin.x) * scaleX;
        out.position.y = (top - v.y) * scaleY;
        out.tex_coord.x = v.u;
        out.tex_coord.y = v.v;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
    }
    // Whole triangles only, and none that points past the vertices.
    _indices.clear();
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        _indices.insert(_indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (_indices.empty()) return;

    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (sdlTexture) SDL_SetTextureBlendMode(sdlTexture, mode);
    SDL_SetRenderDrawBlendMode(_renderer, mode);
    if (SDL_RenderGeometry(_renderer, sdlTexture, _vertices.data(),
                           static_cast<int>(_vertices.size()), _indices.data(),
                           static_cast<int>(_indices.size())) != 0)
        log("SdlRenderer: drawing failed: %s", SDL_GetError());
}

void SdlRenderer::pushClip(const Rect& rect) {
    const float scaleX = _viewport.size.width > 0 ? _outputWidth / _viewport.size.width : 0;
    const float scaleY = _viewport.size.height > 0 ? _outputHeight / _viewport.size.height : 0;
    const float top = _viewport.origin.y + _viewport.size.height;
    // Pixel centres decide, as they do for the software renderer.
    auto edge = [](float pixel) { return static_cast<int>(std::ceil(pixel - 0.5f)); };
    int x0 = edge((rect.getMinX() - _viewport.origin.x) * scaleX);
    int x1 = edge((rect.getMaxX() - _viewport.origin.x) * scaleX);
    int y0 = edge((top - rect.getMaxY()) * scaleY);
    int y1 = edge((top - rect.getMinY()) * scaleY);
    SDL_Rect current = _clips.empty() ? SDL_Rect{0, 0, _outputWidth, _outputHeight} : _clips.back();
    x0 = std::max(x0, current.x);
    y0 = std::max(y0, current.y);
    x1 = std::min(x1, current.x + current.w);
    y1 = std::min(y1, current.y + current.h);
    _clips.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

void SdlRenderer::popClip() {
    if (_clips.empty()) return;
    _clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (!_renderer) return;
    if (_clips.empty() || _clips.back().w <= 0 || _clips.back().h <= 0)
        SDL_RenderSetClipRect(_renderer, nullptr);  // empty clips are refused in drawTriangles
    else
        SDL_RenderSetClipRect(_renderer, &_clips.back());
}

}  // namespace tide
