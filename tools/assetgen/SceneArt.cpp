// The play field: reef backgrounds, caustics and waves, cannons, bullets, nets, laser beams,
// muzzle flashes, coins, the special fish discs, the ice overlay and the digit fonts.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Drawers.h"
#include "FishStyles.h"
#include "Paint.h"
#include "UiIcons.h"

namespace assetgen {

using content::ManifestEntry;

namespace {

// ---- backgrounds ----

void coralHead(cairo_t* cr, Random& rnd, double x, double y, double r, Rgb c) {
    // uniform() stays below 1, so this gives 5 to 8 lobes, and 30 to 48 polyps below. All
    // randomness comes from the caller's stream, so an extra or missing draw here shifts
    // everything painted later in the same picture.
    int lobes = 5 + static_cast<int>(rnd.uniform() * 4);
    for (int i = 0; i < lobes; ++i) {
        double a = rnd.range(0, 2 * kPi), d = rnd.range(0, r * 0.6);
        double rr = r * rnd.range(0.35, 0.6);
        ellipse(cr, x + d * std::cos(a), y + d * std::sin(a), rr, rr * rnd.range(0.8, 1.1));
        // The highlight sits up and to the left of the lobe's centre. The farthest rim point is
        // then about 1.42 rr away, so the dark end of the gradient falls on the lower right edge.
        radialGradient(cr, x + d * std::cos(a) - rr * 0.3, y + d * std::sin(a) - rr * 0.3, rr * 1.4,
                       lighter(c, 0.35), darker(c, 0.3));
        cairo_fill(cr);
    }
    // Polyps: tiny dots over the head.
    for (int i = 0; i < lobes * 6; ++i) {
        double a = rnd.range(0, 2 * kPi), d = rnd.range(0, r * 0.9);
        ellipse(cr, x + d * std::cos(a), y + d * std::sin(a), r * 0.05, r * 0.05);
        setColor(cr, lighter(c, 0.5), 0.7);
        cairo_fill(cr);
    }
}

void branchCoral(cairo_t* cr, Random& rnd, double x, double y, double len, double angle, Rgb c,
                 int depth) {
    // Draws one segment, then calls itself twice from the segment's end. Depth 3 makes 1 + 2 + 4 +
    // 8 = 15 segments with 8 tips.
    double ex = x + len * std::cos(angle), ey = y + len * std::sin(angle);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, ex, ey);
    setColor(cr, c);
    // Thickness follows length but stops at 1.5 so that the last twigs stay visible: length 40
    // gives 8.8, length 5 gives 1.5.
    cairo_set_line_width(cr, std::fmax(1.5, len * 0.22));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (depth > 0) {
        // k is -1 and then 1, so one child bends to each side of the parent's direction; both are
        // shorter and slightly paler than it.
        for (int k = -1; k <= 1; k += 2)
            branchCoral(cr, rnd, ex, ey, len * rnd.range(0.6, 0.8), angle + k * rnd.range(0.3, 0.7),
                        lighter(c, 0.06), depth - 1);
    } else {
        // Depth 0 ends the recursion and caps the twig with a pale tip.
        ellipse(cr, ex, ey, len * 0.18, len * 0.18);
        setColor(cr, lighter(c, 0.4));
        cairo_fill(cr);
    }
}

void rock(cairo_t* cr, Random& rnd, double x, double y, double r, Rgb c) {
    // A rounded boulder: a soft shadow, a shaded body with a darker rim, moss and a sunlit top.
    c = mix(c, Rgb{rnd.range(0.4, 0.6), rnd.range(0.4, 0.55), rnd.range(0.35, 0.5)}, 0.4);
    const int n = 11;
    double radii[n];
    // The radii are fixed once, so the shadow, the body and the rim all follow the same uneven
    // outline.
    for (double& rr : radii) rr = r * rnd.range(0.78, 1.05);
    auto outlinePath = [&](double dx, double dy, double k) {
        cairo_new_path(cr);
        for (int i = 0; i <= n; ++i) {
            // The index wraps, so the twelfth point falls exactly on the first and the outline
            // closes without a step.
            double a = (i % n) * 2 * kPi / n;
            double rr = radii[i % n] * k;
            double px = x + dx + rr * std::cos(a), py = y + dy + rr * std::sin(a) * 0.82;
            if (i == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
        cairo_close_path(cr);
    };
    // The shadow goes first and is shifted down and right, away from the highlight at the upper
    // left; the body then covers all but its edge.
    outlinePath(r * 0.12, r * 0.14, 1.0);
    setColor(cr, Rgb{0, 0.15, 0.2}, 0.25);
    cairo_fill(cr);
    outlinePath(0, 0, 1.0);
    radialGradient(cr, x - r * 0.35, y - r * 0.35, r * 1.6, lighter(c, 0.3), darker(c, 0.45));
    // The path is kept because the rim stroke below uses it again.
    cairo_fill_preserve(cr);
    setColor(cr, darker(c, 0.55), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        double a = rnd.range(0, 2 * kPi), d = rnd.range(0.2, 0.6) * r;
        ellipse(cr, x + d * std::cos(a), y + d * std::sin(a) * 0.8, r * 0.18, r * 0.13);
        setColor(cr, Rgb{0.35, 0.6, 0.3}, 0.35);
        cairo_fill(cr);
    }
    ellipse(cr, x - r * 0.3, y - r * 0.32, r * 0.35, r * 0.22);
    setColor(cr, Rgb{1, 1, 0.9}, 0.18);
    cairo_fill(cr);
}

void causticLines(cairo_t* cr, int w, int h, double phase, double alpha, double scale) {
    // Two families of wandering ridges at different pitches cross into the cell pattern of light
    // through waves. Every term turns a whole number of times over the cycle, so it loops, and
    // the ridges repeat across the picture's width and height, so it tiles.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double cell = 44 * scale;
    const double t2 = phase * 2 * kPi;
    for (int family = 0; family < 2; ++family) {
        // Family 0 runs left to right with its ridges spread over the height; family 1 runs top to
        // bottom, spread over the width.
        const double span = family ? w : h;
        // For 256x144 at scale 0.5 the cell is 22, which gives 13 ridges across the height and 18
        // across the width. The minimum of 2 keeps a pattern in very small pictures.
        const int ridges = std::max(2, int(span / (cell * (family ? 0.62 : 0.5))));
        const double along = family ? h : w;
        for (int r = 0; r < ridges; ++r) {
            // The half step leaves the same gap across the picture's border, from the last ridge
            // to the first of the next tile, as between neighbours inside.
            double off = (r + 0.5) * span / ridges;
            cairo_new_path(cr);
            for (double t = 0; t <= along + 1; t += 5 * scale) {
                double u = t / along * 2 * kPi;
                // The factors 3, 7 and 2 on u, and 1 and 2 on t2, must stay whole numbers: the
                // first let the pattern tile, the second let it loop. The three waves together
                // swing at most 0.56 of a cell.
                double wob = std::sin(3 * u + t2 + r * 1.7) * cell * 0.28 +
                             std::sin(7 * u - 2 * t2 + r * 0.9) * cell * 0.12 +
                             std::sin(2 * u + t2 + r * 2.3) * cell * 0.16;
                double x = family ? off + wob : t, y = family ? t : off + wob;
                // With no current point cairo treats line_to as move_to, so the new path above is
                // what keeps the ridges separate.
                cairo_line_to(cr, x, y);
            }
            // The inner bracket runs from 0 to 1, so a ridge is between 1.2 and 2.0 thick, times
            // the scale, and swells and thins over the cycle.
            double thick = (1.2 + 0.8 * (0.5 + 0.5 * std::sin(r * 2.1 + t2))) * scale;
            cairo_set_line_width(cr, thick);
            setColor(cr, Rgb{0.85, 1.0, 1.0}, alpha);
            cairo_stroke(cr);
        }
    }
}

Picture drawBackground(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 1024, 576, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    const std::string theme = e.param("theme", "reef");
    // Seeding from name and theme redraws the same entry identically on each run, while two
    // entries get different reefs.
    Random rnd = Random::fromName(e.name + theme);
    if (theme == "hall" || theme == "logo") {
        // The hall: a deep lagoon with light shafts and a sandy bottom strip.
        verticalGradient(cr, 0, h, color("#0d6fa8"), color("#06284f"));
        cairo_paint(cr);
        for (int i = 0; i < 7; ++i) {
            // The seven shafts start between 8% and 92% of the width, each moved by up to 30
            // pixels so that the row does not look regular.
            double x = w * (0.08 + i * 0.14) + rnd.range(-30, 30);
            // A shaft is 50 pixels wide at the surface and 180 at the bottom, leaning slightly
            // right, and fades to nothing on the way down.
            cairo_move_to(cr, x - 20, 0);
            cairo_line_to(cr, x + 30, 0);
            cairo_line_to(cr, x + 120, h);
            cairo_line_to(cr, x - 60, h);
            cairo_close_path(cr);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(g, 0, 0.8, 1, 1, 0.18);
            cairo_pattern_add_color_stop_rgba(g, 1, 0.8, 1, 1, 0.0);
            cairo_set_source(cr, g);
            cairo_pattern_destroy(g);
            cairo_fill(cr);
        }
        // The sand's upper edge is two sine waves added, so it stays within 13 pixels of 86% of
        // the height. The two bottom corners close the shape.
        cairo_move_to(cr, 0, h * 0.86);
        for (int x = 0; x <= w; x += 16)
            cairo_line_to(cr, x, h * 0.86 + std::sin(x * 0.012) * 10 + std::sin(x * 0.05) * 3);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        verticalGradient(cr, h * 0.84, h, color("#d8c38a"), color("#9c8650"));
        cairo_fill(cr);
        for (int i = 0; i < 9; ++i) {
            // Corals 0 to 3 stand in the left 18% of the width and 4 to 7 in the right 18%, which
            // leaves the middle open.
            double x = i < 4 ? rnd.range(0, w * 0.18) : i < 8 ? rnd.range(w * 0.82, w) : w * 0.5;
            if (i == 8) continue;
            Rgb c = color(i % 3 == 0 ? "#e8506a" : i % 3 == 1 ? "#f08a30" : "#b050c0");
            // y grows downwards, so an angle of -kPi / 2 makes the trunk grow up, with a little
            // random lean.
            branchCoral(cr, rnd, x, h - rnd.range(10, 40), rnd.range(28, 50),
                        -kPi / 2 + rnd.range(-0.3, 0.3), c, 3);
        }
        for (int i = 0; i < 40; ++i) {
            double r = rnd.range(2, 9);
            ellipse(cr, rnd.range(0, w), rnd.range(0, h * 0.85), r, r);
            setColor(cr, Rgb{0.8, 0.95, 1}, 0.25);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        // The logo is the hall scene with two captions on top, so it has to come after all the
        // scenery. At 1024x576 the title starts at size 115 and shrinks if it is wider than 819.
        if (theme == "logo") {
            drawText(cr, "DEEPSHOT", w / 2.0, h * 0.42, h * 0.2, w * 0.8, color("gold"),
                     color("#3a1a00"), h * 0.016);
            drawText(cr, "a reef arcade", w / 2.0, h * 0.58, h * 0.06, w * 0.6, Rgb{1, 1, 1},
                     color("navy"), 2);
        }
        return pic;
    }
    // The play field: a bright reef seen from straight above. Turquoise shallows, sand patches,
    // coral heads and rocks crowd the edges so the middle stays clear for fish.
    const bool match = theme == "match";
    verticalGradient(cr, 0, h, color(match ? "#1aa0b8" : "#27c2c8"),
                     color(match ? "#0f6f96" : "#1592ae"));
    cairo_paint(cr);
    for (int i = 0; i < 9; ++i) {
        double x = rnd.range(0, w), y = rnd.range(0, h), rx = rnd.range(90, 220),
               ry = rx * rnd.range(0.4, 0.8);
        ellipse(cr, x, y, rx, ry);
        // The gradient is a circle of radius rx, so the sand fades out fully towards the left and
        // right tips of the patch. Above and below, the flatter ellipse ends it sooner.
        radialGradient(cr, x, y, rx, color("#f2e2a8"), color("#e8d49a"), 0.55, 0.0);
        cairo_fill(cr);
    }
    for (int i = 0; i < 700; ++i) {
        ellipse(cr, rnd.range(0, w), rnd.range(0, h), 1.2, 1.2);
        setColor(cr, Rgb{1, 1, 0.9}, 0.12);
        cairo_fill(cr);
    }
    // A fixed phase gives one still set of light lines, kept very faint because they are part of
    // the backdrop.
    causticLines(cr, w, h, 0.3, 0.07, 1.6);
    static const char* kCoral[] = {"#ff6f7d", "#ff9a3c", "#c86ad8",
                                   "#ffd24a", "#5fd38a", "#ff5fa8"};
    // Picks one of the four sides with equal chance and a point up to 70 pixels inside it. A
    // negative depth puts the centre up to 10 pixels outside, so some pieces are cut by the
    // border. Side 3 with depth 20 in a 1024 wide picture gives x = 1004.
    auto edgePoint = [&](double& x, double& y) {
        int side = static_cast<int>(rnd.uniform() * 4);
        double depth = rnd.range(-10, 70);
        if (side == 0) {
            x = rnd.range(0, w);
            y = depth;
        } else if (side == 1) {
            x = rnd.range(0, w);
            y = h - depth;
        } else if (side == 2) {
            x = depth;
            y = rnd.range(0, h);
        } else {
            x = w - depth;
            y = rnd.range(0, h);
        }
    };
    // Rocks, then corals, then grass: what is drawn later lies on top.
    for (int i = 0; i < 26; ++i) {
        double x, y;
        edgePoint(x, y);
        rock(cr, rnd, x, y, rnd.range(25, 60), color(match ? "#5a6a78" : "#7a7a6a"));
    }
    for (int i = 0; i < 34; ++i) {
        double x, y;
        edgePoint(x, y);
        Rgb c = color(kCoral[i % 6]);
        // Of the 34 corals 12 are branching and 22 are round heads. The colour list has six
        // entries, so the branching ones get just the first and fourth colour.
        if (i % 3 == 0)
            branchCoral(cr, rnd, x, y, rnd.range(14, 26), rnd.range(0, 2 * kPi), c, 3);
        else
            coralHead(cr, rnd, x, y, rnd.range(18, 42), c);
    }
    // Sea grass tufts.
    for (int i = 0; i < 18; ++i) {
        double x, y;
        edgePoint(x, y);
        // Six blades share one root. The changing angle offsets along the curve give each blade
        // its bend.
        for (int k = 0; k < 6; ++k) {
            double a = rnd.range(0, 2 * kPi);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 10 * std::cos(a), y + 10 * std::sin(a),
                           x + 22 * std::cos(a + 0.4), y + 22 * std::sin(a + 0.4),
                           x + 30 * std::cos(a + 0.2), y + 30 * std::sin(a + 0.2));
            setColor(cr, color("#3aa05a"), 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    // A soft vignette keeps the eye on the middle.
    radialGradient(cr, w / 2.0, h / 2.0, w * 0.7, Rgb{0, 0.2, 0.3}, Rgb{0, 0.15, 0.25}, 0.0, 0.35);
    cairo_paint(cr);
    return pic;
}

// One frame of the caustics drifting over the whole field (a looping animation).
Picture drawCaustic(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 256, 144, w, h);
    Picture pic(w, h);
    int frames = e.intParam("frames", 32);
    // Frames count from 1. Frame 1 of 32 has phase 0 and frame 32 has 31/32; phase 1 would repeat
    // frame 1, so the loop has no doubled picture.
    double phase = (e.intParam("frame", 1) - 1) / double(frames);
    // Dividing by 512 ties spacing and line width to the picture, so a larger size shows the same
    // pattern enlarged, apart from rounding in the ridge count. The default 256 gives scale 0.5.
    causticLines(pic.cr(), w, h, phase, e.realParam("alpha", 0.16), w / 512.0);
    return pic;
}

// The fish tide's breaking wave ("bolang"), a looping frame: a wave front standing across the
// whole screen height, sweeping right to left. Its crest (the left edge) rolls with the frame and
// wears a foam line; the water behind it fades out to nothing at the right, so no edge of the
// picture shows on the screen.
Picture drawWave(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 240, 840, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    const int frames = e.intParam("frames", 4);
    const double phase = (e.intParam("frame", 1) - 1) / double(frames) * 2 * kPi;
    // Returns the x of the wave front at height y. It stays between 8.5% and 31.5% of the width,
    // which is 20 to 76 pixels at 240. The phase enters once and twice, both whole, so the last
    // frame leads back to the first.
    auto crest = [&](double y) {
        return w * 0.2 + std::sin(y * 0.018 + phase) * w * 0.08 +
               std::sin(y * 0.051 - phase * 2) * w * 0.035;
    };
    cairo_new_path(cr);
    // The outline goes from the top right corner down along the crest to the bottom right corner,
    // so the right side is straight; the fill is transparent there.
    cairo_move_to(cr, w, 0);
    for (int y = 0; y <= h; y += 4) cairo_line_to(cr, crest(y), y);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(body, 0.05, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(body, 0.4, 0.7, 0.95, 1.0, 0.45);
    cairo_pattern_add_color_stop_rgba(body, 1.0, 0.55, 0.85, 1.0, 0.0);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Foam along the crest, thinning out towards the picture's top and bottom.
    for (int y = 0; y < h; y += 4) {
        // The sine is 0 at the top, 1 at half height and close to 0 at the bottom. Opacity changes
        // along the line, so each 4 pixel step needs a stroke of its own.
        const double fade = std::sin(kPi * y / h);
        cairo_move_to(cr, crest(y), y);
        cairo_line_to(cr, crest(y + 4), y + 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9 * fade);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    return pic;
}

// The freeze overlay: frost creeping in from every edge, crystals and cracks, clear middle.
Picture drawFrost(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 1024, 576, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    const double border = e.realParam("border", 150);
    const Rgb ice{0.82, 0.95, 1.0};
    struct Edge {
        double x0, y0, x1, y1;
    };
    // Each entry is a gradient line from a side of the picture to `border` pixels inside it: left,
    // bottom, top and right.
    const Edge edges[] = {{0, 0, 0, border},
                          {0, double(h), 0, h - border},
                          {0, 0, border, 0},
                          {double(w), 0, w - border, 0}};
    for (const Edge& g : edges) {
        cairo_pattern_t* p = cairo_pattern_create_linear(g.x0, g.y0, g.x1, g.y1);
        cairo_pattern_add_color_stop_rgba(p, 0, ice.r, ice.g, ice.b, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 0.45, ice.r, ice.g, ice.b, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, ice.r, ice.g, ice.b, 0.0);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        // Paints the whole picture, yet only the strip along one side changes, because beyond its
        // last stop the gradient goes on fully transparent. Corners receive two layers and look
        // thicker.
        cairo_paint(cr);
    }
    Random rnd = Random::fromName(e.name);
    auto nearEdge = [&](double& x, double& y) {
        // The power pulls points towards the edge: a uniform 0.5 becomes 0.33, so with a border of
        // 150 half of all points lie within 50 pixels of the edge.
        double d = border * std::pow(rnd.uniform(), 1.6);
        // The cast gives 0 to 3, so default is the fourth side, the right one.
        switch (static_cast<int>(rnd.uniform() * 4)) {
            case 0:
                x = rnd.range(0, w);
                y = d;
                break;
            case 1:
                x = rnd.range(0, w);
                y = h - d;
                break;
            case 2:
                x = d;
                y = rnd.range(0, h);
                break;
            default:
                x = w - d;
                y = rnd.range(0, h);
                break;
        }
    };
    // Cracks: short forked white lines.
    for (int i = 0; i < 40; ++i) {
        double x, y;
        nearEdge(x, y);
        double a = rnd.range(0, 2 * kPi), len = rnd.range(12, 40);
        cairo_move_to(cr, x, y);
        double mx = x + len * std::cos(a), my = y + len * std::sin(a);
        cairo_line_to(cr, mx, my);
        cairo_line_to(cr, mx + len * 0.5 * std::cos(a + 0.6), my + len * 0.5 * std::sin(a + 0.6));
        // Goes back to the fork so that the second twig starts there. Main line and twigs are
        // stroked together, so the half-transparent white does not double where they meet.
        cairo_move_to(cr, mx, my);
        cairo_line_to(cr, mx + len * 0.4 * std::cos(a - 0.7), my + len * 0.4 * std::sin(a - 0.7));
        setColor(cr, Rgb{1, 1, 1}, 0.55);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 70; ++i) {
        double x, y;
        nearEdge(x, y);
        cairo_save(cr);
        // The crystal is drawn into a layer of its own and laid down with one opacity. Setting the
        // opacity on the icon's colour instead could let overlapping parts show through each
        // other.
        cairo_push_group(cr);
        drawIcon(cr, "freeze", x, y, rnd.range(10, 30), Rgb{1, 1, 1});
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, rnd.range(0.4, 0.85));
        cairo_restore(cr);
    }
    return pic;
}

// ---- cannons ----

struct CannonLook {
    // The value of the entry's look= parameter.
    const char* name;
    // Size before the entry's scale is applied; the muzzle points use the same units.
    int w, h;
    std::vector<std::pair<int, int>> muzzles;  // in the barrel picture's space, y up
    const char* body;
    const char* trim;
};

const CannonLook* lookFor(const std::string& name) {
    // Built on the first call and kept for the whole run, so the returned pointers stay valid. C++
    // makes this first call safe when several picture workers arrive together.
    static const std::vector<CannonLook> looks = {
        {"1", 54, 82, {{27, 75}}, "#4a7ab0", "#c0d8f0"},
        {"2", 92, 88, {{29, 80}, {63, 80}}, "#3a9a7a", "#a0f0d0"},
        {"3", 120, 88, {{30, 80}, {60, 80}, {90, 80}}, "#8a5ab8", "#e0c0ff"},
        {"4", 118, 96, {{25, 81}, {93, 81}, {58, 88}}, "#c86a2a", "#ffd0a0"},
        {"5", 111, 100, {{24, 85}, {87, 85}, {56, 93}}, "#c83a4a", "#ffc0c8"},
        {"6", 125, 108, {{34, 85}, {91, 85}, {62, 100}}, "#d0a020", "#fff0a0"},
        {"fanwei1", 116, 136, {{58, 128}}, "#2a8a4a", "#a0ffb0"},
        {"fanwei2", 170, 172, {{85, 164}}, "#2a6a9a", "#a0e0ff"},
        {"fanwei3", 192, 158, {{96, 150}}, "#7a2a9a", "#f0a0ff"},
        {"jiguang1", 148, 132, {{74, 124}}, "#1a6ab0", "#80f0ff"},
        {"jiguang2", 177, 124, {{68, 116}, {109, 116}}, "#b02a6a", "#ff90e0"},
        {"jiguang3", 163, 132, {{53, 95}, {110, 95}, {80, 124}}, "#d0a020", "#fff8a0"},
        {"vip", 126, 108, {{63, 100}}, "#9a1a2a", "#ffd040"},
    };
    for (const CannonLook& l : looks)
        if (name == l.name) return &l;
    return nullptr;
}

Picture drawCannon(const ManifestEntry& e) {
    const CannonLook* look = lookFor(e.param("look"));
    // An unknown look gives an invalid picture, which the callers in Pack.cpp treat as a failed
    // entry.
    if (!look) return Picture();
    const double scale = e.realParam("scale", 1.0);
    Picture pic(static_cast<int>(look->w * scale), static_cast<int>(look->h * scale));
    cairo_t* cr = pic.cr();
    // From here on the code works in the table's units, whatever the scale. The picture size
    // itself is cut to whole pixels.
    cairo_scale(cr, scale, scale);
    const int w = look->w, h = look->h;
    Rgb body = color(look->body), trim = color(look->trim);
    // Barrels from the breech (bottom centre) to each muzzle; the picture faces up (+y).
    const double breechY = h * 0.8;
    const bool single = look->muzzles.size() == 1;
    for (const auto& m : look->muzzles) {
        // The table counts y upwards and cairo downwards. Look "1" has its muzzle at 75 in a
        // picture 82 high, so it lands 7 pixels below the top.
        double mx = m.first, my = h - m.second;
        double bw = std::fmax(9.0, w * (single ? 0.3 : 0.17));
        // The angle turns the local y axis so that it runs from the muzzle back to the breech.
        // Look "2" has muzzles 17 units left and right of the middle, so its barrels spread by
        // about 15 degrees each way from a common breech.
        double ang = std::atan2(mx - w / 2.0, breechY - my);
        cairo_save(cr);
        // With the origin at the muzzle, the barrel code below needs no knowledge of direction: y
        // = 0 is the opening and y = len is the breech.
        cairo_translate(cr, mx, my);
        cairo_rotate(cr, ang);
        double len = std::hypot(mx - w / 2.0, breechY - my);
        // A tapered barrel, widest at the breech, with a flared muzzle.
        cairo_new_path(cr);
        cairo_move_to(cr, -bw * 0.42, 0);
        cairo_line_to(cr, bw * 0.42, 0);
        cairo_line_to(cr, bw * 0.62, len);
        cairo_line_to(cr, -bw * 0.62, len);
        cairo_close_path(cr);
        // The shading goes across the barrel, dark at both sides and light a third of the way
        // over, which makes the flat shape look round.
        cairo_pattern_t* g = cairo_pattern_create_linear(-bw / 2, 0, bw / 2, 0);
        Rgb d = darker(body, 0.45), l = lighter(body, 0.45);
        cairo_pattern_add_color_stop_rgb(g, 0, d.r, d.g, d.b);
        cairo_pattern_add_color_stop_rgb(g, 0.35, l.r, l.g, l.b);
        cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
        cairo_set_source(cr, g);
        cairo_pattern_destroy(g);
        cairo_fill_preserve(cr);
        setColor(cr, darker(body, 0.7));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // Muzzle ring, bore and two bands.
        roundedRect(cr, -bw * 0.58, -1, bw * 1.16, bw * 0.32 + 2, 2);
        setColor(cr, trim);
        cairo_fill_preserve(cr);
        setColor(cr, darker(trim, 0.55));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        ellipse(cr, 0, 1.5, bw * 0.26, bw * 0.1 + 0.8);
        setColor(cr, Rgb{0.08, 0.08, 0.12});
        cairo_fill(cr);
        for (double t : {0.4, 0.62}) {
            // Follows the taper of the barrel with one pixel to spare on each side: at t = 0.4 the
            // half width is 0.5 bw + 1.
            double half = bw * (0.42 + 0.2 * t) + 1;
            roundedRect(cr, -half, len * t, 2 * half, std::fmax(2.0, bw * 0.16), 1.5);
            setColor(cr, trim, 0.95);
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    // Breech housing.
    double hr = std::fmin(w * 0.3, h * 0.2);
    // Drawn after the barrels so that it hides the place where their ends run into each other.
    ellipse(cr, w / 2.0, breechY, hr, hr * 0.9);
    radialGradient(cr, w / 2.0 - hr * 0.3, breechY - hr * 0.3, hr * 1.4, lighter(body, 0.4),
                   darker(body, 0.4));
    cairo_fill_preserve(cr);
    setColor(cr, color("gold"));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    const std::string name = look->name;
    // rfind with position 0 tests for a prefix, so all three sizes of a family share a symbol. The
    // looks "1" to "6" fall through to the star.
    std::string sym = name.rfind("fanwei", 0) == 0    ? "bomb"
                      : name.rfind("jiguang", 0) == 0 ? "bolt"
                      : name == "vip"                 ? "crown"
                                                      : "star";
    drawIcon(cr, sym, w / 2.0, breechY, hr * 1.0, trim);
    return pic;
}

Picture drawPlatform(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 180, 64, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "#2a4a7a"));
    // A half-round turret base seen from above, wider than any barrel.
    cairo_new_path(cr);
    cairo_move_to(cr, 2, h - 2);
    // The control points pull the curve up without lying on it: at height 64 they are at 6.4, but
    // the top of the dome comes out near 20.
    cairo_curve_to(cr, 2, h * 0.1, w - 2, h * 0.1, w - 2, h - 2);
    cairo_close_path(cr);
    verticalGradient(cr, 0, h, lighter(c, 0.3), darker(c, 0.35));
    cairo_fill_preserve(cr);
    setColor(cr, color("gold"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 1; i < 6; ++i) {
        double x = w * i / 6.0;
        ellipse(cr, x, h * 0.78, 3, 3);
        setColor(cr, lighter(color("gold"), 0.3));
        cairo_fill(cr);
    }
    // The centre lies close to the bottom edge, so the picture cuts this ellipse and a dark
    // half-round hub remains.
    ellipse(cr, w / 2.0, h * 0.95, w * 0.25, h * 0.35);
    setColor(cr, darker(c, 0.5), 0.8);
    cairo_fill(cr);
    return pic;
}

Picture drawBullet(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 24, 40, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "gold"));
    const std::string kind = e.param("kind", "shell");
    if (kind == "orb") {
        ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1);
        // The colour fades to nothing at the rim, so the orb has a glow and no outline; the small
        // solid disc drawn next is its core.
        radialGradient(cr, w / 2.0, h / 2.0, w / 2.0, Rgb{1, 1, 1}, c, 1.0, 0.0);
        cairo_fill(cr);
        ellipse(cr, w / 2.0, h / 2.0, w * 0.22, h * 0.22);
        setColor(cr, Rgb{1, 1, 1});
        cairo_fill(cr);
        return pic;
    }
    // A finned shell flying up (+y) with a glowing trail.
    cairo_move_to(cr, w / 2.0, 1);
    cairo_curve_to(cr, w * 0.95, h * 0.25, w * 0.8, h * 0.6, w * 0.7, h * 0.72);
    cairo_line_to(cr, w * 0.3, h * 0.72);
    cairo_curve_to(cr, w * 0.2, h * 0.6, w * 0.05, h * 0.25, w / 2.0, 1);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    Rgb d = darker(c, 0.3), l = lighter(c, 0.5);
    cairo_pattern_add_color_stop_rgb(g, 0, d.r, d.g, d.b);
    cairo_pattern_add_color_stop_rgb(g, 0.45, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(g, 1, d.r, d.g, d.b);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    // Fill and outline share one path, so the first call has to keep it.
    cairo_fill_preserve(cr);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The trail is a triangle from the shell's flat base to the bottom of the picture, fading out
    // with distance from that base.
    cairo_move_to(cr, w * 0.3, h * 0.72);
    cairo_line_to(cr, w * 0.5, h - 1);
    cairo_line_to(cr, w * 0.7, h * 0.72);
    cairo_close_path(cr);
    radialGradient(cr, w / 2.0, h * 0.75, h * 0.3, Rgb{1, 1, 0.8}, color("orange"), 1.0, 0.0);
    cairo_fill(cr);
    return pic;
}

Picture drawNet(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 100, 100, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "white"));
    // The margin of 3 keeps the rim stroke inside the picture: at 100x100 r is 47 and the rim
    // reaches 48.6.
    const double cx = w / 2.0, cy = h / 2.0, r = std::fmin(w, h) / 2.0 - 3;
    ellipse(cr, cx, cy, r, r);
    radialGradient(cr, cx, cy, r, c, c, 0.05, 0.3);
    cairo_fill(cr);
    cairo_save(cr);
    // The mesh lines are longer than the circle is wide, and the clip trims them to it. The
    // restore removes the clip before the rim is drawn; otherwise the rim would lose its outer
    // half.
    ellipse(cr, cx, cy, r, r);
    cairo_clip(cr);
    setColor(cr, c, 0.85);
    cairo_set_line_width(cr, std::fmax(1.0, r * 0.03));
    double step = r / 4.5;
    // Every pass adds two diagonals, one in each direction, shifted by d. At r = 47 the shift
    // grows by about 10.4.
    for (double d = -r; d <= r; d += step) {
        cairo_move_to(cr, cx + d - r, cy - r);
        cairo_line_to(cr, cx + d + r, cy + r);
        cairo_move_to(cr, cx + d + r, cy - r);
        cairo_line_to(cr, cx + d - r, cy + r);
    }
    // One stroke for the whole mesh: separate strokes at 0.85 opacity would leave brighter dots at
    // the crossings.
    cairo_stroke(cr);
    cairo_restore(cr);
    ellipse(cr, cx, cy, r, r);
    setColor(cr, lighter(c, 0.3));
    cairo_set_line_width(cr, std::fmax(2.0, r * 0.07));
    cairo_stroke(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        ellipse(cr, cx + r * std::cos(a), cy + r * std::sin(a), r * 0.05 + 1, r * 0.05 + 1);
        setColor(cr, color("gold"));
        cairo_fill(cr);
    }
    return pic;
}

// A laser beam segment, frame i of n: a bright core pulsing inside a coloured glow, facing up.
Picture drawLaser(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 40, 200, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "cyan"));
    int frame = e.intParam("frame", 1), frames = e.intParam("frames", 3);
    // Swings between 0.5 and 1.0. With three frames the values are 0.75, 0.97 and 0.53.
    double pulse = 0.75 + 0.25 * std::sin(2 * kPi * (frame - 1) / frames);
    // The colour changes across the width and not along the height, and both sides are
    // transparent, so the beam has no hard flanks.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.3, c.r, c.g, c.b, 0.55 * pulse);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.7, c.r, c.g, c.b, 0.55 * pulse);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    // Travelling sparks along the beam.
    for (int i = 0; i < 6; ++i) {
        // Sparks are a sixth of the height apart and move on by that distance divided by the frame
        // count, so after the last frame each has reached the next one's place. With the defaults
        // a step is 11.1 pixels; fmod brings a spark that leaves the end back to the start.
        double y = std::fmod(h * (i / 6.0) + (frame - 1) * h / (6.0 * frames), double(h));
        star(cr, w / 2.0, y, 4, w * 0.35 * pulse, w * 0.08, 0);
        setColor(cr, Rgb{1, 1, 1}, 0.8);
        cairo_fill(cr);
    }
    return pic;
}

Picture drawMuzzle(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 48, 60, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "orange"));
    const double cx = w / 2.0, cy = h * 0.62;
    // A spiky burst around the muzzle with a long flame tongue shooting up the line of fire.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The star is built with radius 1 in a stretched space, so it spans the picture's width and
    // its lower edge. The restore comes before the gradient, which therefore stays round.
    cairo_scale(cr, w / 2.0, h * 0.38);
    star(cr, 0, 0, 9, 1.0, 0.45, 0.1);
    cairo_restore(cr);
    radialGradient(cr, cx, cy, std::fmax(w, h) * 0.4, Rgb{1, 1, 0.8}, c, 1.0, 0.9);
    cairo_fill(cr);
    cairo_move_to(cr, cx - w * 0.16, cy);
    // Two mirrored curves narrow from 32% of the width at the burst to a point one pixel below the
    // top.
    cairo_curve_to(cr, cx - w * 0.12, h * 0.3, cx - w * 0.04, h * 0.1, cx, 1);
    cairo_curve_to(cr, cx + w * 0.04, h * 0.1, cx + w * 0.12, h * 0.3, cx + w * 0.16, cy);
    cairo_close_path(cr);
    verticalGradient(cr, 0, cy, c, Rgb{1, 1, 0.8}, 0.95);
    cairo_fill(cr);
    ellipse(cr, cx, cy, w * 0.18, h * 0.12);
    setColor(cr, Rgb{1, 1, 1}, 0.95);
    cairo_fill(cr);
    return pic;
}

