/*
 * Turns PNG bytes or raw RGBA into an owned pixel buffer, and that buffer back into PNG, through
 * libpng's simplified API. Loading a file reads its bytes and hands them to the in-memory decoder;
 * saving encodes in memory and then passes the result to FileUtils. Width, height and pixels
 * change together, and only once a load has succeeded, so a failed one leaves the earlier picture
 * in place.
 */
#include "tide/resources/Image.h"

#include <png.h>

#include <cstring>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace tide {

namespace {

// Larger pictures than this are refused: no asset comes close, and a forged header must not make
// us allocate gigabytes.
constexpr png_uint_32 kMaxDimension = 16384;

bool isPng(const uint8_t* data, size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
}

}  // namespace

// Copies the caller's buffer, which must hold width * height * 4 bytes: 24 for a 2x3 picture. The
// cast makes the product size_t, as 30000x30000 would overflow int.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    _pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (!data || size == 0) return false;
    if (!isPng(data, size)) {
        log("image: unknown format (%zu bytes)", size);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        log("image: %s", image.message);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxDimension ||
        image.height > kMaxDimension) {
        log("image: refusing %ux%u picture", image.width, image.height);
        // A successful begin leaves read state attached to the image, so leaving before the finish
        // call has to free it.
        png_image_free(&image);
        return false;
    }
    // 8-bit RGBA from the simplified API is straight (not premultiplied) alpha, rows from the top.
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, so that must be set first; 3x2 RGBA gives 24 bytes.
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        log("image: %s", image.message);
        png_image_free(&image);
        return false;
    }
    _width = static_cast<int>(image.width);
    _height = static_cast<int>(image.height);
    _pixels = std::move(pixels);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        log("image: cannot read %s", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

std::vector<uint8_t> Image::encodeToPNG() const {
    std::vector<uint8_t> out;
    // pixels() lets callers resize the buffer, so its length is checked before libpng reads width
    // * height * 4 bytes from it.
    if (_width <= 0 || _height <= 0 || _pixels.size() < static_cast<size_t>(_width) * _height * 4)
        return out;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // This macro takes image and size by name and only measures; the second call does the writing.
    if (!png_image_write_get_memory_size(image, size, 0, _pixels.data(), 0, nullptr)) {
        log("image: %s", image.message);
        return out;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, _pixels.data(), 0, nullptr)) {
        log("image: %s", image.message);
        out.clear();
        return out;
    }
    out.resize(size);
    return out;
}

bool Image::saveToPNG(const std::string& path, mode_t mode) const {
    std::vector<uint8_t> png = encodeToPNG();
    // A failed encode stops here, before the existing file is touched.
    return !png.empty() && FileUtils::getInstance()->writeDataToFile(png, path, mode);
}

}  // namespace tide
