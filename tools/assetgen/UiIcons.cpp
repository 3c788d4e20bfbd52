/*
 * Draws the interface icons as vector shapes with cairo, each picked by a symbol name and fitted
 * around a centre point at a given size. The entry point saves the cairo state, finds the branch
 * for the name, and either calls a small helper or draws the shape in place; a name with no
 * picture is drawn as text. Measures are fractions of the size s, so one recipe serves large and
 * small icons, and y grows downwards, so minus means up. The helpers share cairo's current path
 * and pen: a shape is built, painted and used up before the next begins, and later shapes cover
 * earlier ones.
 */
#include "UiIcons.h"

#include <cmath>

namespace assetgen {

namespace {

// Paints the current path and then outlines it in a darker shade of the same colour. The path must
// be complete before the call and is gone afterwards, because the final stroke clears it; a caller
// that needs the same outline again has to build it again.
void strokeFill(cairo_t* cr, Rgb fill, double line) {
    // The fill must keep the path, or the stroke below would have nothing to outline. Filling
    // first also leaves the inner half of the outline visible on top of the fill.
    setColor(cr, fill);
    cairo_fill_preserve(cr);
    setColor(cr, darker(fill, 0.6));
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
}

// A disc with an off-centre highlight, an inner ring and a dollar sign. The colours are fixed, so
// callers pass no tint.
void coin(cairo_t* cr, double cx, double cy, double s) {
    double r = s / 2;
    ellipse(cr, cx, cy, r, r);
    // The gradient centre sits 0.3 r up and to the left of the disc's centre, which makes the
    // light seem to come from the upper left.
    radialGradient(cr, cx - r * 0.3, cy - r * 0.3, r * 1.3, Rgb{1, 0.95, 0.6},
                   Rgb{0.85, 0.55, 0.05});
    cairo_fill_preserve(cr);
    setColor(cr, Rgb{0.55, 0.32, 0.0});
    // The rim scales with the coin but is held at one unit or more, so that it does not fade away
    // on small icons: s = 40 gives 2.0, while s = 16 would give 0.8 and is raised to 1.0.
    cairo_set_line_width(cr, std::fmax(1.0, s * 0.05));
    cairo_stroke(cr);
    ellipse(cr, cx, cy, r * 0.72, r * 0.72);
    setColor(cr, Rgb{0.75, 0.45, 0.0}, 0.8);
    cairo_set_line_width(cr, std::fmax(1.0, s * 0.04));
    cairo_stroke(cr);
    drawText(cr, "$", cx, cy, s * 0.55, 0, Rgb{1, 0.9, 0.4}, Rgb{0.6, 0.35, 0}, s * 0.03);
}

// A cut gem: a flat top half as wide as the widest line, sloping shoulders, and a point at the
// bottom. The outline is painted first and the white facet lines are laid over it.
void diamond(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    double w = s * 0.5, h = s * 0.45;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w, cy - h * 0.35);
    cairo_line_to(cr, cx - w * 0.5, cy - h);
    cairo_line_to(cr, cx + w * 0.5, cy - h);
    cairo_line_to(cr, cx + w, cy - h * 0.35);
    cairo_line_to(cr, cx, cy + h);
    cairo_close_path(cr);
    verticalGradient(cr, cy - h, cy + h, lighter(c, 0.6), darker(c, 0.15));
    cairo_fill_preserve(cr);
    setColor(cr, darker(c, 0.55));
    cairo_set_line_width(cr, std::fmax(1.0, s * 0.04));
    cairo_stroke(cr);
    // The stroke above cleared the path, so the facets start afresh. They are two open subpaths:
    // the line across the widest part, then a zigzag from the top left corner down to the bottom
    // point and back up to the top right corner.
    cairo_move_to(cr, cx - w, cy - h * 0.35);
    cairo_line_to(cr, cx + w, cy - h * 0.35);
    cairo_move_to(cr, cx - w * 0.5, cy - h);
    cairo_line_to(cr, cx - w * 0.2, cy - h * 0.35);
    cairo_line_to(cr, cx, cy + h);
    cairo_line_to(cr, cx + w * 0.2, cy - h * 0.35);
    cairo_line_to(cr, cx + w * 0.5, cy - h);
    setColor(cr, Rgb{1, 1, 1}, 0.6);
    cairo_set_line_width(cr, std::fmax(0.8, s * 0.025));
    cairo_stroke(cr);
}

// Builds the chest from back to front: lid, body, two straps, clasp. The vip flag turns the straps
// from silver to gold and adds a star on top; the chest colour itself comes from the caller.
void chest(cairo_t* cr, double cx, double cy, double s, Rgb c, bool vip) {
    double w = s * 0.9, h = s * 0.62;
    // The box is moved down by 0.05 s to leave headroom for the star. With h = 0.62 s the top lies
    // at cy - 0.26 s and the bottom at cy + 0.36 s.
    double x = cx - w / 2, y = cy - h / 2 + s * 0.05;
    roundedRect(cr, x, y, w, h * 0.42, h * 0.15);
    strokeFill(cr, lighter(c, 0.1), s * 0.04);
    // The body begins at 0.4 h while the lid reaches down to 0.42 h, so the two overlap slightly
    // and no gap shows between them; the body also hides the lid's rounded lower corners.
    cairo_rectangle(cr, x, y + h * 0.4, w, h * 0.6);
    strokeFill(cr, c, s * 0.04);
    // Both straps go into one path and are painted by one call. They mirror each other: one covers
    // 0.12 w to 0.22 w, the other 0.78 w to 0.88 w.
    cairo_rectangle(cr, x + w * 0.12, y, w * 0.1, h);
    cairo_rectangle(cr, x + w * 0.78, y, w * 0.1, h);
    strokeFill(cr, vip ? Rgb{1.0, 0.85, 0.3} : Rgb{0.8, 0.8, 0.85}, s * 0.02);
    roundedRect(cr, cx - w * 0.09, y + h * 0.3, w * 0.18, h * 0.25, s * 0.03);
    strokeFill(cr, Rgb{1.0, 0.85, 0.3}, s * 0.02);
    if (vip) {
        star(cr, cx, y - s * 0.08, 5, s * 0.16, s * 0.07, 0);
        strokeFill(cr, Rgb{1, 0.9, 0.3}, s * 0.02);
    }
}

// The shackle is drawn before the body, whose top edge lies at the height of the arc's centre, so
// the body covers the lower edge of the shackle's ends.
void lockIcon(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_new_path(cr);
    // Going from pi to 2 pi with y pointing down traces the upper half of the circle. The new path
    // before it matters, since cairo_arc joins any existing current point to the arc's start with
    // a straight line.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.25, kPi, 2 * kPi);
    setColor(cr, darker(c, 0.3));
    cairo_set_line_width(cr, s * 0.12);
    cairo_stroke(cr);
    roundedRect(cr, cx - s * 0.38, cy - s * 0.1, s * 0.76, s * 0.55, s * 0.08);
    verticalGradient(cr, cy - s * 0.1, cy + s * 0.45, lighter(c, 0.3), darker(c, 0.2));
    cairo_fill_preserve(cr);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    ellipse(cr, cx, cy + s * 0.12, s * 0.07, s * 0.09);
    setColor(cr, darker(c, 0.7));
    cairo_fill(cr);
}

// The outline is laid out pointing right around the origin, then moved and turned into place.
// Because y points down, a positive angle turns clockwise on screen: 0 is right, pi / 2 is down,
// -pi / 2 is up.
void arrow(cairo_t* cr, double cx, double cy, double s, Rgb c, double angle) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, s * 0.45, 0);
    cairo_line_to(cr, 0, -s * 0.4);
    cairo_line_to(cr, 0, -s * 0.16);
    cairo_line_to(cr, -s * 0.42, -s * 0.16);
    cairo_line_to(cr, -s * 0.42, s * 0.16);
    cairo_line_to(cr, 0, s * 0.16);
    cairo_line_to(cr, 0, s * 0.4);
    cairo_close_path(cr);
    strokeFill(cr, c, s * 0.05);
    // Undoes the move and the turn, so that callers can go on drawing in icon coordinates. It
    // comes after the painting because the outline width is also measured under this transform.
    cairo_restore(cr);
}

