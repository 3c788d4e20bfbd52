/*
 * Turns batches of triangles in design coordinates into SDL_RenderGeometry calls, uploading each
 * texture when a draw first needs it. A frame runs from beginFrame through the draws and clips to
 * present. beginFrame advances a frame counter that textureFor stamps on each upload it hands out,
 * and that stamp decides what is released once a new scene has settled. Texture2D owns its upload
 * through the backend handle, while the renderer keeps only weak references for counting and
 * releasing.
 */
#include "tide/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "tide/base/Log.h"
#include "tide/resources/Texture2D.h"

namespace tide {

// One texture's upload, owned by the Texture2D's backend handle. A null texture means nothing is
// uploaded now, either because the upload failed or because a scene change released it; the handle
// stays and is filled again at the next draw. scaleMode repeats what SDL was last told, so that
// drawTriangles can skip needless changes.
struct SdlRenderer::Uploaded {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::weak_ptr<int> rendererAlive;
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    uint64_t lastDrawnFrame = 0;

    ~Uploaded() {
        // SDL frees a renderer's textures with it; freeing one again would be a double free.
        if (texture && !rendererAlive.expired()) SDL_DestroyTexture(texture);
    }
};

namespace {

// The tolerance absorbs float rounding: 20.0004 counts as whole in nearWhole, 20.5 does not.
bool near(float value, float target) {
    return std::fabs(value - target) < 1e-3f;
}

bool nearWhole(float value) {
    return near(value, std::round(value));
}

}  // namespace

// Solves each triangle for the matrix M that takes texels to pixels, then tests M and the offset.
// A 64 x 32 texture drawn at 64 x 32 pixels gives a = d = 1 and b = c = 0 and passes if its corner
// is at (10, 20), but not at (10.5, 20). Drawn twice as large it gives a = d = 2 and fails. One
// failing triangle rejects the whole batch. Indices are not checked here, so the caller must have
// done it.
bool SdlRenderer::mapsTexelsToPixels(const SDL_Vertex* vertices, const int* indices,
                                     size_t indexCount, int width, int height) {
    if (indexCount < 3 || width <= 0 || height <= 0) return false;
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        const SDL_Vertex& v0 = vertices[indices[i]];
        const SDL_Vertex& v1 = vertices[indices[i + 1]];
        const SDL_Vertex& v2 = vertices[indices[i + 2]];
        // Texel coordinates t and pixel positions p of the two edges from the first corner.
        const float t1x = (v1.tex_coord.x - v0.tex_coord.x) * width;
        const float t1y = (v1.tex_coord.y - v0.tex_coord.y) * height;
        const float t2x = (v2.tex_coord.x - v0.tex_coord.x) * width;
        const float t2y = (v2.tex_coord.y - v0.tex_coord.y) * height;
        const float det = t1x * t2y - t2x * t1y;
        if (std::fabs(det) < 1e-6f) return false;  // one texel smeared over the triangle
        const float p1x = v1.position.x - v0.position.x, p1y = v1.position.y - v0.position.y;
        const float p2x = v2.position.x - v0.position.x, p2y = v2.position.y - v0.position.y;
        // p = M t: M = [p1 p2] [t1 t2]^-1.
        const float a = (p1x * t2y - p2x * t1y) / det, b = (p2x * t1x - p1x * t2x) / det;
        const float c = (p1y * t2y - p2y * t1y) / det, d = (p2y * t1x - p1y * t2x) / det;
        // The absolute values admit mirrored pictures, where a factor is -1.
        const bool straight =
            near(std::fabs(a), 1) && near(std::fabs(d), 1) && near(b, 0) && near(c, 0);
        const bool quarterTurn =
            near(a, 0) && near(d, 0) && near(std::fabs(b), 1) && near(std::fabs(c), 1);
        if (!straight && !quarterTurn) return false;
        // Texel corners land on pixel corners when the texture's origin sits on a whole pixel.
        const float tx = v0.tex_coord.x * width, ty = v0.tex_coord.y * height;
        // Subtracting M t from the corner leaves the pixel position of texel (0, 0). Mirrored,
        // with a = -1, a corner at texel 64 and pixel 10 puts that origin at 10 + 64 = 74, which
        // is whole.
        if (!nearWhole(v0.position.x - (a * tx + b * ty)) ||
            !nearWhole(v0.position.y - (c * tx + d * ty)))
            return false;
    }
    return true;
}

