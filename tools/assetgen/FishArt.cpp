// Fish, bosses and the special fish pictures, seen from straight above, facing +x.
//
// Every fish fills the box of its roster row (length x width) centred in its frame; the swimming
// frames bend the body with a wave that runs to the tail, so the tail beats across the cycle.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Drawers.h"
#include "FishStyles.h"
#include "Paint.h"
#include "UiIcons.h"
#include "content/FishRoster.h"

namespace assetgen {

using content::BodyPlan;
using content::FishRow;

namespace {

// A point in roster units, with the origin at the centre of the fish's box, x toward the nose and
// y downward in the picture.
struct Pt {
    double x, y;
};

// Per-frame pose shared by the body plans.
struct Pose {
    double length, width;  // the box to fill
    double phase;          // 0 .. 2 pi over the swimming cycle
    // Filled in from phase once the pose exists. With four frames it runs 0, 1, 0, -1, so it is
    // the same at frame 0 and at half a cycle; a part driven by it alone looks equal in those two
    // frames.
    double beat;           // sin(phase)
};

// Strokes the current path in a dark shade of the fill colour and leaves the path in place. The
// caller must drop it with cairo_new_path before it starts another shape, or the old outline would
// be filled and stroked again along with the new one.
void outline(cairo_t* cr, Rgb c, double width) {
    setColor(cr, darker(c, 0.55));
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
}

// Fills the current path with light in the middle and dark at the rim. The path is kept, so that
// the caller can clip to the same shape or outline it; the centre of the light sits a little off
// (cx, cy), forward and toward negative y.
void fillShaded(cairo_t* cr, Rgb c, double cx, double cy, double radius) {
    radialGradient(cr, cx + radius * 0.15, cy - radius * 0.1, radius, lighter(c, 0.25),
                   darker(c, 0.2));
    cairo_fill_preserve(cr);
}

// Draws a mirrored pair of eyes at y = +-spread, so the head must lie about the x axis. The layers
// go on in order: white ball, dark rim, iris, glint.
void eyes(cairo_t* cr, double x, double spread, double r, Rgb iris) {
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, x, side * spread, r, r);
        setColor(cr, Rgb{1, 1, 1});
        cairo_fill_preserve(cr);
        setColor(cr, Rgb{0.1, 0.1, 0.15});
        cairo_set_line_width(cr, std::fmax(0.8, r * 0.25));
        cairo_stroke(cr);
        ellipse(cr, x + r * 0.2, side * spread, r * 0.55, r * 0.55);
        setColor(cr, iris);
        cairo_fill(cr);
        ellipse(cr, x + r * 0.05, side * spread - r * 0.25, r * 0.22, r * 0.22);
        setColor(cr, Rgb{1, 1, 1}, 0.9);
        cairo_fill(cr);
    }
}

// ---- the fusiform fish and its relatives (shark, hammerhead, puffer, boxfish) ----

struct Spine {
    // The angle points from nose to tail, so it is about pi, not 0, on a straight body; code that
    // turns things with the body has to allow for that.
    double x, y, angle;  // point on the centreline, local angle of the body
};

// The body's centreline: a travelling wave whose amplitude grows toward the tail.
double bendAt(double u, const Pose& p, double amplitude) {
    // u: 0 at the nose, 1 at the tail tip.
    return amplitude * std::pow(u, 1.6) * std::sin(p.phase - u * 2.2);
}

// The fin is drawn in its own frame: the origin is at the base, the fin reaches back to x = -len,
// and span is the half width. Turning the frame by angle lets the swing of the body carry it
// along. The 2 units in front of the base overlap the body, which is painted later and hides the
// seam.
void drawTail(cairo_t* cr, const FishStyle& s, Pt base, double angle, double len, double span,
              double lineWidth) {
    cairo_save(cr);
    cairo_translate(cr, base.x, base.y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    // The shapes mirror their curves about y = 0. Fork and Lunate differ in the trailing edge: the
    // fork runs in to a notch at -0.6 len and out again, the lunate goes from tip to tip in one
    // curve. Round and Pointed end at -len on the axis.
    switch (s.tail) {
        case Tail::Fork:
            cairo_move_to(cr, 2, 0);
            cairo_curve_to(cr, -len * 0.4, -span * 0.3, -len * 0.8, -span * 0.7, -len, -span);
            cairo_curve_to(cr, -len * 0.75, -span * 0.35, -len * 0.55, -span * 0.1, -len * 0.6, 0);
            cairo_curve_to(cr, -len * 0.55, span * 0.1, -len * 0.75, span * 0.35, -len, span);
            cairo_curve_to(cr, -len * 0.8, span * 0.7, -len * 0.4, span * 0.3, 2, 0);
            break;
        case Tail::Lunate:
            cairo_move_to(cr, 2, 0);
            cairo_curve_to(cr, -len * 0.3, -span * 0.2, -len * 0.7, -span * 0.8, -len, -span);
            cairo_curve_to(cr, -len * 0.6, -span * 0.3, -len * 0.6, span * 0.3, -len, span);
            cairo_curve_to(cr, -len * 0.7, span * 0.8, -len * 0.3, span * 0.2, 2, 0);
            break;
        case Tail::Round:
            cairo_move_to(cr, 2, -span * 0.2);
            cairo_curve_to(cr, -len * 0.5, -span * 1.1, -len * 1.15, -span * 0.7, -len, 0);
            cairo_curve_to(cr, -len * 1.15, span * 0.7, -len * 0.5, span * 1.1, 2, span * 0.2);
            break;
        case Tail::Pointed:
            cairo_move_to(cr, 2, -span * 0.35);
            cairo_curve_to(cr, -len * 0.4, -span * 0.35, -len * 0.8, -span * 0.1, -len, 0);
            cairo_curve_to(cr, -len * 0.8, span * 0.1, -len * 0.4, span * 0.35, 2, span * 0.35);
            break;
    }
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, -len, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, s.fin.r, s.fin.g, s.fin.b, 1);
    Rgb tip = lighter(s.fin, 0.3);
    cairo_pattern_add_color_stop_rgba(g, 1, tip.r, tip.g, tip.b, 0.85);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_fill_preserve(cr);
    outline(cr, s.fin, lineWidth);
    // outline kept the fin's path; without this the ray strokes below would trace the edge again.
    cairo_new_path(cr);
    // Fin rays.
    setColor(cr, darker(s.fin, 0.3), 0.5);
    cairo_set_line_width(cr, lineWidth * 0.6);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, -len * 0.15, 0);
        cairo_line_to(cr, -len * 0.85, span * 0.35 * i);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws one side fin around its root. side is -1 or 1 and flips both the y coordinates and the
// turn, so the two calls of a pair give mirror images; a positive angle swings the tip back toward
// the tail. Swept and plain fins only build a path and share the fill below, while the fan paints
// itself and returns early.
void drawPectoral(cairo_t* cr, const FishStyle& s, Pt root, int side, double len, double angle,
                  double lineWidth) {
    cairo_save(cr);
    cairo_translate(cr, root.x, root.y);
    cairo_rotate(cr, side * angle);
    cairo_new_path(cr);
    if (s.pectoral == Pectoral::Swept) {
        cairo_move_to(cr, len * 0.25, 0);
        cairo_curve_to(cr, 0, side * len * 0.5, -len * 0.5, side * len * 0.95, -len * 0.7,
                       side * len);
        cairo_curve_to(cr, -len * 0.5, side * len * 0.5, -len * 0.4, side * len * 0.2, -len * 0.35,
                       0);
    } else if (s.pectoral == Pectoral::Fan) {
        // Lionfish: a wide fan of long spines with striped, see-through webbing between them.
        const int spines = 6;
        std::vector<Pt> tips;
        for (int i = 0; i < spines; ++i) {
            // The angle is measured from straight out to the side: i = 0 gives 0.25 * 90 = 22.5
            // degrees and i = 5 gives 1.35 * 90 = 121.5, which leans in behind the root. The
            // spines shorten on the way, from 1.05 len to 0.75 len.
            double a = (0.25 + 0.22 * i) * kPi / 2;  // from slightly back to straight back
            double r = len * (1.05 - 0.06 * i);
            tips.push_back({-r * std::sin(a) * 0.95, side * r * std::cos(a)});
        }
        for (int i = 0; i + 1 < spines; ++i) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, tips[i].x, tips[i].y);
            cairo_line_to(cr, tips[i + 1].x, tips[i + 1].y);
            cairo_close_path(cr);
            setColor(cr, i % 2 ? s.fin : s.accent, 0.55);
            cairo_fill(cr);
        }
        setColor(cr, darker(s.fin, 0.4));
        cairo_set_line_width(cr, lineWidth * 0.9);
        for (const Pt& t : tips) {
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, t.x, t.y);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    } else {
        ellipse(cr, -len * 0.25, side * len * 0.5, len * 0.45, len * 0.32);
    }
    setColor(cr, s.fin, 0.92);
    cairo_fill_preserve(cr);
    outline(cr, s.fin, lineWidth * 0.8);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// Draws the five plans that share a spindle-like build. The centreline is sampled from nose to