// Six arms, 60 degrees apart, each with two side twigs, are gathered into one path and stroked
// once. For i = 1 the arm ends at about cx + 0.225 s, cy + 0.39 s.
void snowflake(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    setColor(cr, c);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.08);
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        double ex = cx + s * 0.45 * std::cos(a), ey = cy + s * 0.45 * std::sin(a);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, ex, ey);
        // k takes the values -1 and 1, giving one twig on each side of the arm. Both leave it at
        // 0.28 s from the centre and lean 0.8 radians, about 46 degrees, away from its direction.
        for (int k = -1; k <= 1; k += 2) {
            double bx = cx + s * 0.28 * std::cos(a), by = cy + s * 0.28 * std::sin(a);
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + s * 0.14 * std::cos(a + k * 0.8),
                          by + s * 0.14 * std::sin(a + k * 0.8));
        }
    }
    cairo_stroke(cr);
}

// A six-cornered zigzag: the upper half leans down to the left, the lower half ends in a point,
// and the two short level edges at cy + 0.06 s and cy - 0.1 s make the kink in the middle.
void bolt(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx + s * 0.1, cy - s * 0.48);
    cairo_line_to(cr, cx - s * 0.28, cy + s * 0.06);
    cairo_line_to(cr, cx - s * 0.02, cy + s * 0.06);
    cairo_line_to(cr, cx - s * 0.12, cy + s * 0.48);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.04, cy - s * 0.1);
    cairo_close_path(cr);
    strokeFill(cr, c, s * 0.04);
}

// Two rings with four ticks at right angles. The ticks run from 0.22 s to 0.5 s, so they start
// outside the inner ring (0.16 s), cross the outer one (0.36 s) and end at the edge of the icon.
void reticle(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    setColor(cr, c);
    cairo_set_line_width(cr, s * 0.07);
    ellipse(cr, cx, cy, s * 0.36, s * 0.36);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, s * 0.16, s * 0.16);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        double a = i * kPi / 2;
        cairo_move_to(cr, cx + s * 0.22 * std::cos(a), cy + s * 0.22 * std::sin(a));
        cairo_line_to(cr, cx + s * 0.5 * std::cos(a), cy + s * 0.5 * std::sin(a));
    }
    cairo_stroke(cr);
}

