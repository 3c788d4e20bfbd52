/*
 * Wraps cairo for the drawers: colours, shapes, gradients, centred outlined text and a repeatable
 * number stream. The shape functions only add to the current path and the colour and gradient
 * functions only set the source, so a caller combines the two and then fills or strokes. drawText
 * does the whole job itself; it measures with textWidth, and both pick the font through selectBold
 * so that measured and drawn widths agree.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace assetgen {

namespace {
struct NamedColor {
    const char* name;
    Rgb rgb;
};
// The palette of the whole pack.
constexpr NamedColor kPalette[] = {
    {"navy", {0.07, 0.13, 0.30}},
    {"gold", {0.98, 0.78, 0.22}},
    {"teal", {0.05, 0.62, 0.64}},
    {"red", {0.86, 0.20, 0.18}},
    {"green", {0.22, 0.70, 0.25}},
    {"blue", {0.16, 0.45, 0.86}},
    {"purple", {0.55, 0.28, 0.78}},
    {"orange", {0.98, 0.55, 0.12}},
    {"white", {1, 1, 1}},
    {"black", {0, 0, 0}},
    {"grey", {0.55, 0.57, 0.60}},
    {"sand", {0.93, 0.85, 0.62}},
    {"turquoise", {0.20, 0.80, 0.82}},
    {"pink", {0.96, 0.45, 0.65}},
    {"cyan", {0.40, 0.90, 1.00}},
    {"silver", {0.80, 0.84, 0.88}},
    {"bronze", {0.78, 0.50, 0.25}},
    {"yellow", {1.00, 0.90, 0.20}},
};
}  // namespace

Rgb color(const std::string& text) {
    for (const NamedColor& c : kPalette)
        if (text == c.name) return c.rgb;
    // On an empty string text[0] is the terminating zero, so the text falls through to the length
    // check and comes back white.
    std::string hex = text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6) return Rgb{};
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    // strtoul stops at the first character that is not a hex digit, so "12zz56" is rejected here.
    // "ff8000" becomes 1.0, 0.502, 0.
    if (*end != '\0') return Rgb{};
    return Rgb{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb grey(Rgb c) {
    double y = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    // Squeezes brightness into 0.35..0.75, so black turns dark grey and white turns light grey.
    y = 0.35 + 0.4 * y;
    return Rgb{y, y, y};
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius over half the shorter side would make the corner arcs overlap.
    double r = std::fmin(radius, std::fmin(w, h) / 2);
    // Without a new sub-path cairo would draw a line from the previous point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path keeps its shape after the restore, while a later stroke gets an even width instead
    // of one stretched by rx and ry.
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // Tips and inner corners alternate, and with turn 0 the first tip points straight up. Four
        // points give eight corners, 45 degrees apart.
        double a = turn - kPi / 2 + i * kPi / points;
        double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so ours can be dropped at once.
    cairo_pattern_destroy(p);
}

void radialGradient(cairo_t* cr, double cx, double cy, double radius, Rgb centre, Rgb edge,
                    double centreAlpha, double edgeAlpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, centre.r, centre.g, centre.b, centreAlpha);
    cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, edgeAlpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// DejaVu Sans has no Chinese: a caption with CJK characters (three-byte UTF-8 from U+3000 on)
// is drawn in WenQuanYi Micro Hei, which has Latin letters and digits too.
static void selectBold(cairo_t* cr, double size, const std::string& text) {
    // Where char is signed, a byte such as 0xE4 would be negative and miss the test without the
    // cast.
    const bool cjk = std::any_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) >= 0xE3; });
    cairo_select_font_face(cr, cjk ? "WenQuanYi Micro Hei" : "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text, double size) {
    selectBold(cr, size, text);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    return ext.x_advance;
}

double drawText(cairo_t* cr, const std::string& text, double cx, double cy, double size,
                double maxWidth, Rgb fill, Rgb outline, double outlineWidth) {
    if (text.empty()) return size;
    double width = textWidth(cr, text, size);
    // A maxWidth of 0 turns shrinking off. Text 200 wide with a limit of 150 goes from size 20 to
    // 15 and is measured again.
    if (maxWidth > 0 && width > maxWidth) {
        size *= maxWidth / width;
        width = textWidth(cr, text, size);
    }
    selectBold(cr, size, text);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Centres the line box: ascent 15 and descent 5 put the baseline 5 below cy.
    double baseline = cy + (fe.ascent - fe.descent) / 2;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - width / 2, baseline);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColor(cr, outline);
        // The stroke straddles the glyph edge and the fill then covers its inner half, so doubling
        // leaves outlineWidth visible.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    return size;
}

Random Random::fromName(const std::string& name) {
    uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    return Random(h);
}

uint32_t Random::next() {
    // Unsigned arithmetic wraps by design. The shifts and multiply below scramble only the
    // returned value, not the state.
    _state = _state * 6364136223846793005ULL + 1442695040888963407ULL;
    uint64_t x = _state;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return static_cast<uint32_t>(x);
}

}  // namespace assetgen
