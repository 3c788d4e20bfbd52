// The UI kit: panels, buttons, ribbons, words, icons, avatars, badges, cards, bars and frames.
//
// Look: deep navy panels with a gold rim, teal and gold buttons with white bold text, red for
// close, green for confirm. "_d" pictures are darker and shifted 2 px down, "_h" pictures grey.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Drawers.h"
#include "Paint.h"
#include "UiIcons.h"

namespace assetgen {

using content::ManifestEntry;

namespace {

enum class State { Up, Down, Disabled };

// A missing or unknown state draws as Up, so a misspelt value gives a normal picture and no error.
State stateOf(const ManifestEntry& e) {
    std::string s = e.param("state", "up");
    return s == "down" ? State::Down : s == "disabled" ? State::Disabled : State::Up;
}

// Applied to the base colour before any lighter or darker shade is derived from it, so gradients
// and edges follow the state too.
Rgb stateColor(Rgb c, State s) {
    if (s == State::Down) return darker(c, 0.25);
    if (s == State::Disabled) return grey(c);
    return c;
}

// Empty text gives no lines at all, which callers must allow for. "A||B" keeps an empty middle
// line, while a '|' at the very end adds none.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line, '|')) lines.push_back(line);
    return lines;
}

// Text in one or more lines ('|' separates them), fitted into the box.
void drawLines(cairo_t* cr, const std::string& text, double cx, double cy, double w, double h,
               Rgb fill, Rgb outline, double maxSize) {
    std::vector<std::string> lines = splitLines(text);
    // Without this return, the division below would be by zero and size() - 1 would wrap around.
    if (lines.empty()) return;
    // maxSize is a cap, not a fixed size. Two lines in a box 60 high get at most 30 * 0.72 = 21.6,
    // with centres 28.08 apart, so they sit 14.04 above and below cy. The pitch of 1.3 sizes stays
    // just under each line's share of the height.
    double size = std::fmin(maxSize, h / lines.size() * 0.72);
    double lineH = size * 1.3;
    double top = cy - lineH * (lines.size() - 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        drawText(cr, lines[i], cx, top + i * lineH, size, w, fill, outline,
                 std::fmax(1.0, size * 0.09));
}

// ---- panels ----

void goldRimmedBox(cairo_t* cr, double x, double y, double w, double h, double r, Rgb fill,
                   double rim) {
    // The path is kept after the fill so that the rim follows exactly the same edge. A stroke is
    // centred on its path, so half the rim falls outside the given box and callers must inset the
    // box to make room.
    roundedRect(cr, x, y, w, h, r);
    verticalGradient(cr, y, y + h, lighter(fill, 0.12), darker(fill, 0.3));
    cairo_fill_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 0.5, 0.85, 0.62, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.98, 0.82, 0.35);
    cairo_set_source(cr, g);
    // The context holds its own reference once the pattern is its source, so ours can be dropped
    // before the stroke. The same pattern of calls is used throughout the drawers.
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    // A thin pale line just inside the rim, inset by 1.2 rims so that the gold stroke, which
    // reaches half a rim inwards, does not touch it.
    roundedRect(cr, x + rim * 1.2, y + rim * 1.2, w - rim * 2.4, h - rim * 2.4, r * 0.8);
    setColor(cr, Rgb{0.55, 0.75, 1.0}, 0.25);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// Layers go from back to front: box, decoration, emblem, header, text. Later layers cover earlier
// ones, so text stays readable over an emblem.
Picture drawPanel(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 600, 400, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    double rim = std::fmax(3.0, std::fmin(w, h) * 0.025);
    Rgb fill = color(e.param("color", "navy"));
    // Half the rim plus one pixel keeps the stroke inside the picture. At 600x400 the rim is 10,
    // the path runs from 6 to 594 across, and the gold reaches from 1 to 599.
    goldRimmedBox(cr, rim / 2 + 1, rim / 2 + 1, w - rim - 2, h - rim - 2,
                  std::fmin(w, h) * e.realParam("round", 0.08), fill, rim);
    // Soft bubbles and a faint wave pattern keep big panels from looking flat.
    if (w > 150 && h > 100 && !e.has("plain")) {
        // A cairo clip can only shrink, so it has to be undone by the restore below; otherwise the
        // emblem, header and text would be cut to this inner area as well.
        cairo_save(cr);
        roundedRect(cr, rim * 2, rim * 2, w - rim * 4, h - rim * 4, std::fmin(w, h) * 0.06);
        cairo_clip(cr);
        // The random source is made from the entry's name, so the bubbles do not depend on which
        // other pictures were drawn before this one.
        Random rnd = Random::fromName(e.name);
        for (int i = 0; i < 14; ++i) {
            double r = rnd.range(3, std::fmin(w, h) * 0.05);
            ellipse(cr, rnd.range(0, w), rnd.range(0, h), r, r);
            setColor(cr, Rgb{0.6, 0.85, 1.0}, 0.07);
            cairo_fill(cr);
        }
        verticalGradient(cr, rim * 2, h * 0.35, Rgb{1, 1, 1}, Rgb{1, 1, 1}, 0.0);
        // A faint light from above. Cairo gradients extend their end colours by default, so
        // painting the whole clip adds nothing below 35% of the height, where the alpha has
        // reached zero.
        cairo_pattern_t* shine = cairo_pattern_create_linear(0, rim * 2, 0, h * 0.35);
        cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.10);
        cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0.0);
        cairo_set_source(cr, shine);
        cairo_pattern_destroy(shine);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (e.has("icon")) {
        // A large, quiet emblem in the lower part of the panel.
        cairo_push_group(cr);
        drawIcon(cr, e.param("icon"), w / 2.0, h * e.realParam("icony", 0.8),
                 std::fmin(w, h) * 0.32, color(e.param("iconcolor", "gold")));
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, e.realParam("iconalpha", 0.85));
    }
    if (e.has("header")) {
        // A title band along the top edge.
        double band = std::fmin(44.0, h * 0.18);
        roundedRect(cr, w * 0.2, rim * 2, w * 0.6, band, band * 0.4);
        setColor(cr, darker(fill, 0.35), 0.9);
        cairo_fill(cr);
        drawText(cr, e.param("header"), w / 2.0, rim * 2 + band / 2, band * 0.6, w * 0.55,
                 color("gold"), color("navy"), 1.5);
    }
    if (e.has("text"))
        drawLines(cr, e.param("text"), w / 2.0, h / 2.0, w * 0.85, h * 0.8,
                  color(e.param("textcolor", "white")), color("navy"),
                  e.realParam("size", std::fmin(36.0, h * 0.3)));
    return pic;
}