// Spinning gold coin: frame i of n shows it turned by i / n of a half turn.
Picture drawCoin(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 48, 48, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    int frame = e.intParam("frame", 1), frames = e.intParam("frames", 6);
    // The cosine is the visible share of the width, and its sign tells which face is in front. Six
    // frames give 1, 0.87, 0.5, 0, -0.5 and -0.87.
    double turn = std::cos(kPi * (frame - 1) / frames);
    double r = std::fmin(w, h) / 2.0 - 2;
    // A coin seen edge-on would have no width; the floor of 12% keeps a thin sliver, 2.6 pixels at
    // the default size.
    double rx = std::fmax(r * 0.12, r * std::fabs(turn));
    // A darker copy shifted by 1.5 pixels shows as the coin's thickness, and it changes sides once
    // the coin has turned past its edge.
    ellipse(cr, w / 2.0 + (turn < 0 ? 1.5 : -1.5), h / 2.0, rx, r);
    setColor(cr, Rgb{0.6, 0.35, 0});
    cairo_fill(cr);
    ellipse(cr, w / 2.0, h / 2.0, rx, r);
    radialGradient(cr, w / 2.0 - rx * 0.3, h / 2.0 - r * 0.3, r * 1.3, Rgb{1, 0.97, 0.65},
                   Rgb{0.9, 0.6, 0.05});
    cairo_fill_preserve(cr);
    setColor(cr, Rgb{0.55, 0.32, 0});
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The sign is drawn just on frames that are wide enough; on a narrow coin it would be squeezed
    // beyond recognition.
    if (rx > r * 0.5) {
        cairo_save(cr);
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_scale(cr, rx / r, 1);
        // A width limit of 0 turns off shrinking in drawText. The scale above narrows the sign
        // together with the coin.
        drawText(cr, "$", 0, 0, r * 1.1, 0, Rgb{1, 0.85, 0.3}, Rgb{0.65, 0.4, 0}, 1.2);
        cairo_restore(cr);
    }
    return pic;
}

