/*
 * Owns a cairo image surface together with its drawing context and turns the pixels into PNG bytes
 * or files. Callers draw through the context; the methods that read pixels flush the surface
 * first, because cairo may hold back drawing. A null surface marks a picture that failed to be
 * created or was moved away, and pasting, encoding and measuring then do nothing or return an
 * empty result. File output goes from encodePng through writeFile, which makes the folders first.
 */
#include "Picture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace assetgen {

Picture::Picture(int width, int height) : _width(width), _height(height) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through an error surface instead of null, so the status has to be
    // checked; dropping to null and 0 by 0 makes valid() false.
    if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(_surface);
        _surface = nullptr;
        _width = _height = 0;
        return;
    }
    _cr = cairo_create(_surface);
}

Picture::~Picture() {
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
}

Picture::Picture(Picture&& other) noexcept
    : _width(other._width), _height(other._height), _surface(other._surface), _cr(other._cr) {
    other._surface = nullptr;
    other._cr = nullptr;
    other._width = other._height = 0;
}

// Swapping hands this picture's old surface to `other`, whose destructor releases it.
Picture& Picture::operator=(Picture&& other) noexcept {
    if (this != &other) {
        std::swap(_width, other._width);
        std::swap(_height, other._height);
        std::swap(_surface, other._surface);
        std::swap(_cr, other._cr);
    }
    return *this;
}

void Picture::paste(const Picture& other, double x, double y) {
    if (!valid() || !other.valid()) return;
    cairo_save(_cr);
    // Dropping the caller's transform makes x and y plain pixels; its clip still applies.
    cairo_identity_matrix(_cr);
    cairo_set_operator(_cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(_cr, other._surface, x, y);
    cairo_paint(_cr);
    cairo_restore(_cr);
}

namespace {
// Cairo may deliver the PNG in several chunks, so the bytes are appended.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<uint8_t> Picture::encodePng() const {
    std::vector<uint8_t> bytes;
    if (!valid()) return bytes;
    cairo_surface_flush(_surface);
    cairo_surface_write_to_png_stream(_surface, appendBytes, &bytes);
    return bytes;
}

bool Picture::writePng(const std::string& path) const {
    std::vector<uint8_t> bytes = encodePng();
    return !bytes.empty() && writeFile(path, bytes);
}

double Picture::coverage() const {
    if (!valid()) return 0.0;
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    long covered = 0;
    for (int y = 0; y < _height; ++y) {
        // Rows are stride bytes apart, which may exceed 4 * width; alpha is the top byte of the
        // native-endian pixel.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x)
            if ((row[x] >> 24) != 0) ++covered;
    }
    return _width * _height > 0 ? static_cast<double>(covered) / (_width * _height) : 0.0;
}

void Picture::desaturate() {
    if (!valid()) return;
    cairo_surface_flush(_surface);
    unsigned char* data = cairo_image_surface_get_data(_surface);
    const int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < _height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Premultiplied channels stay premultiplied: grey is at most the alpha.
            uint32_t v = (r * 77 + g * 150 + b * 29) >> 8;
            // Contrast shrinks to three quarters and is lifted by an eighth of the alpha: opaque
            // white becomes 191 + 31 = 222, opaque black 31.
            v = std::min<uint32_t>(a, v * 3 / 4 + a / 8);
            row[x] = (a << 24) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(_surface);
}

bool makeParentDirs(const std::string& path) {
    // Starting at 1 skips a leading slash; a folder that already exists counts as success.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        std::string dir = path.substr(0, at);
        if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (!makeParentDirs(path)) return false;
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write and can itself report a failed flush.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const std::string& text) {
    return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace assetgen