// A plain rounded plate: cards, counters, labels behind numbers.
Picture drawPlate(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 200, 60, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    State state = stateOf(e);
    Rgb fill = stateColor(color(e.param("color", "#173a6a")), state);
    // The rim is kept between 2 and 5 pixels: the default 200x60 plate gets 3.6.
    double rim = std::fmin(5.0, std::fmax(2.0, std::fmin(w, h) * 0.06));
    double shift = state == State::Down ? 2 : 0;
    double r = std::fmin(w, h) * e.realParam("round", 0.25);
    // The box is two pixels shorter than the picture allows, which leaves room for the pressed
    // shift. At height 60 the rim ends at 57 normally and at 59 when pressed, so nothing is cut
    // off.
    roundedRect(cr, rim / 2 + 1, rim / 2 + 1 + shift, w - rim - 2, h - rim - 2 - 2, r);
    // The alpha parameter goes to the face alone; the rim and the contents are drawn without it.
    verticalGradient(cr, 0, h, lighter(fill, 0.15), darker(fill, 0.25), e.realParam("alpha", 1.0));
    cairo_fill_preserve(cr);
    Rgb rimColor = state == State::Disabled ? Rgb{0.7, 0.7, 0.7} : color(e.param("rim", "gold"));
    setColor(cr, rimColor);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    // An icon and a text in the middle of one plate stack: the icon above, the text below.
    const bool stacked = e.has("icon") && e.has("text") && e.realParam("iconx", 0.5) == 0.5 &&
                         e.realParam("textx", 0.5) == 0.5;
    if (e.has("icon")) {
        double s = stacked ? std::fmin(h * 0.42, w * 0.6) : std::fmin(h * 0.7, w * 0.4);
        drawIcon(cr, e.param("icon"), e.realParam("iconx", 0.5) * w,
                 (stacked ? h * 0.36 : h / 2.0) + shift, s, color(e.param("iconcolor", "gold")));
    }
    // The text keeps inside the plate and clear of an icon beside it.
    const double textX = e.realParam("textx", 0.5);
    // Text is centred on textX, so the nearer side limits its width. With textx 0.7 on a plate 200
    // wide, the room is 2 * 0.3 * 200 * 0.86 = 103.2.
    double textRoom = 2 * std::fmin(textX, 1 - textX) * w * 0.86;
    if (e.has("icon") && !stacked) {
        // Half the icon's size is worked out again here and must match the unstacked size used
        // above. On a 200x60 plate with iconx 0.2 and textx 0.6 the icon ends at 40 + 21 = 61, the
        // text is centred at 120, and the room drops from 137.6 to 2 * 59 - 8 = 110.
        double iconRight = e.realParam("iconx", 0.5) * w + std::fmin(h * 0.7, w * 0.4) / 2;
        if (iconRight < textX * w) textRoom = std::fmin(textRoom, 2 * (textX * w - iconRight) - 8);
    }
    if (e.has("text"))
        drawLines(cr, e.param("text"), w * textX, (stacked ? h * 0.74 : h / 2.0) + shift, textRoom,
                  stacked ? h * 0.4 : h * 0.8, color(e.param("textcolor", "white")),
                  darker(fill, 0.6), e.realParam("size", stacked ? h * 0.16 : h * 0.42));
    return pic;
}