// tail with the swimming wave in it, and a width profile around it gives the two edges. Painting
// then goes from back to front: tail and fins, body, markings clipped to the body, outline, and
// last the parts on the head. Tail, fins, bands, spots and ridge take their places from the
// sampled spine, so they bend with it.
void drawFishBody(cairo_t* cr, const FishStyle& s, const Pose& p, BodyPlan plan) {
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 70.0);
    const bool shark = plan == BodyPlan::Shark || plan == BodyPlan::Hammer;
    const bool puffer = plan == BodyPlan::Puffer;
    const bool box = plan == BodyPlan::Box;
    const double tailFrac = puffer ? 0.18 : box ? 0.2 : s.tailLength;
    // The bill takes 18 percent of the length in front and the tail its share behind. With L =
    // 100, a bill and a tail share of 0.2, the nose is at 32, the body is 80 - 18 = 62 long and
    // ends at -30, which leaves 20 for the tail.
    const double bodyLen = L * (1 - tailFrac) - (s.bill ? L * 0.18 : 0);
    const double nose = L / 2 - (s.bill ? L * 0.18 : 0);
    // Half width of the body alone; fins take the rest of the box.
    const double finShare = s.pectoral == Pectoral::Fan     ? 0.5
                            : s.pectoral == Pectoral::Swept ? 0.55
                                                            : 0.75;
    // W = 40 with swept fins gives 20 * 0.55 = 11, so 9 units on each side are left for the fins.
    // Puffer and box ignore the fin share, and the hammerhead is made slimmer still on the next
    // line.
    double bodyHalf = W / 2 * (puffer ? 0.82 : box ? 0.78 : finShare);
    if (plan == BodyPlan::Hammer) bodyHalf = W / 2 * 0.32;
    // Limited by width and length, so that neither a long thin fish nor a short broad one bends
    // too far: W = 40, L = 120 gives min(8.8, 8.4) = 8.4. Puffer and box stay almost stiff.
    const double amplitude = (puffer || box) ? W * 0.04 : std::fmin(W * 0.22, L * 0.07);

    // Sample the centreline and the width profile from nose (u = 0) to tail base.
    const int n = 36;
    std::vector<Pt> left, right;
    std::vector<Spine> spine;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        double x = nose - t * bodyLen;
        // t runs over the body alone, u over the whole length from the nose, which is what bendAt
        // expects. With a tail share of 0.2 and no bill the body ends at u = 0.8.
        double u = (nose - x) / L;
        double y = bendAt(u, p, amplitude);
        // The slope comes from a second sample one hundredth of the length further back; the
        // negative x step is what makes the angle point toward the tail.
        double dy = bendAt(u + 0.01, p, amplitude) - y;
        double angle = std::atan2(dy, -0.01 * L);  // direction toward the tail
        double w;
        if (puffer) {
            w = bodyHalf * std::sqrt(std::fmax(0.0, 1 - std::pow(2 * t - 1, 2))) * 0.98 + 0.02;
            if (t > 0.85) w *= 0.75;
        } else if (box) {
            // e is the distance from the middle, 0 there and 1 at both ends. The box keeps its
            // full width up to e = 0.7 and rounds off elliptically beyond it: e = 0.85 gives
            // sqrt(1 - 0.25) = 0.87 of the width.
            double e = std::fabs(2 * t - 1);
            w = bodyHalf *
                (e < 0.7 ? 1.0 : std::sqrt(std::fmax(0.0, 1 - std::pow((e - 0.7) / 0.3, 2))));
            if (t > 0.9) w = std::fmax(w, bodyHalf * 0.3);
        } else {
            // In front of the peak the width rises along a sine, and bluntness is its exponent:
            // halfway there the sine is 0.71, and an exponent of 0.5 lifts it to 0.84 for a
            // rounder head. Behind the peak it falls to tailBase times the half width. The peak
            // must stay below 1, or the second part divides by zero.
            double peak = s.peak;
            if (t < peak)
                w = bodyHalf * std::pow(std::sin(kPi / 2 * t / peak), s.bluntness);
            else
                w = bodyHalf * (1 - (1 - s.tailBase) * std::pow((t - peak) / (1 - peak), 1.4));
        }
        // The nose starts at width zero; the floor of 0.5 keeps the two edges apart there.
        w = std::fmax(w, 0.5);
        double nx = -std::sin(angle + kPi), ny = std::cos(angle + kPi);
        (void)nx;
        (void)ny;
        left.push_back({x, y - w});
        right.push_back({x, y + w});
        spine.push_back({x, y, angle});
    }
    const Spine tailBase = spine.back();
    // The tail fin points back along the body's last stretch (its local -x runs toward the tail).
    const double tailAngle = std::atan2(spine[n - 3].y - tailBase.y, spine[n - 3].x - tailBase.x);

    // Tail and fins go under the body.
    double span = std::fmin(W / 2 * 0.92, (shark ? L * 0.16 : L * 0.22));
    if (puffer || box) span = W / 2 * 0.45;
    // The base moves 1 forward under the body. The span shrinks by 0.4 of the base's sideways
    // shift, so the tail narrows when it swings far out and has less room to the edge of the box.
    drawTail(cr, s, {tailBase.x + 1, tailBase.y}, tailAngle, L * tailFrac * 1.25 + 3,
             span - std::fabs(tailBase.y) * 0.4, lw);
    // finAt is a share of the body from 0 to 1 and becomes an index: 0.3 gives 36 * 0.3 = 10.8, so
    // sample 10. A value above 1 could read past the 37 samples.
    const Spine& finRoot = spine[static_cast<int>(n * s.finAt)];
    // The fin spans the room beside the body plus a part hidden under it: W = 40 and bodyHalf = 15
    // give 5 * 1.1 + 15 * 0.25 = 9.25.
    double finLen = std::fmax(3.0, (W / 2 - bodyHalf) * 1.1 + bodyHalf * 0.25);
    if (plan == BodyPlan::Hammer) finLen = W * 0.32;
    // Twice the phase makes the fins flap twice in a swimming cycle and still match where the
    // cycle starts again.
    double flap = 0.25 * std::sin(p.phase * 2);
    for (int side = -1; side <= 1; side += 2) {
        Pt root{finRoot.x, finRoot.y + side * bodyHalf * 0.7};
        drawPectoral(cr, s, root, side, finLen, flap + 0.1, lw);
    }
    if (s.pelvic) {
        const Spine& r2 = spine[static_cast<int>(n * 0.6)];
        for (int side = -1; side <= 1; side += 2)
            drawPectoral(cr, s, {r2.x, r2.y + side * bodyHalf * 0.4}, side, finLen * 0.6,
                         -flap + 0.3, lw);
    }

    // Body.
    std::vector<Pt> body = left;
    // The left edge runs from nose to tail and the right edge is added backwards, which makes one
    // closed polygon of 74 points. Added forwards, it would cross itself.
    for (int i = n; i >= 0; --i) body.push_back(right[i]);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, body[0].x, body[0].y);
    for (size_t i = 1; i < body.size(); ++i) cairo_line_to(cr, body[i].x, body[i].y);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, -bodyHalf, 0, bodyHalf);
    Rgb edge = darker(s.body, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, edge.r, edge.g, edge.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, s.body.r, s.body.g, s.body.b);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
    cairo_fill_preserve(cr);
    // cairo_clip uses up the path, but the outline has to be stroked after the markings, so a copy
    // is kept. It belongs to this function and is destroyed once it has been appended again.
    cairo_path_t* bodyPath = cairo_copy_path(cr);
    cairo_clip(cr);

    // Markings, clipped to the body, following the bend.
    Random rnd = Random::fromName(s.name);
    // The generator is made anew from the style's name for each picture, and the frame has no part
    // in it. Spots are placed at spine samples, so their places are chosen along the body and not
    // in the picture. What sticks out over the flanks is cut off by the clip.
    switch (s.pattern) {
        case Pattern::Bands:
        case Pattern::ThinBands: {
            int bands = s.pattern == Pattern::Bands ? 3 : 7;
            for (int b = 0; b < bands; ++b) {
                // Spreads the bands and keeps them clear of both ends: three bands fall at 0.7 /
                // 3.4 = 0.21, 0.5 and 0.79 of the body.
                double t = (b + 0.7) / (bands + 0.4);
                const Spine& sp = spine[std::min(n, static_cast<int>(t * n))];
                double bw = bodyLen * (s.pattern == Pattern::Bands ? 0.07 : 0.025);
                cairo_save(cr);
                cairo_translate(cr, sp.x, sp.y);
                // The angle points to the tail, so a quarter turn more lays the long side of the
                // bar across the body. The bar is 2 W long, far more than needed, and the clip
                // trims it.
                cairo_rotate(cr, sp.angle + kPi / 2);
                cairo_rectangle(cr, -W, -bw / 2, 2 * W, bw);
                setColor(cr, s.accent);
                cairo_fill_preserve(cr);
                if (s.pattern == Pattern::Bands) {
                    setColor(cr, Rgb{0.05, 0.05, 0.05}, 0.8);
                    cairo_set_line_width(cr, lw);
                    cairo_stroke(cr);
                }
                // cairo_restore does not bring back the path, so the bar kept by
                // cairo_fill_preserve has to be dropped by hand before the next band.
                cairo_new_path(cr);
                cairo_restore(cr);
            }
            break;
        }
        case Pattern::Spots:
        case Pattern::BigSpots: {
            int count = s.pattern == Pattern::Spots ? 26 : 9;
            for (int i = 0; i < count; ++i) {
                double t = rnd.range(0.12, 0.95);
                const Spine& sp = spine[static_cast<int>(t * n)];
                double r = bodyHalf * (s.pattern == Pattern::Spots ? rnd.range(0.06, 0.11)
                                                                   : rnd.range(0.15, 0.25));
                ellipse(cr, sp.x, sp.y + rnd.range(-1, 1) * bodyHalf * 0.8, r, r);
                setColor(cr, s.accent, 0.9);
                cairo_fill(cr);
            }
            break;
        }
        case Pattern::Stripe: {
            // One stripe along the back.
            cairo_new_path(cr);
            for (int i = 0; i <= n; ++i) cairo_line_to(cr, spine[i].x, spine[i].y);
            setColor(cr, s.accent, 0.9);
            cairo_set_line_width(cr, bodyHalf * 0.45);
            cairo_stroke(cr);
            break;
        }
        case Pattern::Belly: {
            // The front and the sides in the accent, like a mask or a saddle.
            for (int i = 0; i <= n; ++i) {
                if (i % 2) continue;
                double t = double(i) / n;
                double r = bodyHalf * 0.35 * (1 - t);
                ellipse(cr, spine[i].x, spine[i].y - bodyHalf * 0.8, r + 1, r + 1);
                ellipse(cr, spine[i].x, spine[i].y + bodyHalf * 0.8, r + 1, r + 1);
            }
            setColor(cr, s.accent, 0.9);
            cairo_fill(cr);
            break;
        }
        case Pattern::Scales: {
            setColor(cr, darker(s.body, 0.3), 0.55);
            cairo_set_line_width(cr, lw * 0.7);
            double step = std::fmax(4.0, bodyHalf * 0.35);
            // Columns stand 0.8 of a step apart and follow the bend. The arcs run from 90 to 270
            // degrees, so the scales bulge toward the tail, and columns whose distance from the
            // nose comes to an odd number of whole steps move by half a step, like laid tiles.
            for (double x = nose - bodyLen * 0.2; x > nose - bodyLen; x -= step * 0.8) {
                double u = (nose - x) / L;
                double cy = bendAt(u, p, amplitude);
                for (double y = -bodyHalf; y <= bodyHalf; y += step) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, x, cy + y + (int((nose - x) / step) % 2) * step * 0.5,
                              step * 0.55, kPi / 2, 3 * kPi / 2);
                }
            }
            cairo_stroke(cr);
            break;
        }
        case Pattern::Hexes: {
            setColor(cr, s.accent, 0.85);
            cairo_set_line_width(cr, lw);
            double step = std::fmax(5.0, bodyHalf * 0.45);
            // Equal outer and inner radii turn a three-pointed star into a hexagon. The grid is
            // fixed to the straight body and not to the wave, and the odd columns are shifted by
            // half a step to interlock.
            for (double x = nose - step; x > nose - bodyLen; x -= step) {
                for (double y = -bodyHalf; y <= bodyHalf; y += step) {
                    star(cr, x, y + (int((nose - x) / step) % 2) * step * 0.5, 3, step * 0.45,
                         step * 0.45, kPi / 6);
                }
            }
            cairo_stroke(cr);
            break;
        }
        case Pattern::None:
            break;
    }
    // Dark back ridge and soft highlight.
    cairo_new_path(cr);
    for (int i = 2; i <= n - 2; ++i) cairo_line_to(cr, spine[i].x, spine[i].y);
    setColor(cr, darker(s.body, 0.45), 0.35);
    cairo_set_line_width(cr, std::fmax(1.0, bodyHalf * 0.18));
    cairo_stroke(cr);
    ellipse(cr, nose - bodyLen * 0.32, -bodyHalf * 0.35, bodyLen * 0.22, bodyHalf * 0.28);
    setColor(cr, Rgb{1, 1, 1}, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);

    // Outline of the body.
    cairo_new_path(cr);
    // The clip is gone after cairo_restore, so the outer half of this stroke shows as well;
    // stroked under the clip, the line would be half as wide.
    cairo_append_path(cr, bodyPath);
    cairo_path_destroy(bodyPath);
    setColor(cr, darker(s.body, 0.6));
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    if (puffer) {
        // Spines all round.
        setColor(cr, darker(s.body, 0.5));
        cairo_set_line_width(cr, lw * 0.8);
        // The spines start at 0.9 of the body ellipse and end 6 percent of the box beyond. For L =
        // 100 that is from 36.9 to 42.9 around a body that reaches 41, so short tips show.
        for (int i = 0; i < 22; ++i) {
            double a = i * 2 * kPi / 22;
            double cx = nose - bodyLen / 2;
            double rx = bodyLen / 2 * 0.9, ry = bodyHalf * 0.9;
            cairo_move_to(cr, cx + rx * std::cos(a), ry * std::sin(a));
            cairo_line_to(cr, cx + (rx + L * 0.06) * std::cos(a), (ry + W * 0.06) * std::sin(a));
        }
        cairo_stroke(cr);
    }
    if (s.bill) {
        cairo_new_path(cr);
        cairo_move_to(cr, nose - 2, -bodyHalf * 0.2);
        cairo_line_to(cr, L / 2, 0);
        cairo_line_to(cr, nose - 2, bodyHalf * 0.2);
        cairo_close_path(cr);
        setColor(cr, lighter(s.body, 0.2));
        cairo_fill_preserve(cr);
        outline(cr, s.body, lw * 0.8);
        cairo_new_path(cr);
    }
    if (plan == BodyPlan::Hammer) {
        // The hammer: a wide bar across the head with an eye at each end.
        double hx = nose - bodyLen * 0.07;
        // The bar reaches 0.62 of the half box on either side and the eyes sit at 0.55, just
        // inside its ends; the body itself has only 0.32.
        roundedRect(cr, hx - bodyLen * 0.07, -W / 2 * 0.62, bodyLen * 0.12, W * 0.62,
                    bodyLen * 0.05);
        setColor(cr, s.body);
        cairo_fill_preserve(cr);
        outline(cr, s.body, lw);
        cairo_new_path(cr);
        eyes(cr, hx, W / 2 * 0.55, std::fmax(2.0, W * 0.035), Rgb{0.1, 0.1, 0.1});
    } else {
        double eyeR = std::fmax(1.6, bodyHalf * s.eyeScale);
        // The eyes ignore the bend. Near the head it hardly matters: at u = 0.1 the wave has only
        // 0.1 to the power 1.6, about 2.5 percent, of its amplitude.
        double eyeX = nose - bodyLen * (puffer ? 0.2 : shark ? 0.12 : 0.13);
        double spread = bodyHalf * (puffer ? 0.55 : shark ? 0.55 : 0.62);
        eyes(cr, eyeX, spread, eyeR, s.iris);
    }
    if (s.lure) {
        // A glowing lure on a stalk over the head.
        cairo_new_path(cr);
        cairo_move_to(cr, nose - bodyLen * 0.2, 0);
        cairo_curve_to(cr, nose, -bodyHalf * 0.5 * p.beat, nose + L * 0.02, 0, L / 2 - L * 0.04,
                       bodyHalf * 0.15 * p.beat);
        setColor(cr, darker(s.body, 0.4));
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        double lr = std::fmax(3.0, W * 0.05);
        radialGradient(cr, L / 2 - L * 0.04, bodyHalf * 0.15 * p.beat, lr * 2.2, Rgb{1, 1, 0.7},
                       Rgb{0.6, 1, 0.9}, 1.0, 0.0);
        cairo_arc(cr, L / 2 - L * 0.04, bodyHalf * 0.15 * p.beat, lr * 2.2, 0, 2 * kPi);
        cairo_fill(cr);
    }
    if (s.spiky) {
        // Venomous spines along the back (lionfish).
        setColor(cr, s.accent, 0.8);
        cairo_set_line_width(cr, lw * 0.8);
        for (int i = 5; i < n - 8; i += 5) {
            const Spine& sp = spine[i];
            for (int side = -1; side <= 1; side += 2) {
                cairo_move_to(cr, sp.x, sp.y + side * bodyHalf * 0.2);
                cairo_line_to(cr, sp.x - bodyLen * 0.08,
                              sp.y + side * (bodyHalf + (W / 2 - bodyHalf) * 0.45));
            }
        }
        cairo_stroke(cr);
    }
}

