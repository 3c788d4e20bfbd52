#include "tide/resources/Texture2D.h"

#include <atomic>

#include "tide/resources/Image.h"

namespace tide {

namespace {
std::atomic<uint32_t> nextTextureId{1};
}

Texture2D* Texture2D::createWithImage(Image* image) {
    return initAutoreleased(new Texture2D(), [&](Texture2D& t) { return t.initWithImage(image); });
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    return initWithRawData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    _id = nextTextureId++;
    _backendHandle.reset();
    return true;
}

}  // namespace tide