// ---- buttons ----

Picture drawButton(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 160, 60, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    State state = stateOf(e);
    Rgb base = stateColor(color(e.param("color", "teal")), state);
    const double shift = state == State::Down ? 2 : 0;
    const std::string shape = e.param("shape", "pill");
    // The height leaves space for both the drop edge and the press. At height 60 the raised face
    // covers 1 to 56 and its drop edge ends at 58; the pressed face covers 3 to 58, just where the
    // edge was, so the button seems to sink without changing its outer size.
    const double x = 2, y = 1 + shift, bw = w - 4, bh = h - 5;
    // Only sets the path, so the same outline serves the drop edge, the face and the gloss clip,
    // and the caller chooses to fill, stroke or clip. The offsets move it and the inset shrinks it
    // on each side. A shape other than "circle" or "pill" gets a rectangle with small round
    // corners.
    auto outlinePath = [&](double dx, double dy, double inset) {
        if (shape == "circle")
            ellipse(cr, w / 2.0 + dx, y + bh / 2 + dy, bw / 2 - inset, bh / 2 - inset);
        else
            roundedRect(cr, x + inset + dx, y + inset + dy, bw - 2 * inset, bh - 2 * inset,
                        shape == "pill" ? bh / 2 : std::fmin(bw, bh) * 0.22);
    };
    // Drop edge under the face (missing when pressed: the face sits lower).
    if (state != State::Down) {
        outlinePath(0, 2, 0);
        setColor(cr, darker(base, 0.55));
        cairo_fill(cr);
    }
    outlinePath(0, 0, 0);
    verticalGradient(cr, y, y + bh, lighter(base, 0.3), darker(base, 0.15));
    cairo_fill_preserve(cr);
    setColor(cr, state == State::Disabled ? Rgb{0.85, 0.85, 0.85} : darker(base, 0.5));
    cairo_set_line_width(cr, std::fmax(1.5, bh * 0.05));
    cairo_stroke(cr);
    // Gloss on the upper half.
    cairo_save(cr);
    // The clip is inset so that the white gloss stays off the dark outline. It is saved and
    // restored because the icon and text that follow must not be clipped.
    outlinePath(0, 0, std::fmax(2.0, bh * 0.08));
    cairo_clip(cr);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, y, 0, y + bh * 0.55);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0.0);
    cairo_set_source(cr, gloss);
    cairo_pattern_destroy(gloss);
    cairo_rectangle(cr, 0, y, w, bh * 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
    const Rgb ink = state == State::Disabled ? Rgb{0.92, 0.92, 0.92} : Rgb{1, 1, 1};
    const double cy = y + bh / 2;
    double textX = w / 2.0;
    if (e.has("icon")) {
        double s = std::fmin(bh * 0.66, bw * 0.6);
        // An icon alone is centred; with text it moves to the left end. At 160x60 it is 36.3 wide
        // and centred at 32.25, so it ends at 50.4. The text is then centred between there and the
        // face's right side at 158, which gives 104.2.
        double ix = e.has("text") ? x + bh * 0.55 : w / 2.0;
        // An explicit icon colour is used as given in each state, while the default ink turns
        // greyish when the button is disabled.
        drawIcon(cr, e.param("icon"), ix, cy, s,
                 e.has("iconcolor") ? color(e.param("iconcolor")) : ink);
        if (e.has("text")) textX = (ix + s * 0.5 + x + bw) / 2;
    }
    if (e.has("text")) {
        // Beside an icon the width is measured from the text's centre to the right side and
        // doubled, less a small margin: 101.6 in the example above. Without an icon, half the face
        // height is kept free for the rounded ends.
        double avail = e.has("icon") ? (x + bw - textX) * 2 - 6 : bw - bh * 0.5;
        drawLines(cr, e.param("text"), textX, cy, avail, bh * 0.8, ink, darker(base, 0.6),
                  e.realParam("size", bh * 0.46));
    }
    return pic;
}