// ---- long sinuous bodies: eels, serpents, dragons ----

void drawSerpent(cairo_t* cr, const FishStyle& s, const Pose& p, bool dragon) {
    // The body is a chain of 61 points from head to tail carrying a wave, painted as short thick
    // strokes whose width tapers. Wings go under it; ridge, spots, horns, shine and eyes go on
    // top.
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 80.0);
    const double half = W / 2 * (dragon ? 0.42 : 0.55);  // body half width
    // Half width, wave and line add up to W / 2. For an eel with W = 60 and L = 240 that is 16.5 +
    // 10.5 + 3 = 30, so the crests stay inside the box.
    const double amp = W / 2 - half - lw;                // wave amplitude keeps the box
    const int n = 60;
    std::vector<Pt> c(n + 1);
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        double x = L / 2 - t * L;
        // The head sways with a quarter of the amplitude and the tail with the full amount.
        double envelope = 0.25 + 0.75 * t;
        c[i] = {x, amp * envelope * std::sin(p.phase - t * 2 * kPi * 1.2)};
    }
    auto halfAt = [&](double t) {
        // Rounds the snout over the first 8 percent: t = 0.02 gives sqrt(0.25), half the width.
        // Behind it the body thins to 15 percent at the tail, and the floor of 0.8 keeps a stroke
        // at t = 0.
        double head = t < 0.08 ? std::sqrt(t / 0.08) : 1.0;
        return std::fmax(0.8, half * head * (1 - 0.85 * std::pow(t, 1.6)));
    };
    // Side fins (dragon wings) under the body.
    if (dragon) {
        for (int k : {14, 34}) {
            for (int side = -1; side <= 1; side += 2) {
                double len = (W / 2 - halfAt(double(k) / n)) * 0.95;
                Pt r = c[k];
                cairo_new_path(cr);
                cairo_move_to(cr, r.x + L * 0.03, r.y);
                // Multiplying the beat by side makes the factor differ: when one wing is stretched
                // to 1.0 the other is drawn in to 0.6, so the pair strokes in turn.
                cairo_line_to(
                    cr, r.x - L * 0.02,
                    r.y + side * (len + halfAt(double(k) / n)) * (0.8 + 0.2 * p.beat * side));
                cairo_line_to(cr, r.x - L * 0.07, r.y + side * (len * 0.6));
                cairo_line_to(cr, r.x - L * 0.09, r.y);
                cairo_close_path(cr);
                setColor(cr, s.fin, 0.9);
                cairo_fill_preserve(cr);
                outline(cr, s.fin, lw);
                cairo_new_path(cr);
            }
        }
    }
    // Body as a stroked path of decreasing width: draw segments back to front.
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass lays down the dark rim for the entire body and the second the colour.
        // Done segment by segment, each rim would cut across the segment before it. Going from
        // tail to head leaves the head on top.
        for (int i = n - 1; i >= 0; --i) {
            double t = double(i) / n;
            double w = halfAt(t);
            cairo_new_path(cr);
            cairo_move_to(cr, c[i].x, c[i].y);
            cairo_line_to(cr, c[i + 1].x, c[i + 1].y);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            if (pass == 0) {
                setColor(cr, darker(s.body, 0.6));
                cairo_set_line_width(cr, 2 * w + 2 * lw);
            } else {
                Rgb col = (s.pattern == Pattern::Bands && (i / 5) % 2) ? s.accent : s.body;
                setColor(cr, col);
                cairo_set_line_width(cr, 2 * w);
            }
            cairo_stroke(cr);
        }
    }
    // Belly line / spots and the ridge.
    cairo_new_path(cr);
    for (int i = 2; i < n - 2; ++i) cairo_line_to(cr, c[i].x, c[i].y);
    setColor(cr, dragon ? s.accent : lighter(s.body, 0.25), dragon ? 0.95 : 0.5);
    cairo_set_line_width(cr, half * (dragon ? 0.35 : 0.3));
    cairo_stroke(cr);
    if (s.pattern == Pattern::Spots || s.pattern == Pattern::BigSpots) {
        Random rnd = Random::fromName(s.name);
        for (int i = 0; i < 30; ++i) {
            int k = 4 + static_cast<int>(rnd.uniform() * (n - 10));
            double w = halfAt(double(k) / n);
            ellipse(cr, c[k].x, c[k].y + rnd.range(-0.6, 0.6) * w, w * 0.22, w * 0.22);
            setColor(cr, s.accent, 0.9);
            cairo_fill(cr);
        }
    }
    if (dragon) {
        // Spines along the back.
        setColor(cr, s.fin);
        for (int i = 6; i < n - 6; i += 4) {
            double w = halfAt(double(i) / n) * 0.5;
            star(cr, c[i].x, c[i].y, 4, w, w * 0.35, 0);
            cairo_fill(cr);
        }
        // Horns and whiskers at the head.
        double hx = c[0].x - L * 0.03;
        setColor(cr, lighter(s.fin, 0.3));
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, hx - L * 0.01, c[1].y + side * half * 0.35);
            cairo_line_to(cr, hx - L * 0.12, c[1].y + side * half * 1.1);
            cairo_line_to(cr, hx - L * 0.03, c[1].y + side * half * 0.2);
            cairo_close_path(cr);
            cairo_fill_preserve(cr);
            outline(cr, s.fin, lw * 0.8);
            cairo_new_path(cr);
            cairo_move_to(cr, c[0].x, c[0].y + side * half * 0.3);
            cairo_curve_to(cr, c[0].x + L * 0.02, c[0].y + side * half * 1.2, c[0].x - L * 0.06,
                           c[0].y + side * (half * 1.6 + amp * 0.3 * p.beat), c[0].x - L * 0.12,
                           c[0].y + side * (W / 2 - lw));
            setColor(cr, s.accent);
            cairo_set_line_width(cr, lw * 1.2);
            cairo_stroke(cr);
        }
    }
    ellipse(cr, c[2].x - L * 0.05, c[2].y - half * 0.3, L * 0.07, half * 0.25);
    setColor(cr, Rgb{1, 1, 1}, 0.25);
    cairo_fill(cr);
    eyes(cr, c[1].x - L * 0.01, half * 0.5, std::fmax(1.5, half * s.eyeScale), s.iris);
}