// The discs that carry fish: a golden double disc and glowing formation rings.
Picture drawDisc(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 150, 150, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "gold"));
    const double cx = w / 2.0, cy = h / 2.0, r = std::fmin(w, h) / 2.0 - 3;
    // In cairo source and path are independent, so the gradient may be set before the circle
    // exists.
    radialGradient(cr, cx, cy, r, c, c, 0.05, 0.45);
    ellipse(cr, cx, cy, r, r);
    cairo_fill(cr);
    for (int ring = 0; ring < 2; ++ring) {
        double rr = r * (ring ? 0.72 : 0.96);
        ellipse(cr, cx, cy, rr, rr);
        setColor(cr, lighter(c, 0.4), 0.95);
        cairo_set_line_width(cr, r * (ring ? 0.03 : 0.06));
        cairo_stroke(cr);
    }
    // Rotating markers make the turn visible.
    int marks = e.intParam("marks", 8);
    for (int i = 0; i < marks; ++i) {
        double a = i * 2 * kPi / marks;
        // The markers lie at 0.84 r, midway between the two rings. Passing the angle as the star's
        // turn makes one tip point straight outwards.
        star(cr, cx + r * 0.84 * std::cos(a), cy + r * 0.84 * std::sin(a), 4, r * 0.1, r * 0.04, a);
        setColor(cr, Rgb{1, 1, 0.9});
        cairo_fill(cr);
    }
    // The caption is optional. "text" is one of the two parameters Pack.cpp translates, so a
    // language copy of this disc can carry its own words.
    if (e.has("text")) {
        cairo_save(cr);
        drawText(cr, e.param("text"), cx, cy + r * 0.52, r * 0.22, r * 1.1, Rgb{1, 1, 1},
                 darker(c, 0.6), 2);
        cairo_restore(cr);
    }
    return pic;
}