// The middle spike reaches cy - 0.4 s and the outer two only cy - 0.25 s. The gradient spans
// exactly the height of the outline, from that middle spike to the base.
void crown(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.45, cy + s * 0.3);
    cairo_line_to(cr, cx - s * 0.45, cy - s * 0.25);
    cairo_line_to(cr, cx - s * 0.22, cy);
    cairo_line_to(cr, cx, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.22, cy);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.25);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.3);
    cairo_close_path(cr);
    verticalGradient(cr, cy - s * 0.4, cy + s * 0.3, lighter(c, 0.4), darker(c, 0.15));
    cairo_fill_preserve(cr);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    // Three jewels along the band, at -0.22 s, 0 and +0.22 s from the centre; the middle one is
    // red and its neighbours blue.
    for (int i = -1; i <= 1; ++i) {
        ellipse(cr, cx + i * s * 0.22, cy + s * 0.15, s * 0.06, s * 0.06);
        setColor(cr, i == 0 ? Rgb{0.9, 0.1, 0.2} : Rgb{0.1, 0.5, 0.9});
        cairo_fill(cr);
    }
}

// The teeth are an eight-pointed star whose two radii, 0.48 s and 0.36 s, are close together, so
// the points read as blunt cogs. The hub is a darker disc painted on top, not a real hole.
void gear(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    star(cr, cx, cy, 8, s * 0.48, s * 0.36, 0);
    strokeFill(cr, c, s * 0.04);
    ellipse(cr, cx, cy, s * 0.15, s * 0.15);
    setColor(cr, darker(c, 0.5));
    cairo_fill(cr);
}

// The red bar for the "off" icons, from the upper left to the lower right. It has to be drawn last
// to lie over the picture, and it leaves the round line cap set, which the restore in drawIcon
// undoes.
void crossOut(cairo_t* cr, double cx, double cy, double s) {
    setColor(cr, Rgb{0.9, 0.15, 0.15});
    cairo_set_line_width(cr, s * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - s * 0.45, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.45);
    cairo_stroke(cr);
}

// Two joined notes. The heads are filled first, then both stems and the slanting beam are stroked
// as one open line, which keeps the lower ends unconnected.
void note(cairo_t* cr, double cx, double cy, double s, Rgb c, bool off) {
    setColor(cr, c);
    ellipse(cr, cx - s * 0.22, cy + s * 0.25, s * 0.14, s * 0.11);
    ellipse(cr, cx + s * 0.22, cy + s * 0.15, s * 0.14, s * 0.11);
    cairo_fill(cr);
    cairo_set_line_width(cr, s * 0.07);
    // Each stem stands 0.02 s inside the right edge of its head: the left head ends at cx - 0.22 s
    // + 0.14 s = cx - 0.08 s and its stem is at cx - 0.1 s.
    cairo_move_to(cr, cx - s * 0.1, cy + s * 0.25);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.35);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.34, cy + s * 0.15);
    cairo_stroke(cr);
    if (off) crossOut(cr, cx, cy, s);
}

// The box at the back and the flaring cone are one outline, so no seam shows where they meet. The
// cone's wide edge faces right, which leaves that side free for the sound marks.
void speakerBody(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.4, cy - s * 0.15);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.15);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.15);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.15);
    cairo_close_path(cr);
    strokeFill(cr, c, s * 0.04);
}

// Here x and y are the centre of the note's head, not of the whole picture: the stem rises 0.3 s
// above it and the flag reaches 0.2 s to the right.
void eighthNote(cairo_t* cr, double x, double y, double s, Rgb c) {
    setColor(cr, c);
    ellipse(cr, x, y, s * 0.09, s * 0.07);
    cairo_fill(cr);
    cairo_set_line_width(cr, s * 0.05);
    cairo_move_to(cr, x + s * 0.08, y);
    cairo_line_to(cr, x + s * 0.08, y - s * 0.3);
    cairo_line_to(cr, x + s * 0.2, y - s * 0.2);
    cairo_stroke(cr);
}

// Sound effects: a speaker sounding small notes; crossed out when they are off. (The music
// switch is the big note, the news a scroll: no two sound-ish pictures look alike.)
void soundEffects(cairo_t* cr, double cx, double cy, double s, Rgb c, bool off) {
    // The speaker is shrunk to 0.9 and moved left so that its cone ends near cx + 0.01 s, leaving
    // the right half for the wave and the notes.
    speakerBody(cr, cx - s * 0.08, cy, s * 0.9, c);
    setColor(cr, c);
    cairo_set_line_width(cr, s * 0.05);
    cairo_new_path(cr);
    // A sound wave: an arc of 0.8 radians to either side of straight right, opening towards the
    // speaker. The new path before it prevents a stray line to the arc's start.
    cairo_arc(cr, cx + s * 0.02, cy, s * 0.16, -0.8, 0.8);
    cairo_stroke(cr);
    eighthNote(cr, cx + s * 0.24, cy - s * 0.02, s * 0.9, c);
    eighthNote(cr, cx + s * 0.3, cy + s * 0.34, s * 0.7, c);
    if (off) crossOut(cr, cx, cy, s);
}