// ---- ribbons and words ----

Picture drawRibbon(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 300, 70, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb base = color(e.param("color", "#c8361e"));
    // The front band sits a little above the middle because the tails hang lower by a fifth of the
    // height. At height 70 the band covers 7.7 to 51.1 and the tails 21.7 to 65.1, so both fit.
    const double tail = h * 0.45, band = h * 0.62, top = (h - band) / 2 - h * 0.08;
    // Folded tails.
    for (int side = -1; side <= 1; side += 2) {
        double edge = side < 0 ? 0 : w;
        double inner = side < 0 ? tail * 1.4 : w - tail * 1.4;
        cairo_new_path(cr);
        cairo_move_to(cr, edge, top + h * 0.2);
        cairo_line_to(cr, inner, top + h * 0.2);
        cairo_line_to(cr, inner, top + band + h * 0.2);
        cairo_line_to(cr, edge, top + band + h * 0.2);
        // The notch of the swallowtail. The sign of side is reversed so that the point moves
        // inwards on both ends: to tail / 2 on the left and to w - tail / 2 on the right.
        cairo_line_to(cr, edge + side * -tail * 0.5, top + band / 2 + h * 0.2);
        cairo_close_path(cr);
        setColor(cr, darker(base, 0.35));
        cairo_fill_preserve(cr);
        setColor(cr, darker(base, 0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Front band with a gold edge.
    roundedRect(cr, tail * 0.9, top, w - tail * 1.8, band, band * 0.15);
    verticalGradient(cr, top, top + band, lighter(base, 0.25), darker(base, 0.1));
    cairo_fill_preserve(cr);
    setColor(cr, color("gold"));
    cairo_set_line_width(cr, std::fmax(2.0, h * 0.05));
    cairo_stroke(cr);
    // A ribbon holds a single line: the text is not split, so a '|' in it is not a line break. Its
    // room is narrower than the band, which keeps letters off the gold edge.
    drawText(cr, e.param("text"), w / 2.0, top + band / 2, band * 0.62, w - tail * 2.4,
             Rgb{1, 1, 1}, darker(base, 0.65), std::fmax(1.5, band * 0.06));
    return pic;
}

// Free-standing words: banners, messages, labels (gold by default, with a dark outline).
Picture drawWord(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 300, 80, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb fill = color(e.param("color", "gold"));
    Rgb line = color(e.param("outline", "#3a1a00"));
    if (e.has("glow")) {
        // An elliptic glow that fades out before the picture's edges.
        Rgb g = color(e.param("glow"));
        cairo_save(cr);
        // The picture is mapped to a square from -1 to 1, so a circular gradient of radius 1
        // becomes an ellipse touching all four sides. The restore is needed to get pixel
        // coordinates back for the text.
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_scale(cr, w / 2.0, h / 2.0);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, g.r, g.g, g.b, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, g.r, g.g, g.b, 0.0);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    std::vector<std::string> lines = splitLines(e.param("text"));
    // The max avoids dividing by zero when the text is empty; the loop then draws nothing. In a
    // 300x80 picture one line gets size 56, and two lines get 28 with centres at 22.5 and 57.5.
    double size = e.realParam("size", std::fmin(h * 0.7 / std::max<size_t>(1, lines.size()), 64.0));
    double lineH = size * 1.25;
    double top = h / 2.0 - lineH * (lines.size() - 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        double y = top + i * lineH;
        // Gold letters: a vertical gradient fill over a thick dark outline.
        double used = drawText(cr, lines[i], w / 2.0, y, size, w - 8, fill, line,
                               std::fmax(1.5, size * 0.12));
        // This tests the parameter's text, not the colour it stands for, so the same shade written
        // as a hex code keeps a flat fill.
        if (e.param("color", "gold") == "gold") {
            cairo_save(cr);
            double tw = textWidth(cr, lines[i], used);
            // The extents and the text path both use the font currently set on the context, so
            // they must come after the calls that drew and measured this line.
            cairo_font_extents_t fe;
            cairo_font_extents(cr, &fe);
            // Cairo places text by its left end and baseline, while y is the middle of the line.
            // Half of ascent minus descent moves down to the baseline: with 50 and 14 it lies 18
            // below y.
            cairo_move_to(cr, w / 2.0 - tw / 2, y + (fe.ascent - fe.descent) / 2);
            cairo_text_path(cr, lines[i].c_str());
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y - used / 2, 0, y + used / 2);
            cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.97, 0.7);
            cairo_pattern_add_color_stop_rgb(g, 0.55, 1.0, 0.78, 0.18);
            cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.5, 0.05);
            cairo_set_source(cr, g);
            cairo_pattern_destroy(g);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    return pic;
}

// A block of small text lines on a translucent plate (tips, privilege texts, service text).
Picture drawTextBlock(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 400, 120, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    // With "bare" the plate is left out and the text stands on a transparent picture.
    if (!e.has("bare")) {
        roundedRect(cr, 1, 1, w - 2, h - 2, std::fmin(w, h) * 0.15);
        setColor(cr, color(e.param("color", "navy")), e.realParam("alpha", 0.75));
        cairo_fill(cr);
    }
    std::vector<std::string> lines = splitLines(e.param("text"));
    // Four lines in a height of 120 get 120 * 0.8 / 4 * 0.75 = 18, and short texts stop at 22. The
    // max covers empty text, which leaves just the plate.
    double size =
        e.realParam("size", std::fmin(22.0, h * 0.8 / std::max<size_t>(1, lines.size()) * 0.75));
    double lineH = size * 1.35;
    double top = h / 2.0 - lineH * (lines.size() - 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i)
        drawText(cr, lines[i], w / 2.0, top + i * lineH, size, w - 16,
                 color(e.param("textcolor", "white")), Rgb{0, 0, 0.1}, std::fmax(1.0, size * 0.08));
    return pic;
}

// ---- icons, avatars, badges ----

Picture drawIconPicture(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 64, 64, w, h);
    Picture pic(w, h);
    State state = stateOf(e);
    Rgb c = stateColor(color(e.param("color", "gold")), state);
    double shift = state == State::Down ? 2 : 0;
    cairo_t* cr = pic.cr();
    if (e.has("bg")) {
        Rgb bg = stateColor(color(e.param("bg")), state);
        ellipse(cr, w / 2.0, h / 2.0 + shift, w / 2.0 - 2, h / 2.0 - 2);
        radialGradient(cr, w * 0.45, h * 0.4 + shift, w / 2.0, lighter(bg, 0.3), darker(bg, 0.2));
        cairo_fill_preserve(cr);
        setColor(cr, state == State::Disabled ? Rgb{0.8, 0.8, 0.8} : color("gold"));
        cairo_set_line_width(cr, std::fmax(2.0, w * 0.05));
        cairo_stroke(cr);
    }
    // With a disc behind it the symbol shrinks to stay inside the ring: about 40 pixels of 64
    // instead of 59. The "fill" parameter overrides either share.
    double size = std::fmin(w, h) * e.realParam("fill", e.has("bg") ? 0.62 : 0.92);
    drawIcon(cr, e.param("symbol"), w / 2.0, h / 2.0 + shift, size, c);
    if (e.has("text"))
        drawText(cr, e.param("text"), w / 2.0, h * 0.82 + shift, h * 0.2, w * 0.9, Rgb{1, 1, 1},
                 Rgb{0.1, 0.1, 0.2}, 1.5);
    // Runs last because it works on the finished picture, so it also greys whatever was not
    // coloured through stateColor, such as the caption.
    if (state == State::Disabled) pic.desaturate();
    return pic;
}

// Builds a face from the number n alone, painting from back to front: disc, shoulders, long hair,
// face, top hair, features, hat, then the ring. The order matters, since each part hides some of
// the one before.
Picture drawAvatar(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 100, 100, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    const int n = e.intParam("n", 1);
    const bool vip = e.has("vip");
    static const char* kSkins[] = {"#f2c9a0", "#e0a878", "#c68a5c", "#8d5a3a",
                                   "#f6d3b3", "#d89a6a", "#b07850", "#f0c090"};
    static const char* kHair[] = {"#2a1a10", "#f0c040", "#a03010", "#101010",
                                  "#603010", "#e8e8f0", "#202060", "#804020"};
    static const char* kBack[] = {"#2a8ad0", "#d05a8a", "#3aa060", "#8a50c0",
                                  "#d08a2a", "#2aa8a8", "#c04040", "#5060d0"};
    // Numbers repeat after eight: 1 and 9 both give index 0. Adding 8 first keeps the index valid
    // for 0, which gives 7, and down to -7; a lower n would index before the tables.
    const int i = (n - 1 + 8) % 8;
    // The three pixels left around the circle hold the outer half of the ring, at most 2.5 for the
    // VIP width of 5.
    const double cx = w / 2.0, cy = h / 2.0, r = std::fmin(w, h) / 2.0 - 3;
    // Frame: gold ring for VIP, silver otherwise.
    ellipse(cr, cx, cy, r, r);
    radialGradient(cr, cx, cy - r * 0.3, r * 1.2, lighter(color(kBack[i]), 0.3),
                   darker(color(kBack[i]), 0.3));
    cairo_fill(cr);
    cairo_save(cr);
    // Cuts the shoulders and hair to the disc, since the shoulder ellipse reaches below it.
    ellipse(cr, cx, cy, r - 2, r - 2);
    cairo_clip(cr);
    // Shoulders, face, hair (short or long by number), eyes, smile.
    ellipse(cr, cx, cy + r * 0.95, r * 0.75, r * 0.45);
    // Three places further in the same table, so the clothes never match the background: avatar 1
    // has background 0 and clothes 3.
    setColor(cr, darker(color(kBack[(i + 3) % 8]), 0.1));
    cairo_fill(cr);
    Rgb skin = color(kSkins[i]);
    Rgb hair = color(kHair[i]);
    bool longHair = n % 2 == 0;
    if (longHair) {
        ellipse(cr, cx, cy + r * 0.05, r * 0.58, r * 0.62);
        setColor(cr, hair);
        cairo_fill(cr);
    }
    ellipse(cr, cx, cy + r * 0.02, r * 0.42, r * 0.48);
    setColor(cr, skin);
    cairo_fill_preserve(cr);
    setColor(cr, darker(skin, 0.4));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // Cairo's angles grow clockwise on screen because y points down, so this arc passes over the
    // top of the head, and closing it draws a straight fringe. The mouth below uses angles under
    // pi and therefore curves downwards as a smile.
    cairo_arc(cr, cx, cy - r * 0.12, r * 0.45, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    setColor(cr, hair);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * r * 0.16, cy + r * 0.02, r * 0.06, r * 0.08);
        setColor(cr, Rgb{0.1, 0.1, 0.15});
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.16, r * 0.16, kPi * 0.15, kPi * 0.85);
    setColor(cr, Rgb{0.6, 0.15, 0.15});
    cairo_set_line_width(cr, std::fmax(1.2, r * 0.05));
    cairo_stroke(cr);
    // The hat goes by n itself, not by the wrapped index, so 11 has the colours of 3 but no hat.
    if (n == 3 || n == 7) {  // a captain's hat
        cairo_new_path(cr);
        cairo_move_to(cr, cx - r * 0.5, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.5, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.35, cy - r * 0.62);
        cairo_line_to(cr, cx - r * 0.35, cy - r * 0.62);
        cairo_close_path(cr);
        setColor(cr, Rgb{0.95, 0.95, 0.98});
        cairo_fill(cr);
        ellipse(cr, cx, cy - r * 0.45, r * 0.08, r * 0.08);
        setColor(cr, color("gold"));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Drawn after the clip is lifted, because the outer half of the stroke lies outside it, and
    // last so that it covers the cut edges of the portrait.
    ellipse(cr, cx, cy, r, r);
    setColor(cr, vip ? color("gold") : color("silver"));
    cairo_set_line_width(cr, vip ? 5 : 3.5);
    cairo_stroke(cr);
    if (vip) {
        // A little crown on top of the ring.
        cairo_new_path(cr);
        double s = r * 0.45, top = cy - r - 1;
        cairo_move_to(cr, cx - s, top + s * 0.45);
        cairo_line_to(cr, cx - s, top - s * 0.2);
        cairo_line_to(cr, cx - s * 0.5, top + s * 0.15);
        cairo_line_to(cr, cx, top - s * 0.45);
        cairo_line_to(cr, cx + s * 0.5, top + s * 0.15);
        cairo_line_to(cr, cx + s, top - s * 0.2);
        cairo_line_to(cr, cx + s, top + s * 0.45);
        cairo_close_path(cr);
        setColor(cr, color("gold"));
        cairo_fill_preserve(cr);
        setColor(cr, Rgb{0.5, 0.3, 0});
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    return pic;
}

Picture drawVipBadge(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 80, 48, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    const int level = e.intParam("level", 1);
    static const char* kColors[] = {"#3a8ad8", "#3ab060", "#d0a020",
                                    "#e06a20", "#d03050", "#9a40d0"};
    // Six colours in turn, so level 7 looks like level 1 while the label still shows 7. Adding 6
    // keeps the index valid down to level -5.
    Rgb c = color(kColors[(level - 1 + 6) % 6]);
    // A shield with a crown and the level.
    cairo_new_path(cr);
    cairo_move_to(cr, 3, 4);
    cairo_line_to(cr, w - 3, 4);
    cairo_line_to(cr, w - 3, h * 0.55);
    // Two mirrored curves meet at the bottom centre and form the shield's point. The label sits
    // above the middle, where the sides are still straight and the width is full.
    cairo_curve_to(cr, w - 3, h * 0.8, w * 0.7, h - 3, w / 2.0, h - 2);
    cairo_curve_to(cr, w * 0.3, h - 3, 3, h * 0.8, 3, h * 0.55);
    cairo_close_path(cr);
    verticalGradient(cr, 0, h, lighter(c, 0.35), darker(c, 0.25));
    cairo_fill_preserve(cr);
    setColor(cr, color("gold"));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawText(cr, "VIP" + std::to_string(level), w / 2.0, h * 0.45, h * 0.42, w - 10, Rgb{1, 1, 1},
             darker(c, 0.6), 1.8);
    return pic;
}

// ---- bars, frames, glows ----

Picture drawBar(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 300, 24, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "#30d060"));
    // One kind gives both halves of a progress bar: the dark, gold-edged track, which ignores the
    // colour parameter, and the coloured fill with a light strip. Both use the same outer shape,
    // so at equal sizes they line up when laid over each other.
    bool track = e.has("track");
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2.0);
    if (track) {
        setColor(cr, Rgb{0.04, 0.08, 0.2}, 0.85);
        cairo_fill_preserve(cr);
        setColor(cr, color("gold"));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    } else {
        verticalGradient(cr, 0, h, lighter(c, 0.45), darker(c, 0.2));
        cairo_fill_preserve(cr);
        setColor(cr, darker(c, 0.5));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        roundedRect(cr, 4, 3, w - 8, h * 0.3, h * 0.15);
        setColor(cr, Rgb{1, 1, 1}, 0.4);
        cairo_fill(cr);
    }
    return pic;
}

