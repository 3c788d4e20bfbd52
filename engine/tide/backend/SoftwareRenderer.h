#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tide/backend/Renderer.h"
#include "tide/base/Ref.h"

namespace tide {

class Image;

// Draws into an RGBA pixel buffer held in memory: the headless captures and the screenshots of a
// windowed run both come from here, so the two pictures are identical. Triangles are rasterised
// span by span in fixed point; pixels whose centre lies on an edge shared by two triangles belong
// to exactly one of them, so meshes show neither gaps nor double-blended seams.
//
// Draw calls are collected and rasterised when the pixels are next needed (getPixels, getPixel,
// createImage, flush), in bands of rows shared among a few threads; a clear waits too and is done
// band by band with the draws after it. Every pixel still sees the draws in their order, so the
// picture does not depend on the number of threads. The spans themselves are filled by SpanFill,
// whose SIMD and portable versions give the same bytes.
class SoftwareRenderer : public Renderer {
  public:
    enum class Filter : uint8_t { Bilinear, Nearest };

    // threads: how many threads rasterise (0 picks a few from the machine's cores).
    SoftwareRenderer(int width, int height, int threads = 0);
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    // Changes the buffer size; the contents are cleared to transparent black.
    void resize(int width, int height);
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

    // The design rectangle (origin bottom left, y up) that fills the whole buffer. Defaults to
    // one design pixel per buffer pixel starting at the origin.
    void setDesignViewport(const Rect& designArea);
    const Rect& getDesignViewport() const { return _viewport; }

    void setFilter(Filter filter) { _filter = filter; }
    Filter getFilter() const { return _filter; }

    void clear(const Color4B& color);
    // Rasterises every draw collected so far.
    void flush() const;

    // RGBA, straight alpha, rows from the top, as Image stores them.
    const uint8_t* getPixels() const {
        flush();
        return reinterpret_cast<const uint8_t*>(_pixels.data());
    }
    Color4B getPixel(int x, int y) const;
    // A copy of the buffer as an autoreleased image, ready for Image::saveToPNG.
    Image* createImage() const;

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                       const uint16_t* indices, size_t indexCount, BlendMode blend) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;

    // Half-open box of buffer pixels that later draws may touch.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    PixelBox getClipBox() const { return _clips.empty() ? fullBox() : _clips.back(); }

    struct PreparedTriangle;  // a triangle set up for rasterising, row range already clipped

  private:
    struct ScreenVertex {
        int64_t x, y;  // buffer pixels in 24.8 fixed point, y down
        float u, v;    // texels
        float r, g, b, a;
    };
    class Workers;

    PixelBox fullBox() const { return {0, 0, _width, _height}; }
    bool toScreen(const Vertex& in, const Texture2D* texture, ScreenVertex& out) const;
    void prepareTriangle(const Texture2D* texture, const ScreenVertex& a, const ScreenVertex& b,
                         const ScreenVertex& c, BlendMode blend, const PixelBox& clip);
    // Rasterises the pending draws that reach one band of rows, in their order.
    void rasteriseBand(int band) const;
    void dropPending() const;

    int _width = 0;
    int _height = 0;
    Rect _viewport;
    float _scaleX = 1, _scaleY = 1;
    Filter _filter = Filter::Bilinear;
    mutable std::vector<uint32_t> _pixels;
    // A clear not yet applied: the next flush starts each band with it.
    mutable bool _clearPending = false;
    uint32_t _clearPixel = 0;
    std::vector<PixelBox> _clips;
    mutable std::vector<PreparedTriangle> _pending;
    // For each band of rows, the pending triangles that reach it.
    mutable std::vector<std::vector<uint32_t>> _bands;
    // Textures of pending draws stay alive until they are rasterised.
    mutable std::vector<RefPtr<Texture2D>> _pendingTextures;
    std::unique_ptr<Workers> _workers;
};

}  // namespace tide
