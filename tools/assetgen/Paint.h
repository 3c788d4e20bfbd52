#pragma once

// Drawing helpers shared by the drawers: colours, shapes, outlined text, a seeded random source.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Rgb {
    double r = 1, g = 1, b = 1;
};

// "#rrggbb" or "rrggbb"; named palette entries ("navy", "gold", "teal", ...). White when unknown.
Rgb color(const std::string& text);
Rgb mix(Rgb a, Rgb b, double t);
inline Rgb darker(Rgb c, double amount = 0.35) {
    return mix(c, Rgb{0, 0, 0}, amount);
}
inline Rgb lighter(Rgb c, double amount = 0.35) {
    return mix(c, Rgb{1, 1, 1}, amount);
}
Rgb grey(Rgb c);  // the disabled look: the colour's brightness in grey

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A regular star or a polygon with `points` tips between the two radii.
void star(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
          double turn = 0.0);

// Vertical gradient from `top` to `bottom` over [y0, y1], set as the source.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
// Radial gradient, centre colour to edge colour.
void radialGradient(cairo_t* cr, double cx, double cy, double radius, Rgb centre, Rgb edge,
                    double centreAlpha = 1.0, double edgeAlpha = 1.0);

// Bold text (DejaVu Sans Bold) centred on (cx, cy), shrunk to fit maxWidth, with a dark outline.
// Returns the font size used.
double drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                double maxWidth, Rgb fill, Rgb outline, double outlineWidth);
// Width of a text at a size, for layout.
double textWidth(cairo_t* cr, const std::string& text, double size);

// A small deterministic random source: the same seed always gives the same sequence.
class Random {
  public:
    explicit Random(uint64_t seed) : _state(seed * 2862933555777941757ULL + 3037000493ULL) {}
    static Random fromName(const std::string& name);
    uint32_t next();
    double uniform() { return next() / 4294967296.0; }  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    uint64_t _state;
};

constexpr double kPi = 3.14159265358979323846;

}  // namespace assetgen