// The news: a rolled scroll with lines of writing.
void scroll(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    const double w = s * 0.62, h = s * 0.7;
    cairo_rectangle(cr, cx - w / 2, cy - h / 2, w, h);
    strokeFill(cr, lighter(c, 0.2), s * 0.04);
    // The rolls are centred on the top and bottom edges of the sheet and stick out by 0.08 s on
    // each side. They are painted after the sheet to hide those edges.
    for (double y : {-h / 2, h / 2}) {
        roundedRect(cr, cx - w / 2 - s * 0.08, cy + y - s * 0.06, w + s * 0.16, s * 0.12, s * 0.06);
        strokeFill(cr, darker(c, 0.12), s * 0.03);
    }
    setColor(cr, Rgb{0.25, 0.35, 0.5});
    cairo_set_line_width(cr, s * 0.05);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 4; ++i) {
        // The rows lie at -0.28, -0.10, 0.08 and 0.26 of h from the centre. The last one stops at
        // 0.05 w instead of 0.32 w, like the short closing line of a paragraph.
        const double y = cy - h * 0.28 + i * h * 0.18;
        cairo_move_to(cr, cx - w * 0.32, y);
        cairo_line_to(cr, cx + w * (i == 3 ? 0.05 : 0.32), y);
    }
    cairo_stroke(cr);
}

// The language switch: a globe with its meridians and parallels, held high so that the name of
// the language fits under it.
void globe(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    // With this radius and lift the globe spans cy - 0.38 s to cy + 0.22 s, which leaves the lower
    // part of the icon free.
    const double r = s * 0.3, y = cy - s * 0.08;
    cairo_new_path(cr);
    cairo_arc(cr, cx, y, r, 0, 2 * kPi);
    strokeFill(cr, c, s * 0.04);
    setColor(cr, darker(c, 0.45));
    cairo_set_line_width(cr, s * 0.035);
    cairo_save(cr);
    cairo_translate(cr, cx, y);
    // Squeezing the x axis turns the circle into a narrow ellipse for the curved meridians. The
    // transform is undone before the stroke, because cairo applies the transform in force at
    // stroking time to the pen, and the line would otherwise be thinner at the sides.
    cairo_scale(cr, 0.45, 1.0);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, y - r);
    cairo_line_to(cr, cx, y + r);
    for (double k : {-0.5, 0.0, 0.5}) {
        // Half the chord at height k r, from Pythagoras, so that each parallel ends on the globe's
        // edge: k = 0.5 gives about 0.87 r, and k = 0 gives the full r.
        const double half = r * std::sqrt(1 - k * k);
        cairo_move_to(cr, cx - half, y + k * r);
        cairo_line_to(cr, cx + half, y + k * r);
    }
    cairo_stroke(cr);
}

// A hand-held horn, for the notice strip that calls out bosses and tides.
void megaphone(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.32, cy - s * 0.1);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.3, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.32, cy + s * 0.1);
    cairo_close_path(cr);
    strokeFill(cr, c, s * 0.04);
    // The mouth of the horn: a tall, narrow ellipse centred on the cone's right edge and of the
    // same height, 0.4 s up and down, so it covers that straight edge.
    ellipse(cr, cx + s * 0.3, cy, s * 0.08, s * 0.4);
    strokeFill(cr, darker(c, 0.2), s * 0.03);
    // The mouthpiece ends at cx - 0.3 s, just past the cone's left edge at cx - 0.32 s, so the
    // parts overlap without a gap.
    roundedRect(cr, cx - s * 0.45, cy - s * 0.12, s * 0.15, s * 0.24, s * 0.04);
    strokeFill(cr, darker(c, 0.25), s * 0.03);
    cairo_move_to(cr, cx - s * 0.18, cy + s * 0.08);
    cairo_line_to(cr, cx - s * 0.24, cy + s * 0.34);
    setColor(cr, darker(c, 0.4));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
}

// Skill-cannon upgrades: a cannon barrel with a rising arrow beside it.
void cannonUpgrade(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    roundedRect(cr, cx - s * 0.3, cy - s * 0.4, s * 0.22, s * 0.62, s * 0.06);
    verticalGradient(cr, cy - s * 0.4, cy + s * 0.22, lighter(c, 0.4), darker(c, 0.2));
    cairo_fill_preserve(cr);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    // The base reaches up to cy + 0.16 s, above the barrel's lower end at cy + 0.22 s, and is
    // painted later, so it hides that end.
    ellipse(cr, cx - s * 0.19, cy + s * 0.3, s * 0.22, s * 0.14);
    strokeFill(cr, darker(c, 0.1), s * 0.04);
    // The quarter turn to the left makes the arrow point up. Its green is fixed, so it stands out
    // whatever colour the cannon has.
    arrow(cr, cx + s * 0.22, cy - s * 0.02, s * 0.55, Rgb{0.35, 0.9, 0.4}, -kPi / 2);
}