// ---- rays ----

void drawRay(cairo_t* cr, const FishStyle& s, const Pose& p) {
    // Paints the whip tail first, then the disc over its root, so the tail seems to grow from
    // under it. The disc takes the front 55 percent of the length.
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 80.0);
    const double discLen = L * 0.55;
    const double front = L / 2;
    // The cosine spreads the wings fully at phase 0 and draws them in to 0.6 of the half width at
    // half a cycle. The curl below follows the sine, a quarter cycle off, so the wing tips trace a
    // loop instead of moving back and forth on one line.
    const double span = W / 2 * (0.8 + 0.2 * std::cos(p.phase));  // the wings beat
    const double curl = 0.2 * p.beat;
    // Whip tail.
    cairo_new_path(cr);
    double tx = front - discLen;
    cairo_move_to(cr, tx + 4, 0);
    cairo_curve_to(cr, tx - (L - discLen) * 0.4, W * 0.04 * p.beat, tx - (L - discLen) * 0.7,
                   -W * 0.06 * p.beat, -L / 2 + lw, W * 0.05 * std::sin(p.phase + 1));
    setColor(cr, darker(s.body, 0.5));
    cairo_set_line_width(cr, std::fmax(1.5, W * 0.018));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Disc with wings.
    cairo_new_path(cr);
    cairo_move_to(cr, front, 0);
    for (int side = -1; side <= 1; side += 2) {
        // The second wing starts again at the nose as a subpath of its own; cairo_fill closes the
        // open first one along the axis.
        if (side == 1) cairo_move_to(cr, front, 0);
        cairo_curve_to(cr, front - discLen * 0.15, side * span * 0.3,
                       front - discLen * (0.3 + curl), side * span * 0.9,
                       front - discLen * (0.45 + curl), side * span);
        cairo_curve_to(cr, front - discLen * 0.6, side * span * 0.7, front - discLen * 0.95,
                       side * span * 0.3, front - discLen, 0);
    }
    cairo_close_path(cr);
    radialGradient(cr, front - discLen * 0.4, 0, span, lighter(s.body, 0.15), darker(s.body, 0.2));
    cairo_fill_preserve(cr);
    outline(cr, s.body, lw);
    cairo_new_path(cr);
    // Markings.
    if (s.pattern == Pattern::Spots || s.pattern == Pattern::BigSpots) {
        Random rnd = Random::fromName(s.name);
        for (int i = 0; i < 24; ++i) {
            double x = front - discLen * rnd.range(0.25, 0.85);
            double y = rnd.range(-0.5, 0.5) * span;
            ellipse(cr, x, y, W * 0.015 + 1, W * 0.015 + 1);
            setColor(cr, s.accent, 0.9);
            cairo_fill(cr);
        }
    } else {
        ellipse(cr, front - discLen * 0.5, 0, discLen * 0.3, span * 0.25);
        setColor(cr, s.accent, 0.6);
        cairo_fill(cr);
    }
    if (s.lure) {  // manta: head fins forward
        for (int side = -1; side <= 1; side += 2) {
            ellipse(cr, front - discLen * 0.02, side * span * 0.14, discLen * 0.08, span * 0.05);
            setColor(cr, darker(s.body, 0.2));
            cairo_fill(cr);
        }
    }
    ellipse(cr, front - discLen * 0.35, -span * 0.25, discLen * 0.2, span * 0.12);
    setColor(cr, Rgb{1, 1, 1}, 0.22);
    cairo_fill(cr);
    eyes(cr, front - discLen * 0.18, span * 0.12, std::fmax(1.5, W * 0.02 * s.eyeScale * 5),
         s.iris);
}

