#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <SDL.h>

#include "tide/backend/Renderer.h"

namespace tide {

// Draws through an SDL_Renderer with SDL_RenderGeometry, which carries any affine transform.
// Textures are uploaded from Texture2D's pixels the first time they are drawn and kept in the
// texture's backend handle; they are freed with the Texture2D, or with this renderer if it goes
// first. Only this class stores backend handles. A new scene keeps the uploads it draws in its
// first frames: the ones it has not drawn by then are let go (a software GL holds them in the
// process's memory; the hall's sheets are not needed in a room) and uploaded again if drawn
// again.
// Textures drawn texel for pixel (unscaled, at whole-pixel offsets; mirrored or turned a quarter
// turn is fine) are sampled unfiltered: filtering at texel centres gives the same picture, and a
// software GL (Mesa's llvmpipe, which is what a machine without a graphics card runs) fills such
// pixels much faster unfiltered.
class SdlRenderer : public Renderer {
  public:
    // The SDL_Renderer stays its creator's; it must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The design rectangle (origin bottom left, y up) shown over the renderer's whole output.
    void setDesignViewport(const Rect& designArea);

    // Clears the output and forgets any clip left over; call before drawing a frame.
    void beginFrame(const Color4B& clearColor);
    void present();

    // A new scene runs from the next frame on. Uploads it has not drawn in its first
    // kSceneSettleFrames frames are released before the frame after those.
    void startScene();
    static constexpr uint64_t kSceneSettleFrames = 60;
    // Textures uploaded and held now.
    size_t getUploadedCount() const;

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    // Whether every triangle puts the texture's texel centres on pixel centres (vertices in
    // output pixels, texture coordinates in 0..1, the texture width x height texels).
    static bool mapsTexelsToPixels(const SDL_Vertex* vertices, const int* indices,
                                   size_t indexCount, int width, int height);

  private:
    struct Uploaded;
    Uploaded* textureFor(const Texture2D* texture);
    bool upload(const Texture2D* texture, Uploaded& uploaded);
    void rememberUpload(const std::shared_ptr<Uploaded>& uploaded);
    void dropTexturesNotDrawnSince(uint64_t frame);
    void applyClip();

    SDL_Renderer* _renderer;
    // Expires with this renderer, telling the textures it uploaded not to free themselves twice.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    Rect _viewport;
    int _outputWidth = 0, _outputHeight = 0;
    std::vector<SDL_Rect> _clips;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<std::weak_ptr<Uploaded>> _uploads;
    size_t _forgetGoneAt = 64;
    uint64_t _frame = 0;
    uint64_t _sceneStart = 0;
    bool _sceneSettled = true;
};

}  // namespace tide