void gift(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    cairo_rectangle(cr, cx - s * 0.4, cy - s * 0.1, s * 0.8, s * 0.5);
    strokeFill(cr, c, s * 0.04);
    cairo_rectangle(cr, cx - s * 0.45, cy - s * 0.25, s * 0.9, s * 0.17);
    strokeFill(cr, lighter(c, 0.15), s * 0.04);
    cairo_rectangle(cr, cx - s * 0.07, cy - s * 0.25, s * 0.14, s * 0.65);
    strokeFill(cr, Rgb{1, 0.85, 0.3}, s * 0.02);
    // The two loops are mirror images; each is centred 0.15 s from the middle and is 0.15 s in
    // half-width, so they meet exactly above the ribbon.
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * s * 0.15, cy - s * 0.33, s * 0.15, s * 0.09);
        strokeFill(cr, Rgb{1, 0.85, 0.3}, s * 0.02);
    }
}

void door(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    roundedRect(cr, cx - s * 0.3, cy - s * 0.42, s * 0.45, s * 0.84, s * 0.05);
    strokeFill(cr, darker(c, 0.1), s * 0.04);
    // The arrow is drawn over the door and runs past its right edge at cx + 0.15 s, to about cx +
    // 0.39 s, which gives the sense of leaving.
    arrow(cr, cx + s * 0.12, cy, s * 0.6, Rgb{1, 1, 1}, 0);
}

// Draws count figures side by side, from left to right. The shoulders are 0.48 s wide but only
// 0.38 s apart, so each figure partly covers the one before it. A count of zero draws nothing.
void people(cairo_t* cr, double cx, double cy, double s, Rgb c, int count) {
    for (int i = 0; i < count; ++i) {
        // Centres the row on cx: one figure stands at cx, two at cx - 0.19 s and cx + 0.19 s. The
        // divisor must be 2.0, as integer division would make the half step 0 and push a pair to
        // the right.
        double x = cx + (i - (count - 1) / 2.0) * s * 0.38;
        ellipse(cr, x, cy - s * 0.15, s * 0.14, s * 0.14);
        strokeFill(cr, c, s * 0.03);
        cairo_new_path(cr);
        cairo_arc(cr, x, cy + s * 0.35, s * 0.24, kPi, 2 * kPi);
        cairo_close_path(cr);
        strokeFill(cr, c, s * 0.03);
    }
}

}  // namespace