// The double-time fish: a golden fish with an "x2" mark.
Picture drawDoubleFish(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 110, 110, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    radialGradient(cr, w / 2.0, h / 2.0, w / 2.0, color("#fff0a0"), color("#fff0a0"), 0.55, 0.0);
    cairo_paint(cr);
    // The fish is described here rather than looked up in the roster, so its size can follow the
    // picture: 110x110 gives 94 by 51.
    content::FishRow row =
        content::fishRow(51, "golden fish", content::BodyPlan::Fish, w - 16, h / 2 - 4, 1);
    Picture fish = drawFishPicture(row, styleFor("golden fish"), 0, 1);
    // paste takes a top-left corner, so half the leftover space centres the fish; it is then
    // raised by 8% of the height, 8.8 pixels by default.
    pic.paste(fish, (w - fish.width()) / 2.0, (h - fish.height()) / 2.0 - h * 0.08);
    return pic;
}

// The double-time fish's "x2", a picture of its own: the fish turns along its track, the mark
// stays upright.
Picture drawDoubleMark(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 64, 36, w, h);
    Picture pic(w, h);
    drawText(pic.cr(), "x2", w * 0.5, h * 0.5, h * 0.8, w * 0.9, Rgb{1, 1, 1}, color("#b02000"),
             2.5);
    return pic;
}