// Frames stretched by nine-slice sprites: a coloured border with glowing edges and an empty
// middle, so the screen stays visible through it.
Picture drawFrame9(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 160, 160, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "red"));
    double border = e.realParam("border", std::fmin(w, h) * 0.3);
    // Twelve nested outlines fade from alpha 0.55 at the edge to about 0.09 inside. At 160x160 the
    // border is 48, the steps are 3.6 and the strokes 5.76 wide, so they overlap into a smooth
    // glow. The last one ends about 42.5 from the side, short of the border width, which leaves
    // the middle empty.
    for (int i = 0; i < 12; ++i) {
        double t = i / 12.0;
        roundedRect(cr, border * t * 0.9, border * t * 0.9, w - 2 * border * t * 0.9,
                    h - 2 * border * t * 0.9, border * 0.6);
        setColor(cr, lighter(c, 0.2 * t), 0.5 * (1 - t) + 0.05);
        cairo_set_line_width(cr, border * 0.12);
        cairo_stroke(cr);
    }
    roundedRect(cr, 2, 2, w - 4, h - 4, border * 0.6);
    setColor(cr, lighter(c, 0.4));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (e.has("fill")) {
        // Starts half a border in, so it covers the inner half of the glow and joins it without a
        // transparent gap.
        roundedRect(cr, border * 0.5, border * 0.5, w - border, h - border, border * 0.4);
        setColor(cr, color(e.param("fill")), e.realParam("alpha", 0.8));
        cairo_fill(cr);
    }
    return pic;
}