// ---- squid and octopus ----

void drawSquid(cairo_t* cr, const FishStyle& s, const Pose& p, bool octopus) {
    // Arms are painted first, then the squid's fins, then the mantle that hides the roots of both.
    // The octopus differs by a shorter, round mantle and thicker arms spread much wider.
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 80.0);
    const double mantleLen = octopus ? L * 0.42 : L * 0.5;
    const double mantleHalf = octopus ? W / 2 * 0.55 : W / 2 * 0.55;
    const double front = L / 2;
    const double headX = front - mantleLen;
    const int arms = 8;
    // Arms leave the back of the mantle: an octopus spreads them in a fan, a squid trails them.
    // Each arm is a tapered curve that curls with the phase and ends inside the box.
    const double rootX = headX + mantleLen * (octopus ? 0.35 : 0.12);
    const double spread = octopus ? 1.25 : 0.32;
    // All arms get their dark rim in the first pass and their colour in the second, so arms that
    // cross merge without a line between them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int a = 0; a < arms; ++a) {
            double u = (a - (arms - 1) / 2.0) / ((arms - 1) / 2.0);  // -1..1 across the arms
            double theta = kPi + u * spread;
            double rootY = u * mantleHalf * (octopus ? 0.45 : 0.5);
            // Room to the box edge along the arm's direction.
            double dx = std::cos(theta), dy = std::sin(theta);
            // Starts out practically unlimited; an axis only limits the arm if the arm moves along
            // it, which also avoids dividing by almost zero.
            double room = 1e9;
            if (dx < -1e-6) room = std::fmin(room, (rootX + L / 2 - lw * 2) / -dx);
            if (std::fabs(dy) > 1e-6)
                room = std::fmin(room, (W / 2 - lw * 2 - std::fabs(rootY)) / std::fabs(dy));
            // The outermost two arms of a squid are its tentacles: they use nearly the full room
            // and end in a club.
            bool tentacle = !octopus && (a == 0 || a == arms - 1);
            double len = room * (octopus ? 0.92 : tentacle ? 0.98 : 0.85);
            const int steps = 24;
            double x = rootX, y = rootY, dir = theta;
            double width0 = std::fmax(2.0, mantleHalf * (octopus ? 0.36 : 0.2));
            for (int k = 0; k < steps; ++k) {
                double t = double(k) / steps;
                // The factor t at the end leaves the root still and lets the tip curl most; 1.3
                // radians per arm put the arms out of step.
                double curl = (octopus ? 0.9 : 0.35) * std::sin(p.phase + a * 1.3 + t * 4.0) * t;
                double nd = theta + curl;
                double nx = x + std::cos(nd) * len / steps, ny = y + std::sin(nd) * len / steps;
                // room was measured along a straight line, but the curl leads the arm off it, so
                // the points are held inside the box.
                ny = std::fmax(-W / 2 + lw * 2, std::fmin(W / 2 - lw * 2, ny));
                nx = std::fmax(-L / 2 + lw * 2, nx);
                double wdt = width0 * (1 - 0.8 * t);
                if (tentacle && t > 0.75) wdt = width0 * 0.55;  // the club at the end
                cairo_new_path(cr);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, nx, ny);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                if (pass == 0) {
                    setColor(cr, darker(s.body, 0.55));
                    cairo_set_line_width(cr, wdt + 2 * lw);
                } else {
                    setColor(cr, mix(s.body, s.accent, 0.25 + 0.25 * t));
                    cairo_set_line_width(cr, wdt);
                }
                cairo_stroke(cr);
                if (pass == 1 && k % 4 == 2 && wdt > 3) {
                    ellipse(cr, nx, ny, wdt * 0.2, wdt * 0.2);
                    setColor(cr, lighter(s.accent, 0.4), 0.9);
                    cairo_fill(cr);
                }
                x = nx;
                y = ny;
                dir = nd;
            }
            (void)dir;
        }
    }
    // Squid fins at the mantle tip.
    if (!octopus) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, front - 2, 0);
            cairo_line_to(cr, front - mantleLen * 0.35, side * mantleHalf * (1.6 + 0.15 * p.beat));
            cairo_line_to(cr, front - mantleLen * 0.4, 0);
            cairo_close_path(cr);
            setColor(cr, s.fin);
            cairo_fill_preserve(cr);
            outline(cr, s.fin, lw);
            cairo_new_path(cr);
        }
    }
    // Mantle.
    double pulse = 1 + 0.04 * p.beat;
    cairo_new_path(cr);
    // Only the width pulses, by 4 percent either way; the length stays, so the mantle keeps its
    // place against head and arms.
    if (octopus)
        ellipse(cr, front - mantleLen / 2, 0, mantleLen / 2, mantleHalf * pulse);
    else {
        cairo_move_to(cr, front, 0);
        cairo_curve_to(cr, front - mantleLen * 0.2, -mantleHalf * 0.9 * pulse, headX,
                       -mantleHalf * pulse, headX, 0);
        cairo_curve_to(cr, headX, mantleHalf * pulse, front - mantleLen * 0.2,
                       mantleHalf * 0.9 * pulse, front, 0);
        cairo_close_path(cr);
    }
    fillShaded(cr, s.body, front - mantleLen / 2, 0, mantleLen * 0.6);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Random rnd = Random::fromName(s.name);
    for (int i = 0; i < 14; ++i) {
        ellipse(cr, front - mantleLen * rnd.range(0.1, 0.9), rnd.range(-0.7, 0.7) * mantleHalf,
                mantleHalf * 0.12, mantleHalf * 0.12);
        setColor(cr, s.accent, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    outline(cr, s.body, lw);
    cairo_new_path(cr);
    ellipse(cr, front - mantleLen * 0.45, -mantleHalf * 0.35, mantleLen * 0.25, mantleHalf * 0.25);
    setColor(cr, Rgb{1, 1, 1}, 0.3);
    cairo_fill(cr);
    eyes(cr, headX + mantleLen * 0.08, mantleHalf * 0.6, std::fmax(2.0, mantleHalf * s.eyeScale),
         s.iris);
}

// ---- turtle ----

void drawTurtle(cairo_t* cr, const FishStyle& s, const Pose& p) {
    // Half a cycle apart the stroke runs the other way: frames 0 and n/2 differ.
    const double beat = std::sin(p.phase + 0.6);
    // Flippers, tail and head come first and the shell last, so the shell covers the places where
    // they join it.
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 70.0);
    const double shellLen = L * 0.62, shellHalf = W / 2 * 0.58;
    const double cx = L * 0.02;
    // Flippers: the front pair rows strongly, the back pair a little.
    for (int side = -1; side <= 1; side += 2) {
        // The sign of side mirrors the turn, so the front flippers row together, up to 0.5
        // radians, about 29 degrees, either way around a shoulder that lies under the shell.
        double a = 0.5 * beat * side;
        cairo_save(cr);
        cairo_translate(cr, cx + shellLen * 0.25, side * shellHalf * 0.7);
        cairo_rotate(cr, a);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, shellLen * 0.1, side * (W / 2 - shellHalf) * 0.9, -shellLen * 0.2,
                       side * (W / 2 - shellHalf * 0.7), -shellLen * 0.35,
                       side * (W / 2 - shellHalf * 0.6));
        cairo_curve_to(cr, -shellLen * 0.2, side * (W / 2 - shellHalf) * 0.4, -shellLen * 0.1,
                       side * shellHalf * 0.1, 0, 0);
        setColor(cr, s.fin);
        cairo_fill_preserve(cr);
        outline(cr, s.fin, lw);
        cairo_new_path(cr);
        cairo_restore(cr);
        ellipse(cr, cx - shellLen * 0.45, side * shellHalf * 0.7, shellLen * 0.12, shellHalf * 0.3);
        setColor(cr, s.fin);
        cairo_fill_preserve(cr);
        outline(cr, s.fin, lw);
        cairo_new_path(cr);
    }
    // Tail and head.
    ellipse(cr, cx - shellLen * 0.55, 0, shellLen * 0.08, shellHalf * 0.12);
    setColor(cr, s.fin);
    cairo_fill(cr);
    ellipse(cr, L / 2 - L * 0.1, 0.03 * W * beat, L * 0.1, shellHalf * 0.3);
    setColor(cr, s.fin);
    cairo_fill_preserve(cr);
    outline(cr, s.fin, lw);
    cairo_new_path(cr);
    eyes(cr, L / 2 - L * 0.08, shellHalf * 0.18, std::fmax(1.5, shellHalf * 0.07), s.iris);
    // Shell with plates.
    ellipse(cr, cx, 0, shellLen / 2, shellHalf);
    fillShaded(cr, s.body, cx, 0, shellLen * 0.55);
    outline(cr, s.body, lw * 1.3);
    cairo_new_path(cr);
    setColor(cr, s.accent, 0.9);
    cairo_set_line_width(cr, lw);
    for (int i = -1; i <= 1; ++i) {
        star(cr, cx + i * shellLen * 0.26, 0, 3, shellHalf * 0.3, shellHalf * 0.3, kPi / 6);
        cairo_stroke(cr);
    }
    for (int side = -1; side <= 1; side += 2)
        for (int i = -1; i <= 1; i += 2) {
            star(cr, cx + i * shellLen * 0.13, side * shellHalf * 0.55, 3, shellHalf * 0.22,
                 shellHalf * 0.22, 0);
            cairo_stroke(cr);
        }
    ellipse(cr, cx + shellLen * 0.1, -shellHalf * 0.35, shellLen * 0.2, shellHalf * 0.2);
    setColor(cr, Rgb{1, 1, 1}, 0.22);
    cairo_fill(cr);
}