// Hall lamps and the big boss showcase reuse the fish drawer at a chosen scale.
Picture drawLamp(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 60, 90, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    // The glow and the lamp read the same color= parameter but have different defaults: paler for
    // the glow, stronger for the lamp.
    radialGradient(cr, w / 2.0, h * 0.6, w * 0.6, color(e.param("color", "#fff0a0")),
                   color("#fff0a0"), 0.5, 0.0);
    cairo_paint(cr);
    drawIcon(cr, "lamp", w / 2.0, h * 0.55, std::fmin(w, h * 0.8),
             color(e.param("color", "#ffd060")));
    cairo_move_to(cr, w / 2.0, 0);
    cairo_line_to(cr, w / 2.0, h * 0.2);
    setColor(cr, Rgb{0.3, 0.2, 0.1});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return pic;
}

// The mermaid who announces the results: a simple figure on a rock, seen from the front.
Picture drawMermaid(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 400, 300, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Random rnd = Random::fromName(e.name);
    // The rock comes first because the figure is painted over it. Its random outline depends on
    // the entry's name alone.
    rock(cr, rnd, w * 0.5, h * 0.85, w * 0.3, color("#6a6a7a"));
    // Tail.
    cairo_move_to(cr, w * 0.45, h * 0.55);
    cairo_curve_to(cr, w * 0.4, h * 0.75, w * 0.55, h * 0.8, w * 0.7, h * 0.78);
    cairo_line_to(cr, w * 0.82, h * 0.7);
    cairo_line_to(cr, w * 0.8, h * 0.86);
    cairo_line_to(cr, w * 0.7, h * 0.84);
    cairo_curve_to(cr, w * 0.5, h * 0.9, w * 0.3, h * 0.8, w * 0.36, h * 0.55);
    cairo_close_path(cr);
    verticalGradient(cr, h * 0.55, h * 0.9, color("#30d0b0"), color("#1a7a8a"));
    cairo_fill_preserve(cr);
    setColor(cr, color("#0a4a5a"));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Body and head.
    ellipse(cr, w * 0.41, h * 0.45, w * 0.06, h * 0.12);
    setColor(cr, color("#f2c9a0"));
    cairo_fill(cr);
    ellipse(cr, w * 0.41, h * 0.26, w * 0.065, h * 0.09);
    setColor(cr, color("#f2c9a0"));
    cairo_fill(cr);
    // The hair goes over the finished head, and the eyes and mouth go over the hair, so this order
    // has to stay.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.35, h * 0.24);
    cairo_curve_to(cr, w * 0.32, h * 0.1, w * 0.5, h * 0.1, w * 0.48, h * 0.24);
    cairo_curve_to(cr, w * 0.55, h * 0.4, w * 0.5, h * 0.5, w * 0.47, h * 0.5);
    cairo_curve_to(cr, w * 0.47, h * 0.35, w * 0.46, h * 0.22, w * 0.41, h * 0.2);
    cairo_curve_to(cr, w * 0.36, h * 0.22, w * 0.35, h * 0.35, w * 0.34, h * 0.45);
    cairo_curve_to(cr, w * 0.3, h * 0.4, w * 0.31, h * 0.3, w * 0.35, h * 0.24);
    setColor(cr, color("#d0402a"));
    cairo_fill(cr);
    // Runs for -1 and 1 and mirrors chest and eyes about the body's axis at 41% of the width.
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, w * 0.41 + side * w * 0.022, h * 0.47, w * 0.022, h * 0.03);
        setColor(cr, color("#a040c0"));
        cairo_fill(cr);
        ellipse(cr, w * 0.41 + side * w * 0.022, h * 0.25, w * 0.008, h * 0.012);
        setColor(cr, Rgb{0.1, 0.1, 0.2});
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // Angles grow clockwise on the screen because y points down, so the arc from 0.3 to kPi - 0.3
    // is the lower half of the circle: a smile.
    cairo_arc(cr, w * 0.41, h * 0.28, w * 0.02, 0.3, kPi - 0.3);
    setColor(cr, color("#a02020"));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (e.has("text"))
        drawText(cr, e.param("text"), w * 0.5, h * 0.08, h * 0.09, w * 0.9, color("gold"),
                 color("navy"), 2);
    return pic;
}

