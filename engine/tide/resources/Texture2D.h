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
// read from the file again the next time someone asks for it (a screenshot), so a window does
// not hold every picture twice and a headless run holds none it does not draw.
class Texture2D : public Ref {
  public:
    static Texture2D* createWithImage(Image* image);
    bool initWithImage(Image* image);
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
    // When the CPU copies of picture files go: never (tests and tools that sample them), after a
    // window backend uploaded them, or as soon as they are made (a headless run, which draws
    // nothing but its closing screenshot).
    enum class PixelPolicy { Keep, ReleaseAfterUpload, ReleaseAtOnce };
    static void setPixelPolicy(PixelPolicy policy);
    static PixelPolicy pixelPolicy();
    uint32_t getId() const { return _id; }

    // Opaque per-backend data, dropped with the texture.
    void setBackendHandle(std::shared_ptr<void> handle) const {
        _backendHandle = std::move(handle);
    }
    const std::shared_ptr<void>& getBackendHandle() const { return _backendHandle; }

  private:
    int _width = 0;
    int _height = 0;
    uint32_t _id = 0;
    mutable std::vector<uint8_t> _pixels;
    std::string _sourceFile;
    mutable std::shared_ptr<void> _backendHandle;
};

}  // namespace tide