// ---- crab and lobster ----

void drawClaw(cairo_t* cr, const FishStyle& s, double x, double y, double size, double open,
              int side, double lw) {
    // The claw points along x from its hinge at (x, y); size is its length. The two pincers are
    // mirrored by jaw, and the round joint goes on last to hide where they meet.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Upper and lower pincer.
    for (int jaw = -1; jaw <= 1; jaw += 2) {
        cairo_save(cr);
        cairo_rotate(cr, jaw * open * side * 0.5);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, size * 0.4, jaw * size * 0.45, size * 0.9, jaw * size * 0.3, size,
                       jaw * size * 0.05);
        cairo_curve_to(cr, size * 0.7, jaw * size * 0.1, size * 0.3, jaw * size * 0.08, 0,
                       jaw * size * 0.02);
        cairo_close_path(cr);
        setColor(cr, s.fin);
        cairo_fill_preserve(cr);
        outline(cr, s.fin, lw);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    ellipse(cr, 0, 0, size * 0.35, size * 0.28);
    setColor(cr, s.body);
    cairo_fill_preserve(cr);
    outline(cr, s.body, lw);
    cairo_new_path(cr);
    cairo_restore(cr);
}

// The two animals share little but the claws and the beat: the lobster is drawn by the first
// block, which returns, and the crab by the rest. Legs are painted before the body that covers
// their roots.
void drawCrab(cairo_t* cr, const FishStyle& s, const Pose& p, bool lobster) {
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 80.0);
    // Runs from 0.05 to 0.65 over the cycle and stays above zero.
    const double open = 0.35 + 0.3 * p.beat;
    if (lobster) {
        const double bodyHalf = W / 2 * 0.22;
        // Antennae.
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, L * 0.18, side * bodyHalf * 0.3);
            cairo_curve_to(cr, L * 0.4, side * W * 0.2, L * 0.45,
                           side * (W * 0.3 + W * 0.05 * p.beat), L * 0.2, side * (W / 2 - lw));
            setColor(cr, darker(s.body, 0.3));
            cairo_set_line_width(cr, lw);
            cairo_stroke(cr);
        }
        // Arms and claws forward.
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, L * 0.12, side * bodyHalf * 0.7);
            cairo_line_to(cr, L * 0.2, side * W * 0.3);
            setColor(cr, s.fin);
            cairo_set_line_width(cr, bodyHalf * 0.5);
            cairo_stroke(cr);
            drawClaw(cr, s, L * 0.2, side * W * 0.3, L * 0.28, open * (side == 1 ? 1 : 0.8), side,
                     lw);
        }
        // Legs.
        for (int i = 0; i < 4; ++i)
            for (int side = -1; side <= 1; side += 2) {
                double x = L * 0.05 - i * L * 0.06;
                cairo_new_path(cr);
                cairo_move_to(cr, x, side * bodyHalf * 0.8);
                cairo_line_to(cr, x - L * 0.03 + 0.02 * L * std::sin(p.phase + i),
                              side * bodyHalf * 2.2);
                setColor(cr, darker(s.body, 0.3));
                cairo_set_line_width(cr, lw * 1.5);
                cairo_stroke(cr);
            }
        // Segmented body and fan tail.
        double tailX = -L / 2 + L * 0.12;
        // Six plates from front to back, each 0.1 L long but only 0.08 L after the last, so they
        // overlap. The final one ends at -0.36 L, where the tail fan begins.
        for (int seg = 0; seg < 6; ++seg) {
            double x = L * 0.12 - seg * L * 0.08;
            double h = bodyHalf * (seg == 0 ? 1.15 : 1.0 - seg * 0.08);
            roundedRect(cr, x - L * 0.08, -h, L * 0.1, 2 * h, h * 0.5);
            setColor(cr, seg % 2 ? s.body : darker(s.body, 0.1));
            cairo_fill_preserve(cr);
            outline(cr, s.body, lw);
            cairo_new_path(cr);
        }
        for (int f = -2; f <= 2; ++f) {
            cairo_new_path(cr);
            cairo_move_to(cr, tailX + L * 0.02, 0);
            cairo_line_to(cr, -L / 2 + lw, f * bodyHalf * 0.55 - bodyHalf * 0.25);
            cairo_line_to(cr, -L / 2 + lw, f * bodyHalf * 0.55 + bodyHalf * 0.25);
            cairo_close_path(cr);
            setColor(cr, s.accent);
            cairo_fill_preserve(cr);
            outline(cr, s.accent, lw);
            cairo_new_path(cr);
        }
        eyes(cr, L * 0.2, bodyHalf * 0.5, std::fmax(2.0, bodyHalf * 0.2), s.iris);
        return;
    }
    const double shellHalfL = L * 0.28, shellHalfW = W / 2 * 0.5;
    // Eight legs to the sides, stepping.
    for (int i = 0; i < 4; ++i)
        for (int side = -1; side <= 1; side += 2) {
            double x = shellHalfL * (0.5 - i * 0.45);
            // Half a cycle between the sides lets left and right legs step in turn; 1.3 radians
            // part the legs along one side. The foot moves by 0.15 * 0.3, or 4.5 percent, of L.
            double step = 0.15 * std::sin(p.phase + i * 1.3 + (side > 0 ? kPi : 0));
            cairo_new_path(cr);
            cairo_move_to(cr, x, side * shellHalfW * 0.6);
            cairo_line_to(cr, x + L * 0.04, side * (shellHalfW + (W / 2 - shellHalfW) * 0.6));
            cairo_line_to(cr, x - L * 0.06 + L * step * 0.3, side * (W / 2 - lw * 2));
            setColor(cr, darker(s.body, 0.55));
            cairo_set_line_width(cr, L * 0.035 + 2 * lw);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // The same path is stroked twice, wide and dark and then narrower in colour, which
            // leaves a rim of lw on both sides.
            cairo_stroke_preserve(cr);
            setColor(cr, s.fin);
            cairo_set_line_width(cr, L * 0.035);
            cairo_stroke(cr);
        }
    // Claws forward.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, shellHalfL * 0.6, side * shellHalfW * 0.5);
        cairo_line_to(cr, L * 0.22, side * shellHalfW * 0.75);
        setColor(cr, s.fin);
        cairo_set_line_width(cr, L * 0.05);
        cairo_stroke(cr);
        // The claw is as long as the room left in front: for L = 100 the line is 1.25 and the size
        // 26.75, so it ends at 48.75.
        drawClaw(cr, s, L * 0.22, side * shellHalfW * 0.75, L / 2 - L * 0.22 - lw, open, side, lw);
    }
    // Carapace.
    cairo_new_path(cr);
    cairo_move_to(cr, shellHalfL, 0);
    cairo_curve_to(cr, shellHalfL, -shellHalfW * 0.9, shellHalfL * 0.2, -shellHalfW * 1.1,
                   -shellHalfL * 0.8, -shellHalfW * 0.6);
    cairo_curve_to(cr, -shellHalfL * 1.1, -shellHalfW * 0.3, -shellHalfL * 1.1, shellHalfW * 0.3,
                   -shellHalfL * 0.8, shellHalfW * 0.6);
    cairo_curve_to(cr, shellHalfL * 0.2, shellHalfW * 1.1, shellHalfL, shellHalfW * 0.9, shellHalfL,
                   0);
    cairo_close_path(cr);
    fillShaded(cr, s.body, 0, 0, shellHalfW);
    outline(cr, s.body, lw * 1.3);
    cairo_new_path(cr);
    Random rnd = Random::fromName(s.name);
    for (int i = 0; i < 10; ++i) {
        ellipse(cr, rnd.range(-0.6, 0.6) * shellHalfL, rnd.range(-0.6, 0.6) * shellHalfW,
                shellHalfW * 0.08, shellHalfW * 0.08);
        setColor(cr, s.accent, 0.8);
        cairo_fill(cr);
    }
    eyes(cr, shellHalfL * 0.95, shellHalfW * 0.25, std::fmax(2.0, shellHalfW * 0.1), s.iris);
    if (s.crown) {
        // A gold crown on the carapace, its points toward the head.
        cairo_save(cr);
        cairo_translate(cr, -shellHalfL * 0.05, 0);
        cairo_rotate(cr, kPi / 2);
        drawIcon(cr, "crown", 0, 0, shellHalfW * 0.9, color("gold"));
        cairo_restore(cr);
    }
}