Picture drawGlow(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 200, 200, w, h);
    Picture pic(w, h);
    cairo_t* cr = pic.cr();
    Rgb c = color(e.param("color", "#fff0a0"));
    const std::string kind = e.param("kind", "soft");
    const double cx = w / 2.0, cy = h / 2.0, r = std::fmin(w, h) / 2.0;
    if (kind == "rays") {
        int rays = e.intParam("rays", 16);
        // turn=i of turns=n rotates the rays through one ray pitch over n frames.
        double turn = e.intParam("turn", 0) * 2 * kPi / rays / std::max(1, e.intParam("turns", 1));
        // All wedges are gathered in one path and filled once, so they share a single gradient.
        // Each covers 0.6 of half a pitch, which is 6.75 degrees for 16 rays, and leaves wider
        // gaps between.
        for (int i = 0; i < rays; ++i) {
            double a0 = turn + i * 2 * kPi / rays, a1 = a0 + kPi / rays * 0.6;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r, a0, a1);
            cairo_close_path(cr);
        }
        radialGradient(cr, cx, cy, r, c, c, 0.8, 0.0);
        cairo_fill(cr);
    } else if (kind == "ring") {
        // Three rings at 0.92, 0.80 and 0.68 of the radius, with alpha falling from 0.7 to 0.5 and
        // 0.3 inwards.
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, cx, cy, r * (0.92 - i * 0.12), r * (0.92 - i * 0.12));
            setColor(cr, c, 0.7 - i * 0.2);
            cairo_set_line_width(cr, r * 0.06);
            cairo_stroke(cr);
        }
        // The halo inside the rings ends at the circle: painted over the whole picture, the
        // gradient's last stop would fill the corners and show a square around the ring.
        ellipse(cr, cx, cy, r, r);
        radialGradient(cr, cx, cy, r, c, c, 0.0, 0.35);
        cairo_fill(cr);
    } else if (kind == "stars") {
        Random rnd = Random::fromName(e.name);
        for (int i = 0; i < 5; ++i) {
            // Five stars spread evenly from 15% to 85% of the width. Odd ones are raised and even
            // ones lowered, and the middle one is larger; the small random tilt depends on the
            // entry's name.
            double x = w * (0.15 + i * 0.175), y = cy + (i % 2 ? -1 : 1) * h * 0.12;
            double s = (i == 2 ? 0.45 : 0.32) * h;
            star(cr, x, y, 5, s, s * 0.45, rnd.range(-0.2, 0.2));
            setColor(cr, color("gold"));
            cairo_fill_preserve(cr);
            setColor(cr, Rgb{0.5, 0.25, 0});
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
    } else if (kind == "spark") {
        star(cr, cx, cy, 4, r, r * 0.18, 0);
        radialGradient(cr, cx, cy, r, Rgb{1, 1, 1}, c, 1.0, 0.0);
        cairo_fill(cr);
        // A second, smaller glow over the thin four-pointed star gives it a bright core.
        ellipse(cr, cx, cy, r * 0.3, r * 0.3);
        radialGradient(cr, cx, cy, r * 0.3, Rgb{1, 1, 1}, c, 1.0, 0.0);
        cairo_fill(cr);
    } else if (kind == "cone") {
        // A light beam that is 16% of the width at the top and the full width at the bottom, where
        // it has faded to nothing.
        cairo_move_to(cr, cx - w * 0.08, 0);
        cairo_line_to(cr, cx + w * 0.08, 0);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        verticalGradient(cr, 0, h, c, c, 0.55);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.6);
        cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0.0);
        cairo_set_source(cr, g);
        cairo_pattern_destroy(g);
        cairo_fill(cr);
    } else {
        // Takes "soft" and also any unknown kind, so a misspelt one still gives a picture.
        ellipse(cr, cx, cy, w / 2.0, h / 2.0);
        radialGradient(cr, cx, cy, r, c, c, e.realParam("alpha", 0.9), 0.0);
        cairo_fill(cr);
    }
    return pic;
}

