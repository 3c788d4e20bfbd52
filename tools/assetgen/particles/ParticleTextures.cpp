// The small pictures particles are drawn with. Most are white so that the particle colours tint
// them; the coin glint keeps its gold. Drawer names start with "particle_".
#include <cmath>
#include <initializer_list>
#include <utility>

#include "Drawers.h"
#include "Paint.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

Picture canvas(const content::ManifestEntry& e, int fallback) {
    int w = 0, h = 0;
    entrySize(e, fallback, fallback, w, h);
    return Picture(w, h);
}

const Rgb kWhite{1, 1, 1};

// A soft round glow: the default look of a particle and the core of fire and sparkles.
void glow(cairo_t* cr, double cx, double cy, double radius, double alpha) {
    radialGradient(cr, cx, cy, radius, kWhite, kWhite, alpha, 0.0);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_fill(cr);
}

// A white disc filling the picture whose alpha runs through `stops` (offset from the centre,
// alpha) from the middle out.
void radialFade(cairo_t* cr, double c, std::initializer_list<std::pair<double, double>> stops) {
    cairo_pattern_t* pat = cairo_pattern_create_radial(c, c, 0, c, c, c);
    for (const auto& [offset, alpha] : stops)
        cairo_pattern_add_color_stop_rgba(pat, offset, 1, 1, 1, alpha);
    cairo_set_source(cr, pat);
    cairo_arc(cr, c, c, c, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

Picture dot(const content::ManifestEntry& e) {
    Picture p = canvas(e, 16);
    if (!p.valid()) return p;
    glow(p.cr(), p.width() / 2.0, p.height() / 2.0, p.width() / 2.0, 1.0);
    return p;
}

// Flame and explosion puffs: a bright core fading out.
Picture fire(const content::ManifestEntry& e) {
    Picture p = canvas(e, 32);
    if (!p.valid()) return p;
    radialFade(p.cr(), p.width() / 2.0, {{0.0, 1.0}, {0.35, 0.75}, {1.0, 0.0}});
    return p;
}

// Smoke and clouds: overlapping soft puffs; seed= moves them.
Picture puff(const content::ManifestEntry& e) {
    Picture p = canvas(e, 64);
    if (!p.valid()) return p;
    cairo_t* cr = p.cr();
    Random rng(static_cast<uint64_t>(e.intParam("seed", 1)));
    const double w = p.width(), h = p.height();
    const int lobes = e.intParam("lobes", 6);
    for (int i = 0; i < lobes; ++i) {
        double a = 2 * kPi * i / lobes + rng.uniform() * 0.5;
        double r = w * (0.2 + 0.07 * rng.uniform());
        double cx = w / 2 + std::cos(a) * w * 0.2;
        double cy = h / 2 + std::sin(a) * h * 0.15;
        glow(cr, cx, cy, r, 0.55);
    }
    glow(cr, w / 2, h / 2, w * 0.36, 0.6);
    return p;
}

Picture bubble(const content::ManifestEntry& e) {
    Picture p = canvas(e, 32);
    if (!p.valid()) return p;
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0, r = c - 1.5;
    radialGradient(cr, c, c, r, kWhite, kWhite, 0.08, 0.35);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_fill(cr);
    setColor(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_stroke(cr);
    // The highlight of the light above.
    glow(cr, c - r * 0.4, c - r * 0.4, r * 0.35, 0.95);
    return p;
}

// A four-pointed twinkle with a glow.
Picture sparkle(const content::ManifestEntry& e) {
    Picture p = canvas(e, 32);
    if (!p.valid()) return p;
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0;
    glow(cr, c, c, c * 0.7, 0.6);
    setColor(cr, kWhite, 1.0);
    star(cr, c, c, e.intParam("points", 4), c, c * 0.18);
    cairo_fill(cr);
    return p;
}

// A gold coin catching the light, seen slightly from the side.
Picture glint(const content::ManifestEntry& e) {
    Picture p = canvas(e, 32);
    if (!p.valid()) return p;
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0, r = c - 2;
    const Rgb gold = color("#f5c242"), deep = color("#b07a12");
    ellipse(cr, c, c, r, r * 0.92);
    radialGradient(cr, c - r * 0.3, c - r * 0.3, r * 1.4, lighter(gold, 0.5), deep);
    cairo_fill_preserve(cr);
    setColor(cr, darker(deep, 0.3), 1.0);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    ellipse(cr, c, c, r * 0.62, r * 0.56);
    setColor(cr, deep, 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    setColor(cr, kWhite, 0.95);
    star(cr, c - r * 0.35, c - r * 0.35, 4, r * 0.5, r * 0.1);
    cairo_fill(cr);
    return p;
}

// Ice: a six-armed flake with side branches.
Picture shard(const content::ManifestEntry& e) {
    Picture p = canvas(e, 32);
    if (!p.valid()) return p;
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0, r = c - 2;
    glow(cr, c, c, r * 0.6, 0.35);
    setColor(cr, kWhite, 1.0);
    cairo_set_line_width(cr, std::max(1.2, p.width() / 20.0));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 6; ++i) {
        double a = kPi / 3 * i;
        double dx = std::cos(a), dy = std::sin(a);
        cairo_move_to(cr, c, c);
        cairo_line_to(cr, c + dx * r, c + dy * r);
        for (double at : {0.45, 0.7}) {
            double bx = c + dx * r * at, by = c + dy * r * at;
            double len = r * (0.85 - at) * 0.9;
            for (double turn : {kPi / 4, -kPi / 4}) {
                cairo_move_to(cr, bx, by);
                cairo_line_to(cr, bx + std::cos(a + turn) * len, by + std::sin(a + turn) * len);
            }
        }
    }
    cairo_stroke(cr);
    return p;
}

// A five-pointed star for the start screen and the gift page.
Picture starPicture(const content::ManifestEntry& e) {
    Picture p = canvas(e, 32);
    if (!p.valid()) return p;
    cairo_t* cr = p.cr();
    const double c = p.width() / 2.0;
    glow(cr, c, c, c, 0.45);
    setColor(cr, kWhite, 1.0);
    star(cr, c, c, 5, c * 0.8, c * 0.35, -kPi / 2);
    cairo_fill(cr);
    return p;
}

// Shock waves: a soft ring.
Picture ring(const content::ManifestEntry& e) {
    Picture p = canvas(e, 64);
    if (!p.valid()) return p;
    radialFade(p.cr(), p.width() / 2.0, {{0.0, 0.0}, {0.62, 0.05}, {0.82, 1.0}, {1.0, 0.0}});
    return p;
}

const DrawerRegistration kDrawers[] = {
    {"particle_dot", dot},       {"particle_fire", fire},        {"particle_puff", puff},
    {"particle_bubble", bubble}, {"particle_sparkle", sparkle},  {"particle_glint", glint},
    {"particle_shard", shard},   {"particle_star", starPicture}, {"particle_ring", ring},
};

}  // namespace

}  // namespace assetgen