// ---- whales ----

void drawWhale(cairo_t* cr, const FishStyle& s, const Pose& p) {
    // Half a cycle apart the stroke runs the other way: frames 0 and n/2 differ.
    const double beat = std::sin(p.phase + 0.6);
    // The body is one closed curve whose front half stays still while its rear follows the sway. L
    // = 100 with a tusk puts the nose at 30, makes the body 80 * 0.8 = 64 long and ends it at -34;
    // the flukes take what is left behind.
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 80.0);
    const double bodyHalf = W / 2 * 0.55;
    const double tusk = s.bill ? L * 0.2 : 0;
    const double nose = L / 2 - tusk;
    const double bodyLen = (L - tusk) * 0.8;
    const double tailX = nose - bodyLen;
    // Both the flukes and the tail end of the body use this shift, so they stay joined while
    // swinging.
    const double sway = W * 0.05 * beat;
    // Flukes (wide, seen from above) swing with the beat.
    cairo_save(cr);
    cairo_translate(cr, tailX + 2, sway);
    cairo_rotate(cr, -0.15 * beat);
    cairo_new_path(cr);
    double fl = L / 2 + tailX - lw;
    // The sway is taken off the half span so that the shifted flukes keep to the box width.
    double fs = W / 2 - std::fabs(sway) - lw;
    cairo_move_to(cr, 4, 0);
    cairo_curve_to(cr, -fl * 0.3, -fs * 0.3, -fl * 0.6, -fs, -fl, -fs * 0.95);
    cairo_curve_to(cr, -fl * 0.8, -fs * 0.4, -fl * 0.9, -fs * 0.1, -fl * 0.7, 0);
    cairo_curve_to(cr, -fl * 0.9, fs * 0.1, -fl * 0.8, fs * 0.4, -fl, fs * 0.95);
    cairo_curve_to(cr, -fl * 0.6, fs, -fl * 0.3, fs * 0.3, 4, 0);
    setColor(cr, s.fin);
    cairo_fill_preserve(cr);
    outline(cr, s.fin, lw);
    cairo_new_path(cr);
    cairo_restore(cr);
    // Flippers.
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, nose - bodyLen * 0.32, side * bodyHalf * 0.8);
        cairo_rotate(cr, side * (0.5 + 0.15 * beat));
        ellipse(cr, -bodyLen * 0.08, 0, bodyLen * 0.13, (W / 2 - bodyHalf) * 0.5);
        setColor(cr, s.fin);
        cairo_fill_preserve(cr);
        outline(cr, s.fin, lw);
        cairo_new_path(cr);
        cairo_restore(cr);
    }
    // Body.
    cairo_new_path(cr);
    cairo_move_to(cr, nose, 0);
    cairo_curve_to(cr, nose, -bodyHalf * 0.9, nose - bodyLen * 0.35, -bodyHalf,
                   nose - bodyLen * 0.55, -bodyHalf * 0.85);
    cairo_curve_to(cr, nose - bodyLen * 0.8, -bodyHalf * 0.6, tailX + bodyLen * 0.05,
                   -bodyHalf * 0.2 + sway, tailX, sway);
    cairo_curve_to(cr, tailX + bodyLen * 0.05, bodyHalf * 0.2 + sway, nose - bodyLen * 0.8,
                   bodyHalf * 0.6, nose - bodyLen * 0.55, bodyHalf * 0.85);
    cairo_curve_to(cr, nose - bodyLen * 0.35, bodyHalf, nose, bodyHalf * 0.9, nose, 0);
    cairo_close_path(cr);
    fillShaded(cr, s.body, nose - bodyLen * 0.45, 0, bodyLen * 0.5);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    if (s.pattern == Pattern::Belly) {
        // Orca patches.
        for (int side = -1; side <= 1; side += 2) {
            ellipse(cr, nose - bodyLen * 0.15, side * bodyHalf * 0.55, bodyLen * 0.08,
                    bodyHalf * 0.22);
            ellipse(cr, nose - bodyLen * 0.6, side * bodyHalf * 0.8, bodyLen * 0.14,
                    bodyHalf * 0.25);
        }
        setColor(cr, s.accent);
        cairo_fill(cr);
    } else if (s.pattern != Pattern::None) {
        // Patterns other than Belly and None have no form of their own on a whale and come out as
        // 18 small spots.
        Random rnd = Random::fromName(s.name);
        for (int i = 0; i < 18; ++i) {
            ellipse(cr, nose - bodyLen * rnd.range(0.1, 0.8), rnd.range(-0.7, 0.7) * bodyHalf,
                    bodyHalf * 0.06, bodyHalf * 0.06);
            setColor(cr, s.accent, 0.8);
            cairo_fill(cr);
        }
    }
    // Ridges and blowhole.
    setColor(cr, darker(s.body, 0.4), 0.4);
    cairo_set_line_width(cr, lw);
    cairo_move_to(cr, nose - bodyLen * 0.22, 0);
    cairo_line_to(cr, nose - bodyLen * 0.8, sway * 0.5);
    cairo_stroke(cr);
    ellipse(cr, nose - bodyLen * 0.2, 0, bodyLen * 0.02, bodyHalf * 0.08);
    setColor(cr, darker(s.body, 0.6));
    cairo_fill(cr);
    ellipse(cr, nose - bodyLen * 0.35, -bodyHalf * 0.4, bodyLen * 0.2, bodyHalf * 0.25);
    setColor(cr, Rgb{1, 1, 1}, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    outline(cr, s.body, lw * 1.2);
    cairo_new_path(cr);
    if (s.bill) {
        cairo_new_path(cr);
        cairo_move_to(cr, nose - 2, -bodyHalf * 0.07);
        cairo_line_to(cr, L / 2, 0);
        cairo_line_to(cr, nose - 2, bodyHalf * 0.07);
        cairo_close_path(cr);
        setColor(cr, Rgb{0.95, 0.93, 0.85});
        cairo_fill_preserve(cr);
        outline(cr, Rgb{0.8, 0.75, 0.6}, lw * 0.7);
        cairo_new_path(cr);
    }
    eyes(cr, nose - bodyLen * 0.1, bodyHalf * 0.75, std::fmax(2.0, bodyHalf * 0.09), s.iris);
}

// ---- jellyfish and nautilus ----