Picture drawEmpty(const ManifestEntry& e) {
    int w, h;
    entrySize(e, 16, 16, w, h);
    Picture pic(w, h);
    // Nearly invisible, but not nothing: some loaders treat a fully empty texture as an error.
    cairo_rectangle(pic.cr(), 0, 0, w, h);
    // One step of an 8-bit alpha channel, the least that is still stored as non-zero.
    setColor(pic.cr(), Rgb{1, 1, 1}, 1.0 / 255);
    cairo_fill(pic.cr());
    return pic;
}

// These objects tie the manifest's kind names to the drawers as they are constructed, during
// static initialisation, so nothing in this code calls the drawers directly. A new drawer needs
// its own line here. If this code goes into a static library, a linker may drop it when nothing
// else refers to it, and these kinds would then be missing.
const DrawerRegistration kPanel("panel", drawPanel);
const DrawerRegistration kPlate("plate", drawPlate);
const DrawerRegistration kButton("button", drawButton);
const DrawerRegistration kRibbon("ribbon", drawRibbon);
const DrawerRegistration kWord("word", drawWord);
const DrawerRegistration kText("text", drawTextBlock);
const DrawerRegistration kIcon("icon", drawIconPicture);
const DrawerRegistration kAvatar("avatar", drawAvatar);
const DrawerRegistration kVipBadge("vipbadge", drawVipBadge);
const DrawerRegistration kBar("bar", drawBar);
const DrawerRegistration kFrame9("frame9", drawFrame9);
const DrawerRegistration kGlow("glow", drawGlow);
const DrawerRegistration kEmpty("empty", drawEmpty);

}  // namespace

}  // namespace assetgen
