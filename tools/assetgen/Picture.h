#pragma once

// A drawing surface: a cairo ARGB image with its context, owned by value.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class Picture {
  public:
    Picture() = default;
    Picture(int width, int height);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return _surface != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }
    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }

    // Copies `other` with its top-left corner at (x, y) (pixels, y down).
    void paste(const Picture& other, double x, double y);
    // PNG bytes; the same pixels always give the same bytes.
    std::vector<uint8_t> encodePng() const;
    bool writePng(const std::string& path) const;
    // The share of pixels that are not fully transparent.
    double coverage() const;
    // Turns every pixel grey (the disabled look), keeping its opacity.
    void desaturate();

  private:
    int _width = 0;
    int _height = 0;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
};

// Creates the folders of a file path below its root ("a/b/c.png" makes "a/b").
bool makeParentDirs(const std::string& path);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace assetgen