void drawJelly(cairo_t* cr, const FishStyle& s, const Pose& p) {
    // Tentacles hang from the middle of the bell and are painted before it, so the bell covers
    // their roots. The bell radius is held down by width and length: L = 100, W = 60 gives min(24,
    // 30) = 24.
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 80.0);
    const double bell = std::fmin(W / 2 * 0.8, L * 0.3);
    const double bx = L / 2 - bell * 1.05;
    const double pulse = 1 + 0.06 * p.beat;
    for (int t = 0; t < 9; ++t) {
        double y0 = (t - 4) / 4.0 * bell * 0.7;
        cairo_new_path(cr);
        cairo_move_to(cr, bx, y0);
        double len = L / 2 + bx - lw;
        for (int k = 1; k <= 12; ++k) {
            double x = bx - len * k / 12.0;
            double y = y0 * (1 + k / 24.0) + bell * 0.12 * std::sin(p.phase + k * 0.8 + t);
            // The wave and the spread, which reaches 1.5 times the root's offset at the last
            // point, could leave the box, so y is clamped.
            cairo_line_to(cr, x, std::fmax(-W / 2 + lw, std::fmin(W / 2 - lw, y)));
        }
        setColor(cr, t % 2 ? s.accent : lighter(s.body, 0.3), 0.8);
        cairo_set_line_width(cr, std::fmax(1.0, bell * 0.05));
        cairo_stroke(cr);
    }
    ellipse(cr, bx, 0, bell * pulse, bell * pulse);
    radialGradient(cr, bx, 0, bell * pulse, lighter(s.body, 0.5), s.body, 0.95, 0.8);
    cairo_fill_preserve(cr);
    outline(cr, s.body, lw);
    cairo_new_path(cr);
    for (int k = 0; k < 8; ++k) {
        double a = k * kPi / 4;
        cairo_move_to(cr, bx, 0);
        cairo_line_to(cr, bx + bell * 0.85 * pulse * std::cos(a),
                      bell * 0.85 * pulse * std::sin(a));
    }
    setColor(cr, s.accent, 0.6);
    cairo_set_line_width(cr, lw * 1.2);
    cairo_stroke(cr);
    ellipse(cr, bx, 0, bell * 0.35, bell * 0.35);
    setColor(cr, s.accent, 0.7);
    cairo_fill(cr);
    ellipse(cr, bx + bell * 0.25, -bell * 0.3, bell * 0.3, bell * 0.18);
    setColor(cr, Rgb{1, 1, 1}, 0.35);
    cairo_fill(cr);
}

// The shell sits against the back edge and the tentacles fill the room in front. L = 100 and W =
// 80 give a line of 1.25, r = 36 - 1.25 = 34.75 and a centre at -14, so the tentacles start at
// 10.3 and have 38.4 to reach the front.
void drawNautilus(cairo_t* cr, const FishStyle& s, const Pose& p) {
    const double L = p.length, W = p.width;
    const double lw = std::fmax(1.0, L / 80.0);
    const double r = std::fmin(W / 2, L * 0.36) - lw;
    const double cx = -L / 2 + r + lw;
    // Tentacles reach forward.
    for (int t = 0; t < 10; ++t) {
        double y0 = (t - 4.5) / 4.5 * r * 0.45;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + r * 0.7, y0);
        double len = L / 2 - (cx + r * 0.7) - lw;
        // The tips stretch between 0.7 and 1.0 of len, so at their longest they stop one line
        // width short of the box.
        cairo_curve_to(cr, cx + r * 0.7 + len * 0.4, y0 * 1.2 + r * 0.1 * std::sin(p.phase + t),
                       cx + r * 0.7 + len * 0.8, y0 * 1.4 - r * 0.1 * std::sin(p.phase + t),
                       cx + r * 0.7 + len * (0.85 + 0.15 * std::cos(p.phase + t)), y0 * 1.5);
        setColor(cr, s.fin);
        cairo_set_line_width(cr, std::fmax(1.5, r * 0.06));
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    ellipse(cr, cx, 0, r, r);
    fillShaded(cr, s.body, cx, 0, r);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Tiger stripes swirling in to the coil.
    setColor(cr, s.accent, 0.9);
    cairo_set_line_width(cr, r * 0.1);
    for (int k = 0; k < 9; ++k) {
        double a = k * 2 * kPi / 9 + 0.3;
        cairo_move_to(cr, cx + r * 1.05 * std::cos(a), r * 1.05 * std::sin(a));
        cairo_curve_to(cr, cx + r * 0.7 * std::cos(a + 0.5), r * 0.7 * std::sin(a + 0.5),
                       cx + r * 0.45 * std::cos(a + 0.9), r * 0.45 * std::sin(a + 0.9),
                       cx + r * 0.3 * std::cos(a + 1.2), r * 0.3 * std::sin(a + 1.2));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    outline(cr, s.body, lw * 1.3);
    cairo_new_path(cr);
    // The coil.
    cairo_new_path(cr);
    for (int i = 0; i <= 60; ++i) {
        // The angle runs to 12 radians, almost two turns, while the radius shrinks from 0.55 r to
        // about 0.13 r.
        double a = i * 0.2;
        double rr = r * 0.55 * std::exp(-a * 0.12);
        cairo_line_to(cr, cx + rr * std::cos(a), rr * std::sin(a));
    }
    setColor(cr, darker(s.body, 0.5), 0.8);
    cairo_set_line_width(cr, lw * 1.2);
    cairo_stroke(cr);
    // Hood and eyes.
    ellipse(cr, cx + r * 0.78, 0, r * 0.25, r * 0.42);
    setColor(cr, darker(s.fin, 0.2));
    cairo_fill_preserve(cr);
    outline(cr, s.fin, lw);
    cairo_new_path(cr);
    eyes(cr, cx + r * 0.85, r * 0.3, std::fmax(2.0, r * 0.08), s.iris);
}

}  // namespace

// Sets up the canvas so that the drawing functions can work in roster units around the origin: the
// origin moves to the middle, then the axes are scaled. Both the row's frame size and its length
// and width matter, the first for the picture, the second for the fish inside it.
Picture drawFishPicture(const FishRow& row, const FishStyle& style, int frame, int frames,
                        double scale) {
    const int w = static_cast<int>(std::ceil(row.frameWidth * scale));
    const int h = static_cast<int>(std::ceil(row.frameHeight * scale));
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, scale, scale);
    // Frame 2 of 8 gives pi / 2 and a beat of 1; frame 8 would equal frame 0. A frame count of 0
    // is treated as 1.
    Pose pose{double(row.length), double(row.width), 2 * kPi * frame / std::max(1, frames), 0};
    pose.beat = std::sin(pose.phase);
    // Keep the drawing inside its box.
    cairo_rectangle(cr, -row.length / 2.0 - 1, -row.width / 2.0 - 1, row.length + 2.0,
                    row.width + 2.0);
    // The clip leaves one unit beyond the box on each side, so outlines drawn along its edge are
    // not cut in half.
    cairo_clip(cr);
    // Related animals share a function and are told apart by a flag. There is no default case: a
    // plan added without one here gives an empty picture.
    switch (row.plan) {
        case BodyPlan::Fish:
        case BodyPlan::Puffer:
        case BodyPlan::Box:
        case BodyPlan::Shark:
        case BodyPlan::Hammer:
            drawFishBody(cr, style, pose, row.plan);
            break;
        case BodyPlan::Eel:
            drawSerpent(cr, style, pose, false);
            break;
        case BodyPlan::Dragon:
            drawSerpent(cr, style, pose, true);
            break;
        case BodyPlan::Ray:
            drawRay(cr, style, pose);
            break;
        case BodyPlan::Squid:
            drawSquid(cr, style, pose, false);
            break;
        case BodyPlan::Octopus:
            drawSquid(cr, style, pose, true);
            break;
        case BodyPlan::Turtle:
            drawTurtle(cr, style, pose);
            break;
        case BodyPlan::Crab:
            drawCrab(cr, style, pose, false);
            break;
        case BodyPlan::Lobster:
            drawCrab(cr, style, pose, true);
            break;
        case BodyPlan::Whale:
            drawWhale(cr, style, pose);
            break;
        case BodyPlan::Jelly:
            drawJelly(cr, style, pose);
            break;
        case BodyPlan::Nautilus:
            drawNautilus(cr, style, pose);
            break;
    }
    return pic;
}

// Finds the roster row an entry means, or null. A boss number wins over a kind. Kinds 21 to 23
// depend on the scene: kind 22 with theme 1 is the second fish of the second scene. A missing
// theme counts as 0, one out of range gives null, and a missing kind is looked up as -1.
const FishRow* rowForEntry(const content::ManifestEntry& e) {
    if (e.has("boss")) return content::findBoss(e.intParam("boss", 0));
    int kind = e.intParam("kind", -1);
    if (kind >= 21 && kind <= 23) {
        int theme = e.intParam("theme", 0);
        if (theme < 0 || theme >= static_cast<int>(content::kSceneThemeCount)) return nullptr;
        return &content::kSceneFish[theme].fish[kind - 21];
    }
    return content::findFish(kind);
}

namespace {

// fish kind=K [theme=T] frame=I   /   fish boss=N frame=I (1-based for bosses)
const DrawerRegistration kFish("fish", [](const content::ManifestEntry& e) {
    const FishRow* row = rowForEntry(e);
    // An unknown row gives an invalid picture, which drawEntry reports as a failure of this
    // drawer.
    if (!row) return Picture();
    int frame = e.intParam("frame", 0);
    // Brings boss frames to the zero-based count used for the phase, so frame 1 starts the cycle.
    if (e.has("boss")) frame -= 1;
    return drawFishPicture(*row, styleFor(row->species), frame, row->swimFrames,
                           e.realParam("scale", 1.0));
});

}  // namespace

}  // namespace assetgen
