/*
 * Holds a picture's pixels in memory, and can drop them and decode them again. The initWith
 * methods check their input, fill _pixels by copy or by move, and end in init, which sets the size
 * and identity. After that, releasePixels empties the buffer only if a source file is set, and
 * getPixels refills it from that file on demand.
 */
#include "tide/resources/Texture2D.h"

#include <atomic>

#include "tide/base/Log.h"
#include "tide/resources/Image.h"

namespace tide {

namespace {
std::atomic<uint32_t> nextTextureId{1};
std::atomic<Texture2D::PixelPolicy> policy{Texture2D::PixelPolicy::Keep};
}  // namespace

const uint8_t* Texture2D::getPixels() const {
    if (_pixels.empty() && !_sourceFile.empty()) {
        RefPtr<Image> image(new Image());
        image->release();
        // A file whose picture has changed size is refused, since callers read the buffer by the
        // stored width and height.
        if (image->initWithImageFile(_sourceFile) && image->getWidth() == _width &&
            image->getHeight() == _height) {
            _pixels = std::move(image->pixels());
        } else {
            log("texture: cannot read %s again", _sourceFile.c_str());
        }
    }
    return _pixels.empty() ? nullptr : _pixels.data();
}

bool Texture2D::releasePixels() const {
    if (_sourceFile.empty() || _pixels.empty()) return false;
    // Swapping with an empty vector frees the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(_pixels);
    return true;
}

void Texture2D::setPixelPolicy(PixelPolicy p) {
    policy = p;
}

Texture2D::PixelPolicy Texture2D::pixelPolicy() {
    return policy;
}

Texture2D* Texture2D::createWithImage(Image* image) {
    return initAutoreleased(new Texture2D(), [&](Texture2D& t) { return t.initWithImage(image); });
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    return initWithRawData(image->getData(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithImageTakingPixels(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    // Four bytes per pixel: 64x32 needs exactly 8192. Checked before the move, so a refused image
    // keeps its pixels.
    if (image->pixels().size() != static_cast<size_t>(image->getWidth()) * image->getHeight() * 4)
        return false;
    _pixels = std::move(image->pixels());
    return init(image->getWidth(), image->getHeight());
}

bool Texture2D::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return init(width, height);
}

bool Texture2D::init(int width, int height) {
    _width = width;
    _height = height;
    // A new id and an empty handle keep a backend's data for earlier pixels from being taken for
    // these.
    _id = nextTextureId++;
    _backendHandle.reset();
    return true;
}

}  // namespace tide