// Until setDesignViewport is called one design unit is one output pixel. A null renderer leaves
// the size at 0 x 0, and the drawing methods then return early.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer) {
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &_outputWidth, &_outputHeight);
    setDesignViewport(
        Rect(0, 0, static_cast<float>(_outputWidth), static_cast<float>(_outputHeight)));
}

// Uploads still held by textures are not destroyed here. They last until the creator destroys the
// SDL_Renderer, which frees them.
SdlRenderer::~SdlRenderer() = default;

void SdlRenderer::setDesignViewport(const Rect& designArea) {
    _viewport = designArea;
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
    if (!_renderer) return;
    ++_frame;
    // With startScene called after frame 100, the scene starts at 101 and frames 101 to 160 are
    // its first 60. At frame 161 the difference reaches 60 and uploads last drawn before 101 go.
    if (!_sceneSettled && _frame - _sceneStart >= kSceneSettleFrames) {
        dropTexturesNotDrawnSince(_sceneStart);
        _sceneSettled = true;
    }
    // Read every frame, since the scales for drawing and clipping follow from it and the window
    // can be resized.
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

// Returns the upload ready to draw, or null if it cannot be made. The handle is replaced when it
// belongs to another SDL_Renderer or its maker is gone; the latter also covers a new SDL_Renderer
// that happens to get the old address. The cast holds only while no other class stores backend
// handles.
SdlRenderer::Uploaded* SdlRenderer::textureFor(const Texture2D* texture) {
    auto* uploaded = static_cast<Uploaded*>(texture->getBackendHandle().get());
    if (!uploaded || uploaded->renderer != _renderer || uploaded->rendererAlive.expired()) {
        auto handle = std::make_shared<Uploaded>();
        handle->renderer = _renderer;
        handle->rendererAlive = _alive;
        uploaded = handle.get();
        rememberUpload(handle);
        texture->setBackendHandle(std::move(handle));
    }
    // A failed upload leaves the texture null, so it is tried again at the next draw.
    if (!uploaded->texture && !upload(texture, *uploaded)) return nullptr;
    uploaded->lastDrawnFrame = _frame;
    return uploaded;
}

bool SdlRenderer::upload(const Texture2D* texture, Uploaded& uploaded) {
    uploaded.texture =
        SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          texture->getPixelsWide(), texture->getPixelsHigh());
    if (!uploaded.texture) {
        log("SdlRenderer: cannot make a %dx%d texture: %s", texture->getPixelsWide(),
            texture->getPixelsHigh(), SDL_GetError());
        return false;
    }
    const uint8_t* pixels = texture->getPixels();
    if (!pixels) {
        // Without this an empty texture would stay in the handle and pass for a finished upload.
        SDL_DestroyTexture(uploaded.texture);
        uploaded.texture = nullptr;
        return false;
    }
    SDL_UpdateTexture(uploaded.texture, nullptr, pixels, texture->getPixelsWide() * 4);
    // Only after SDL_UpdateTexture, which has copied the pixels by the time it returns.
    if (Texture2D::pixelPolicy() != Texture2D::PixelPolicy::Keep) texture->releasePixels();
    SDL_SetTextureScaleMode(uploaded.texture, SDL_ScaleModeLinear);
    // An upload made again after a release may still carry Nearest from its former texture.
    uploaded.scaleMode = SDL_ScaleModeLinear;
    return true;
}