// Symbol names are matched exactly, including case, and an unknown one, a misspelt one too, shows
// up as its own text. The tint c is a request: coins, chests and the bomb keep fixed colours. The
// cairo path is not part of the saved state, and several branches start with a plain move, so the
// caller should arrive with an empty path.
void drawIcon(cairo_t* cr, const std::string& symbol, double cx, double cy, double s, Rgb c) {
    // Line caps, widths, colours and joins set by a branch or helper are undone by the restore at
    // the end. A branch must therefore not return early, or the save would be left unmatched.
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (symbol == "coin") {
        coin(cr, cx, cy, s);
    } else if (symbol == "coins") {
        coin(cr, cx - s * 0.18, cy + s * 0.12, s * 0.6);
        coin(cr, cx + s * 0.18, cy + s * 0.12, s * 0.6);
        // The third coin comes last so that it lies over the two lower ones.
        coin(cr, cx, cy - s * 0.15, s * 0.6);
    } else if (symbol == "diamond") {
        // The tint is used only if it is bluish, with blue above 0.5 and red below 0.6; anything
        // else falls back to light blue. White fails on its red of 1, while red 0.2 with blue 0.9
        // passes.
        diamond(cr, cx, cy, s, c.b > 0.5 && c.r < 0.6 ? c : Rgb{0.35, 0.8, 1.0});
    } else if (symbol == "diamonds") {
        diamond(cr, cx - s * 0.2, cy + s * 0.1, s * 0.6, Rgb{0.35, 0.8, 1.0});
        diamond(cr, cx + s * 0.2, cy + s * 0.1, s * 0.6, Rgb{0.35, 0.8, 1.0});
        diamond(cr, cx, cy - s * 0.15, s * 0.6, Rgb{0.5, 0.9, 1.0});
    } else if (symbol == "chest" || symbol == "vipchest") {
        chest(cr, cx, cy, s, symbol == "vipchest" ? Rgb{0.6, 0.2, 0.7} : Rgb{0.6, 0.35, 0.15},
              symbol == "vipchest");
    } else if (symbol == "lock") {
        lockIcon(cr, cx, cy, s, c);
    } else if (symbol == "tick") {
        cairo_move_to(cr, cx - s * 0.38, cy);
        cairo_line_to(cr, cx - s * 0.1, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.4, cy - s * 0.32);
        setColor(cr, darker(c, 0.5));
        cairo_set_line_width(cr, s * 0.22);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // One path is stroked twice, so it must survive the first pass. The dark stroke is 0.22 s
        // wide and the bright one 0.14 s, which leaves a border of 0.04 s on each side.
        cairo_stroke_preserve(cr);
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.14);
        cairo_stroke(cr);
    } else if (symbol == "close") {
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - s * 0.28, cy - s * 0.28);
        cairo_line_to(cr, cx + s * 0.28, cy + s * 0.28);
        cairo_move_to(cr, cx + s * 0.28, cy - s * 0.28);
        cairo_line_to(cr, cx - s * 0.28, cy + s * 0.28);
        cairo_stroke(cr);
    } else if (symbol == "plus" || symbol == "minus") {
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.18);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - s * 0.3, cy);
        cairo_line_to(cr, cx + s * 0.3, cy);
        if (symbol == "plus") {
            cairo_move_to(cr, cx, cy - s * 0.3);
            cairo_line_to(cr, cx, cy + s * 0.3);
        }
        cairo_stroke(cr);
    } else if (symbol == "right" || symbol == "left" || symbol == "up" || symbol == "down") {
        // Angles follow the clockwise sense used by arrow, hence the negative value for up.
        double a = symbol == "right"  ? 0
                   : symbol == "left" ? kPi
                   : symbol == "up"   ? -kPi / 2
                                      : kPi / 2;
        arrow(cr, cx, cy, s, c, a);
    } else if (symbol == "chevron") {
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.16);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (int i = 0; i < 2; ++i) {
            // Two chevrons, 0.3 s apart, with their tips at cx - 0.08 s and cx + 0.22 s.
            double x = cx - s * 0.2 + i * s * 0.3;
            cairo_move_to(cr, x - s * 0.15, cy - s * 0.3);
            cairo_line_to(cr, x + s * 0.12, cy);
            cairo_line_to(cr, x - s * 0.15, cy + s * 0.3);
        }
        cairo_stroke(cr);
    } else if (symbol == "freeze") {
        snowflake(cr, cx, cy, s, c);
    } else if (symbol == "speed" || symbol == "bolt") {
        bolt(cr, cx, cy, s, c);
    } else if (symbol == "reticle") {
        reticle(cr, cx, cy, s, c);
    } else if (symbol == "bomb") {
        ellipse(cr, cx - s * 0.05, cy + s * 0.08, s * 0.33, s * 0.33);
        radialGradient(cr, cx - s * 0.15, cy - s * 0.05, s * 0.4, Rgb{0.5, 0.5, 0.6},
                       Rgb{0.1, 0.1, 0.15});
        cairo_fill(cr);
        cairo_move_to(cr, cx + s * 0.15, cy - s * 0.2);
        cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.4, cx + s * 0.4, cy - s * 0.3, cx + s * 0.4,
                       cy - s * 0.42);
        setColor(cr, Rgb{0.7, 0.5, 0.2});
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
        // The spark is centred on the end point of the fuse curve; move the two together.
        star(cr, cx + s * 0.4, cy - s * 0.42, 6, s * 0.12, s * 0.05, 0);
        setColor(cr, Rgb{1, 0.8, 0.2});
        cairo_fill(cr);
    } else if (symbol == "laser") {
        cairo_move_to(cr, cx - s * 0.45, cy + s * 0.45);
        cairo_line_to(cr, cx + s * 0.45, cy - s * 0.45);
        // A wide, half-transparent beam in the tint makes the glow, and a narrow white core goes
        // over the same kept path.
        setColor(cr, c, 0.5);
        cairo_set_line_width(cr, s * 0.28);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColor(cr, Rgb{1, 1, 1});
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
    } else if (symbol == "crown") {
        crown(cr, cx, cy, s, c);
    } else if (symbol == "star") {
        star(cr, cx, cy, 5, s * 0.48, s * 0.2, 0);
        strokeFill(cr, c, s * 0.04);
    } else if (symbol == "gear") {
        gear(cr, cx, cy, s, c);
    } else if (symbol == "music" || symbol == "musicoff") {
        note(cr, cx, cy, s, c, symbol == "musicoff");
    } else if (symbol == "effects" || symbol == "effectsoff") {
        soundEffects(cr, cx, cy, s, c, symbol == "effectsoff");
    } else if (symbol == "news") {
        scroll(cr, cx, cy, s, c);
    } else if (symbol == "globe") {
        globe(cr, cx, cy, s, c);
    } else if (symbol == "megaphone") {
        megaphone(cr, cx, cy, s, c);
    } else if (symbol == "cannonup") {
        cannonUpgrade(cr, cx, cy, s, c);
    } else if (symbol == "help") {
        drawText(cr, "?", cx, cy, s * 0.85, 0, c, darker(c, 0.6), s * 0.05);
    } else if (symbol == "gift") {
        gift(cr, cx, cy, s, c);
    } else if (symbol == "exit") {
        door(cr, cx, cy, s, c);
    } else if (symbol == "friend" || symbol == "friends") {
        people(cr, cx, cy, s, c, symbol == "friend" ? 1 : 2);
    } else if (symbol == "share") {
        setColor(cr, c);
        double r = s * 0.12;
        Rgb d = darker(c, 0.5);
        cairo_set_line_width(cr, s * 0.07);
        cairo_move_to(cr, cx + s * 0.28, cy - s * 0.3);
        cairo_line_to(cr, cx - s * 0.25, cy);
        cairo_line_to(cr, cx + s * 0.28, cy + s * 0.3);
        cairo_stroke(cr);
        // The discs are painted after the connecting lines and so cover their ends and the bend.
        for (double y : {-0.3, 0.3}) {
            ellipse(cr, cx + s * 0.28, cy + s * y, r, r);
            strokeFill(cr, c, s * 0.03);
        }
        ellipse(cr, cx - s * 0.25, cy, r, r);
        strokeFill(cr, c, s * 0.03);
        (void)d;
    } else if (symbol == "clock") {
        ellipse(cr, cx, cy, s * 0.45, s * 0.45);
        strokeFill(cr, Rgb{1, 1, 1}, s * 0.06);
        // The face's fill and outline used up the ellipse, so it is built again for the rim. The
        // rim, 0.08 s wide, fully covers the 0.06 s outline below it.
        ellipse(cr, cx, cy, s * 0.45, s * 0.45);
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.08);
        cairo_stroke(cr);
        setColor(cr, Rgb{0.1, 0.1, 0.2});
        cairo_set_line_width(cr, s * 0.07);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - s * 0.3);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + s * 0.2, cy + s * 0.05);
        cairo_stroke(cr);
    } else if (symbol == "bag") {
        roundedRect(cr, cx - s * 0.35, cy - s * 0.15, s * 0.7, s * 0.55, s * 0.12);
        strokeFill(cr, c, s * 0.04);
        cairo_new_path(cr);
        // The handle is the upper half of a circle centred on the bag's top edge, so its ends rest
        // on that edge.
        cairo_arc(cr, cx, cy - s * 0.15, s * 0.18, kPi, 2 * kPi);
        setColor(cr, darker(c, 0.5));
        cairo_set_line_width(cr, s * 0.07);
        cairo_stroke(cr);
    } else if (symbol == "cart") {
        cairo_move_to(cr, cx - s * 0.45, cy - s * 0.35);
        cairo_line_to(cr, cx - s * 0.3, cy - s * 0.35);
        cairo_line_to(cr, cx - s * 0.18, cy + s * 0.15);
        cairo_line_to(cr, cx + s * 0.35, cy + s * 0.15);
        cairo_line_to(cr, cx + s * 0.45, cy - s * 0.2);
        cairo_line_to(cr, cx - s * 0.25, cy - s * 0.2);
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.08);
        cairo_stroke(cr);
        for (double x : {-0.1, 0.28}) {
            ellipse(cr, cx + s * x, cy + s * 0.3, s * 0.07, s * 0.07);
            setColor(cr, c);
            cairo_fill(cr);
        }
    } else if (symbol == "key") {
        ellipse(cr, cx - s * 0.22, cy, s * 0.18, s * 0.18);
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.09);
        cairo_stroke(cr);
        // The shaft starts where the ring's centre line ends on the right: -0.22 s + 0.18 s =
        // -0.04 s. The two teeth hang from it with slightly different lengths.
        cairo_move_to(cr, cx - s * 0.04, cy);
        cairo_line_to(cr, cx + s * 0.42, cy);
        cairo_move_to(cr, cx + s * 0.3, cy);
        cairo_line_to(cr, cx + s * 0.3, cy + s * 0.15);
        cairo_move_to(cr, cx + s * 0.18, cy);
        cairo_line_to(cr, cx + s * 0.18, cy + s * 0.12);
        cairo_stroke(cr);
    } else if (symbol == "ticket") {
        roundedRect(cr, cx - s * 0.45, cy - s * 0.25, s * 0.9, s * 0.5, s * 0.08);
        strokeFill(cr, c, s * 0.04);
        drawText(cr, "CODE", cx, cy, s * 0.22, s * 0.8, Rgb{1, 1, 1}, darker(c, 0.6), 1);
    } else if (symbol == "dice") {
        roundedRect(cr, cx - s * 0.4, cy - s * 0.4, s * 0.8, s * 0.8, s * 0.15);
        strokeFill(cr, Rgb{1, 1, 1}, s * 0.05);
        for (int i = 0; i < 5; ++i) {
            // Pip centres as fractions of s from the middle of the die: four corners and the
            // centre, the face of a five.
            static const double kPips[5][2] = {
                {-0.2, -0.2}, {0.2, -0.2}, {0, 0}, {-0.2, 0.2}, {0.2, 0.2}};
            ellipse(cr, cx + s * kPips[i][0], cy + s * kPips[i][1], s * 0.07, s * 0.07);
            setColor(cr, c);
            cairo_fill(cr);
        }
    } else if (symbol == "medal") {
        cairo_move_to(cr, cx - s * 0.2, cy - s * 0.48);
        cairo_line_to(cr, cx, cy - s * 0.1);
        cairo_line_to(cr, cx + s * 0.2, cy - s * 0.48);
        setColor(cr, Rgb{0.8, 0.15, 0.2});
        cairo_set_line_width(cr, s * 0.14);
        cairo_stroke(cr);
        // The disc's top, at cy - 0.15 s, lies above the ribbon's lower tip at cy - 0.1 s, so
        // painting it second hides the tip.
        ellipse(cr, cx, cy + s * 0.15, s * 0.3, s * 0.3);
        radialGradient(cr, cx - s * 0.1, cy + s * 0.05, s * 0.4, lighter(c, 0.5), darker(c, 0.2));
        cairo_fill_preserve(cr);
        setColor(cr, darker(c, 0.6));
        cairo_set_line_width(cr, s * 0.04);
        cairo_stroke(cr);
        star(cr, cx, cy + s * 0.15, 5, s * 0.15, s * 0.07, 0);
        setColor(cr, lighter(c, 0.6));
        cairo_fill(cr);
    } else if (symbol == "lamp") {
        cairo_move_to(cr, cx, cy - s * 0.5);
        cairo_line_to(cr, cx, cy - s * 0.3);
        setColor(cr, Rgb{0.3, 0.2, 0.1});
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        ellipse(cr, cx, cy + s * 0.05, s * 0.3, s * 0.38);
        radialGradient(cr, cx, cy, s * 0.4, Rgb{1, 1, 0.8}, c);
        cairo_fill_preserve(cr);
        setColor(cr, darker(c, 0.5));
        cairo_set_line_width(cr, s * 0.04);
        cairo_stroke(cr);
        // The two bands cover the lamp body's upper and lower ends, which lie at cy - 0.33 s and
        // cy + 0.43 s, and so are painted last.
        for (double y : {-0.3, 0.4}) {
            roundedRect(cr, cx - s * 0.18, cy + s * y - s * 0.04, s * 0.36, s * 0.08, s * 0.02);
            setColor(cr, Rgb{0.5, 0.3, 0.1});
            cairo_fill(cr);
        }
    } else if (symbol == "spinner") {
        for (int i = 0; i < 12; ++i) {
            double a = i * kPi / 6;
            cairo_move_to(cr, cx + s * 0.22 * std::cos(a), cy + s * 0.22 * std::sin(a));
            cairo_line_to(cr, cx + s * 0.45 * std::cos(a), cy + s * 0.45 * std::sin(a));
            // Opacity climbs evenly from 0.25 on the first spoke to 1.0 on the twelfth. Each spoke
            // needs its own stroke, since one stroke has a single colour and opacity.
            setColor(cr, c, 0.25 + 0.75 * i / 11.0);
            cairo_set_line_width(cr, s * 0.09);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    } else if (symbol == "fish") {
        ellipse(cr, cx + s * 0.05, cy, s * 0.33, s * 0.2);
        strokeFill(cr, c, s * 0.04);
        // The tail's tip lies at cx - 0.25 s, just inside the body, whose left end is at cx - 0.28
        // s, so the parts join. The fish faces right.
        cairo_move_to(cr, cx - s * 0.25, cy);
        cairo_line_to(cr, cx - s * 0.48, cy - s * 0.2);
        cairo_line_to(cr, cx - s * 0.48, cy + s * 0.2);
        cairo_close_path(cr);
        strokeFill(cr, c, s * 0.04);
        ellipse(cr, cx + s * 0.22, cy - s * 0.04, s * 0.05, s * 0.05);
        setColor(cr, Rgb{0.1, 0.1, 0.1});
        cairo_fill(cr);
    } else if (symbol == "trophy") {
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.4);
        cairo_line_to(cr, cx + s * 0.3, cy - s * 0.4);
        // Two mirrored curves form the bowl, down the right side to the middle and back up the
        // left to the starting corner. The stem then begins at the bowl's lowest point, cy + 0.1
        // s, and the foot where the stem ends, cy + 0.3 s.
        cairo_curve_to(cr, cx + s * 0.3, cy, cx + s * 0.1, cy + s * 0.1, cx, cy + s * 0.1);
        cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.1, cx - s * 0.3, cy, cx - s * 0.3,
                       cy - s * 0.4);
        strokeFill(cr, c, s * 0.04);
        cairo_rectangle(cr, cx - s * 0.06, cy + s * 0.1, s * 0.12, s * 0.2);
        strokeFill(cr, c, s * 0.03);
        cairo_rectangle(cr, cx - s * 0.22, cy + s * 0.3, s * 0.44, s * 0.12);
        strokeFill(cr, c, s * 0.03);
    } else if (symbol == "heart") {
        cairo_move_to(cr, cx, cy + s * 0.4);
        // Each curve draws one lobe: up the left side from the bottom point to the notch at cy -
        // 0.2 s, then down the right side back to the start, with mirrored control points.
        cairo_curve_to(cr, cx - s * 0.6, cy, cx - s * 0.3, cy - s * 0.5, cx, cy - s * 0.2);
        cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.5, cx + s * 0.6, cy, cx, cy + s * 0.4);
        strokeFill(cr, c, s * 0.04);
    } else {
        // A named letter or word in a circle ("A", "VS", ...).
        drawText(cr, symbol, cx, cy, s * 0.6, s, c, darker(c, 0.6), s * 0.05);
    }
    cairo_restore(cr);
}

}  // namespace assetgen