// ---- digit fonts ----

// A character-map strip: one glyph per character of chars, each exactly glyph WxH, in one row.
// Special glyphs: "," is drawn where the game prints ':' in a thousands-separated number
// (sep=comma), '>' may be drawn as a plus sign (gt=plus).
Picture drawDigits(const ManifestEntry& e) {
    int gw = 0, gh = 0;
    // The cell size has no default. Without a usable glyph= the picture is invalid and the entry
    // fails.
    if (!e.sizeParam("glyph", gw, gh)) return Picture();
    const std::string chars = e.param("chars");
    int imageH = e.intParam("height", gh);
    // One cell per byte, so chars must hold single-byte characters. Ten digits at glyph=20x30 make
    // a strip 200 wide.
    Picture pic(gw * static_cast<int>(chars.size()), imageH);
    cairo_t* cr = pic.cr();
    Rgb fill = color(e.param("color", "gold"));
    Rgb line = color(e.param("outline", "#3a1a00"));
    const int drawH = e.intParam("draw", gh);  // rows the glyphs use (the strip may be taller)
    for (size_t i = 0; i < chars.size(); ++i) {
        std::string glyph(1, chars[i]);
        if (chars[i] == ':' && e.param("sep") == "comma") glyph = ",";
        if (chars[i] == ':' && e.param("sep") == "slash") glyph = "/";
        if (chars[i] == '>' && e.param("gt") == "plus") glyph = "+";
        // ';' and '<' become empty cells rather than being left out, so the glyphs after them keep
        // their positions in the strip.
        if (chars[i] == '<' || chars[i] == '=' || chars[i] == ';')
            glyph = chars[i] == '=' ? "=" : "";
        double cx = gw * (i + 0.5), cy = drawH * 0.5;
        double size = drawH * 0.92;
        // The comma is lowered from the cell's middle to 62% of the glyph height.
        if (glyph == ",") cy = drawH * 0.62;
        cairo_save(cr);
        // The clip stops a wide outline from spilling into the next cell, where it would show up
        // as part of another digit.
        cairo_rectangle(cr, gw * i, 0, gw, drawH);
        cairo_clip(cr);
        // The size actually used is kept, because drawText may have shrunk the glyph to fit the
        // cell less 3 pixels.
        double used =
            drawText(cr, glyph, cx, cy, size, gw - 3, fill, line, std::fmax(1.5, drawH * 0.07));
        // Gold glyphs shade from pale at the top to deep at the bottom.
        if (e.param("color", "gold") == "gold" && !glyph.empty()) {
            // The second pass has to repeat the font, size and position of drawText exactly;
            // otherwise the shaded copy would not cover the flat one inside its outline.
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, used);
            cairo_text_extents_t te;
            cairo_text_extents(cr, glyph.c_str(), &te);
            cairo_font_extents_t fe;
            cairo_font_extents(cr, &fe);
            cairo_move_to(cr, cx - te.x_advance / 2, cy + (fe.ascent - fe.descent) / 2);
            cairo_text_path(cr, glyph.c_str());
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, drawH);
            cairo_pattern_add_color_stop_rgb(g, 0.15, 1.0, 0.98, 0.75);
            cairo_pattern_add_color_stop_rgb(g, 0.55, 1.0, 0.8, 0.2);
            cairo_pattern_add_color_stop_rgb(g, 0.9, 0.85, 0.45, 0.05);
            cairo_set_source(cr, g);
            cairo_pattern_destroy(g);
            // Filled without a stroke, so the outline of the first pass stays visible around the
            // shaded glyph.
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    return pic;
}