void SdlRenderer::rememberUpload(const std::shared_ptr<Uploaded>& uploaded) {
    // Labels make a texture per text; the ones gone are forgotten now and then.
    if (_uploads.size() >= _forgetGoneAt) {
        _uploads.erase(std::remove_if(_uploads.begin(), _uploads.end(),
                                      [](const auto& u) { return u.expired(); }),
                       _uploads.end());
        // Doubling keeps the sweeps rare: with 100 survivors the next one comes at 200 entries.
        _forgetGoneAt = std::max<size_t>(64, _uploads.size() * 2);
    }
    _uploads.push_back(uploaded);
}

// Called again before the scene has settled, it starts the count afresh and the earlier release
// does not take place.
void SdlRenderer::startScene() {
    _sceneStart = _frame + 1;
    _sceneSettled = false;
}

void SdlRenderer::dropTexturesNotDrawnSince(uint64_t frame) {
    for (const auto& weak : _uploads) {
        std::shared_ptr<Uploaded> uploaded = weak.lock();
        if (!uploaded || !uploaded->texture || uploaded->lastDrawnFrame >= frame) continue;
        if (uploaded->rendererAlive.expired()) continue;
        SDL_DestroyTexture(uploaded->texture);
        uploaded->texture = nullptr;
    }
}

size_t SdlRenderer::getUploadedCount() const {
    return static_cast<size_t>(std::count_if(_uploads.begin(), _uploads.end(), [](const auto& u) {
        auto uploaded = u.lock();
        return uploaded && uploaded->texture;
    }));
}

// Converts the vertices to output pixels, drops unusable triangles, picks the filter and submits
// the rest in one call. A null texture draws the plain vertex colours.
void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices,
                                size_t vertexCount, const uint16_t* indices, size_t indexCount,
                                BlendMode blend) {
    if (!_renderer || !vertices || !indices || indexCount < 3) return;
    // SDL reads an empty clip rectangle as "no clipping"; an empty clip must draw nothing.
    if (!_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0)) return;
    if (_viewport.size.width <= 0 || _viewport.size.height <= 0) return;
    Uploaded* uploaded = nullptr;
    if (texture) {
        if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
        uploaded = textureFor(texture);
        if (!uploaded) return;
    }
    SDL_Texture* sdlTexture = uploaded ? uploaded->texture : nullptr;

    const float scaleX = _outputWidth / _viewport.size.width;
    const float scaleY = _outputHeight / _viewport.size.height;
    // Design y points up and SDL's down, so heights are measured from the top edge. With a 1024 x
    // 576 viewport at the origin on a 2048 x 1152 output, (100, 500) becomes (200, 152).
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
    // Seven indices make two triangles and the last index is dropped. The range check must come
    // before mapsTexelsToPixels, which reads vertices through these indices.
    for (size_t i = 0; i + 3 <= indexCount; i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount ||
            indices[i + 2] >= vertexCount)
            continue;
        _indices.insert(_indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (_indices.empty()) return;

    if (uploaded) {
        const SDL_ScaleMode scale =
            mapsTexelsToPixels(_vertices.data(), _indices.data(), _indices.size(),
                               texture->getPixelsWide(), texture->getPixelsHigh())
                ? SDL_ScaleModeNearest
                : SDL_ScaleModeLinear;
        if (scale != uploaded->scaleMode) {
            // SDL's GL renderers set the filter at once, on a texture they bind behind their
            // queue of draws: the queue goes first, and this texture is drawn next, so SDL binds
            // it again before drawing anything else.
            SDL_RenderFlush(_renderer);
            SDL_SetTextureScaleMode(sdlTexture, scale);
            uploaded->scaleMode = scale;
        }
    }

    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode from the texture for textured geometry and from the renderer for
    // plain geometry, so both are set.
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
    // Intersects with the enclosing clip: 80 to 150 inside 0 to 100 leaves 80 to 100. Disjoint
    // clips give a size of 0, which drawTriangles treats as drawing nothing.
    x0 = std::max(x0, current.x);
    y0 = std::max(y0, current.y);
    x1 = std::min(x1, current.x + current.w);
    y1 = std::min(y1, current.y + current.h);
    _clips.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyClip();
}

// A pop without a push is ignored. Each entry is already intersected, so the one below it can be
// applied as it stands.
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
