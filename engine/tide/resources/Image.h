#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tide/base/Ref.h"

namespace tide {

// Decoded pixels: RGBA, 8 bits a channel, straight alpha, rows from the top.
class Image : public Ref {
  public:
    static Image* create() { return createAutoreleased<Image>(); }
    bool init() { return true; }

    // Decodes by the bytes (PNG), whatever the file's extension.
    bool initWithImageData(const uint8_t* data, size_t size);
    bool initWithImageFile(const std::string& path);
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.data(); }
    std::vector<uint8_t>& pixels() { return _pixels; }

    // The picture as PNG bytes (empty when there is no picture); saveToPNG replaces the file
    // atomically.
    std::vector<uint8_t> encodeToPNG() const;
    bool saveToPNG(const std::string& path, mode_t mode = 0600) const;

  private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace tide