// Fish drawn at a given scale from the roster (hall showcase, mission icons).
Picture drawScaledFish(const ManifestEntry& e) {
    const content::FishRow* row = rowForEntry(e);
    // An entry that names no known fish fails like an unknown cannon look.
    if (!row) return Picture();
    int frames = e.intParam("frames", row->swimFrames);
    // The manifest counts frames from 1 and drawFishPicture from 0. Without frames= the species'
    // own swim cycle length is used.
    return drawFishPicture(*row, styleFor(row->species), e.intParam("frame", 1) - 1, frames,
                           e.realParam("scale", 1.0));
}

// Constructing these constants during static start-up is what fills the registry; nothing uses
// them afterwards. The strings are the names manifest entries select drawers by, and a name
// registered twice would replace the earlier drawer without a message.
const DrawerRegistration kBackground("background", drawBackground);
const DrawerRegistration kCaustic("caustic", drawCaustic);
const DrawerRegistration kFrost("frost", drawFrost);
const DrawerRegistration kWaveDrawer("wave", drawWave);
const DrawerRegistration kCannon("cannon", drawCannon);
const DrawerRegistration kPlatform("platform", drawPlatform);
const DrawerRegistration kBullet("bullet", drawBullet);
const DrawerRegistration kNet("net", drawNet);
const DrawerRegistration kLaser("laser", drawLaser);
const DrawerRegistration kMuzzle("muzzle", drawMuzzle);
const DrawerRegistration kCoin("coin", drawCoin);
const DrawerRegistration kDisc("disc", drawDisc);
const DrawerRegistration kDoubleFish("doublefish", drawDoubleFish);
const DrawerRegistration kDoubleMark("doublemark", drawDoubleMark);
const DrawerRegistration kLamp("lamp", drawLamp);
const DrawerRegistration kMermaid("mermaid", drawMermaid);
const DrawerRegistration kDigits("digits", drawDigits);
const DrawerRegistration kShowcase("showcase", drawScaledFish);

}  // namespace

}  // namespace assetgen
