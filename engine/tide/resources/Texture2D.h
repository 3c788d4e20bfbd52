#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"

namespace tide {

class Image;

// Pixels ready for drawing. The CPU copy (RGBA, straight alpha, rows from the top) stays so that
// the software backend can sample it; a window backend keeps its own GPU texture in the handle.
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
    const uint8_t* getPixels() const { return _pixels.data(); }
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
    std::vector<uint8_t> _pixels;
    mutable std::shared_ptr<void> _backendHandle;
};

}  // namespace tide
