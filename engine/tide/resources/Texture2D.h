#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"

namespace tide {

class Image;

// Pixels ready for drawing. The CPU copy (RGBA, straight alpha, rows from the top) is what the
// software backend samples; a window backend keeps its own GPU texture in the handle. A texture
// read from a picture file may let its CPU copy go (releasePixels, see PixelPolicy): the copy is
// read from the file again the next time someone asks for it (a window's first upload, a
// screenshot), so a window holds only what it has drawn, once, and a headless run holds none.
class Texture2D : public Ref {
  public:
    static Texture2D* createWithImage(Image* image);
    bool initWithImage(Image* image);
    // The same, moving the image's pixels instead of copying them (the image is left empty):
    // a big sheet is then never held twice while it is being made.
    bool initWithImageTakingPixels(Image* image);
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const {
        return Size(static_cast<float>(_width), static_cast<float>(_height));
    }
    // Reads the picture file again when the copy was released (null if that fails).
    const uint8_t* getPixels() const;
    bool hasPixels() const { return !_pixels.empty(); }

    // The file the pixels came from; only such a texture can release them.
    void setSourceFile(const std::string& path) { _sourceFile = path; }
    const std::string& getSourceFile() const { return _sourceFile; }
    // Drops the CPU copy if the file can give it back; true when it went.
    bool releasePixels() const;
    // When the CPU copies of picture files go: never (tests and tools that sample them), or as
    // soon as they are made and again once a window backend has uploaded them. A window would
    // otherwise hold every preloaded sheet it has not drawn yet (three boss sheets alone are
    // 62 MB), at the price of decoding a sheet once more when it is first drawn.
    enum class PixelPolicy { Keep, ReleaseAtOnce };
    static void setPixelPolicy(PixelPolicy policy);
    static PixelPolicy pixelPolicy();
    uint32_t getId() const { return _id; }

    // Opaque per-backend data, dropped with the texture.
    void setBackendHandle(std::shared_ptr<void> handle) const {
        _backendHandle = std::move(handle);
    }
    const std::shared_ptr<void>& getBackendHandle() const { return _backendHandle; }

  private:
    bool init(int width, int height);

    int _width = 0;
    int _height = 0;
    uint32_t _id = 0;
    mutable std::vector<uint8_t> _pixels;
    std::string _sourceFile;
    mutable std::shared_ptr<void> _backendHandle;
};

}  // namespace tide
