#include "tide/resources/Image.h"

namespace tide {

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

// PNG decoding and encoding are filled in with the resources layer.
bool Image::initWithImageData(const uint8_t*, size_t) { return false; }
bool Image::initWithImageFile(const std::string&) { return false; }
bool Image::saveToPNG(const std::string&) const { return false; }

}  // namespace tide
