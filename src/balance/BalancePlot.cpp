// The lab's picture, drawn with cairo: the return by kind for every period (and the match
// table) with 95 % intervals, and the return by room.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "balance/BalanceReport.h"

namespace {

// Pixels. The charts take their width from kWidth, but their tops and heights are fixed: the lower
// one ends at 620 + 270 = 890 with its room names below, so a smaller kHeight would cut it off.
constexpr int kWidth = 1400;
constexpr int kHeight = 960;

struct Rgb {
    double r, g, b;
};

// A chart's rectangle in pixels with its value range; high must be above low, because y divides by
// their difference.
struct Frame {
    double left, top, width, height;
    double low, high;  // the value range, as fractions (1.0 = 100 %)
    // Turns a value into a pixel row, counted downwards. With top 80, height 430 and the range 0
    // to 1.4, the value 1.0 lands at about 202.9. Values outside the range stick to the edge, so
    // 2.0 is drawn at 80.
    double y(double value) const {
        const double v = std::clamp(value, low, high);
        return top + height * (1 - (v - low) / (high - low));
    }
};

// y is the baseline of the text, and x its start or, when centred, its middle.
void label(cairo_t* cr, double x, double y, const std::string& s, double size, bool centred = false,
           bool bold = false) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    // The bearing is the gap between the start point and the first ink. For width 40, bearing 2
    // and x 100 the text starts at 78, so its ink runs from 80 to 120.
    cairo_move_to(cr, centred ? x - e.width / 2 - e.x_bearing : x, y);
    cairo_show_text(cr, s.c_str());
}

void colour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Axes, grid every 20 %, and the 100 % line.
void axes(cairo_t* cr, const Frame& f, const std::string& title) {
    cairo_set_line_width(cr, 1);
    // Counts in whole percents so that the steps gather no rounding error; a range of 0 to 1.4
    // gives eight lines, 0 to 140.
    for (int p = static_cast<int>(f.low * 100); p <= static_cast<int>(f.high * 100); p += 20) {
        const double y = f.y(p / 100.0);
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, f.left, y);
        cairo_line_to(cr, f.left + f.width, y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        label(cr, f.left - 48, y + 4, std::to_string(p) + " %", 12);
    }
    cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
    cairo_set_line_width(cr, 1.5);
    const double dash[] = {8, 5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, f.left, f.y(1.0));
    cairo_line_to(cr, f.left + f.width, f.y(1.0));
    cairo_stroke(cr);
    // The dash pattern stays in the context, so without this reset the frame and every later line
    // would be dashed as well.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, f.left, f.top, f.width, f.height);
    cairo_stroke(cr);
    label(cr, f.left, f.top - 10, title, 15, false, true);
}

// A simulated value with its interval and the exact value (unless NaN: none) as a black tick
// beside it.
void estimate(cairo_t* cr, const Frame& f, double x, double exact, double simulated,
              double halfWidth, bool hasSimulated, const Rgb& c) {
    // Drawn first, so that the interval and the dot lie over the tick where they meet.
    if (!std::isnan(exact)) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x - 5, f.y(exact));
        cairo_line_to(cr, x + 5, f.y(exact));
        cairo_stroke(cr);
    }
    if (!hasSimulated) return;
    colour(cr, c);
    cairo_set_line_width(cr, 1.5);
    // Both ends go through the clamping in y, so an interval that leaves the value range stops at
    // the chart's edge.
    cairo_move_to(cr, x, f.y(simulated - halfWidth));
    cairo_line_to(cr, x, f.y(simulated + halfWidth));
    cairo_stroke(cr);
    for (double end : {simulated - halfWidth, simulated + halfWidth}) {
        cairo_move_to(cr, x - 3, f.y(end));
        cairo_line_to(cr, x + 3, f.y(end));
        cairo_stroke(cr);
    }
    cairo_arc(cr, x, f.y(simulated), 2.8, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Writes the picture and lets go of everything drawing it held.
bool finish(cairo_t* cr, cairo_surface_t* surface, const std::string& path, std::string* error) {
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    // The font caches the labels filled are not needed again; leak checkers see them go.
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) *error = cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace

bool BalanceReport::plot(const std::string& path, std::string* error) const {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    label(cr, kWidth / 2.0, 30, "Deepshot: return to player (coins won per coin spent)", 20, true,
          true);

    // Return by kind: the plain tables, one colour per period and one for the match table.
    const std::vector<std::pair<std::string, int>> series = {
        {"single", 1}, {"single", 2}, {"single", 3}, {"match", 1}};
    const Rgb colours[] = {
        {0.10, 0.45, 0.85}, {0.15, 0.65, 0.25}, {0.90, 0.55, 0.05}, {0.55, 0.25, 0.70}};
    const Frame byKind{90, 80, kWidth - 130.0, 430, 0, 1.4};
    axes(cr, byKind,
         "Per hit, by fish kind: dots with 95 % intervals simulated, black ticks exact; dashed: "
         "100 %");
    const std::vector<HitLab::KindOfIndex>& kinds = HitLab::kinds();
    const double slot = byKind.width / static_cast<double>(kinds.size());
    for (size_t k = 0; k < kinds.size(); ++k) {
        const double centre = byKind.left + slot * (static_cast<double>(k) + 0.5);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        label(cr, centre, byKind.top + byKind.height + 16, kinds[k].label, 10, true);
        for (size_t s = 0; s < series.size(); ++s) {
            for (const HitLab::Row& r : hits) {
                if (r.kind.kind != kinds[k].kind || r.condition.rule != "plain" ||
                    r.condition.mode != series[s].first ||
                    (r.condition.mode == "single" && r.condition.period != series[s].second))
                    continue;
                const double x = centre + (static_cast<double>(s) - 1.5) * slot * 0.2;
                estimate(cr, byKind, x, r.expected, r.simulated.mean, r.simulated.halfWidth,
                         r.simulated.draws > 0, colours[s]);
                // A caught disc pays its live group: the whole group as a ring, with the range
                // down to the disc alone.
                const int members = HitLab::discMembers(r.kind.kind);
                if (members > 1) {
                    colour(cr, colours[s]);
                    cairo_set_line_width(cr, 1);
                    const double dash[] = {2, 2};
                    cairo_set_dash(cr, dash, 2, 0);
                    cairo_move_to(cr, x, byKind.y(r.expected));
                    cairo_line_to(cr, x, byKind.y(r.expected * members));
                    cairo_stroke(cr);
                    cairo_set_dash(cr, nullptr, 0, 0);
                    cairo_arc(cr, x, byKind.y(r.expected * members), 3.5, 0, 2 * M_PI);
                    cairo_stroke(cr);
                }
            }
        }
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    label(cr, byKind.left + byKind.width / 2, byKind.top + byKind.height + 34,
          "fish kind (30, 31 double fish; 32/38 .. 36/42 formation discs: the disc alone, the ring "
          "its whole group's chain)",
          12, true);
    const char* names[] = {"period 1", "period 2", "period 3", "match and duel"};
    for (int s = 0; s < 4; ++s) {
        colour(cr, colours[s]);
        const double x = byKind.left + 20 + s * 150.0;
        cairo_arc(cr, x, byKind.top + 20, 4, 0, 2 * M_PI);
        cairo_fill(cr);
        label(cr, x + 10, byKind.top + 25, names[s], 13);
    }

    // Return by room: in play (bars with intervals) beside the per-hit figure of the room's
    // period mix or mode; a match's or duel's all-in return as an orange dot.
    const Frame byRoom{90, 620, kWidth - 130.0, 270, 0, 1.4};
    axes(cr, byRoom,
         "By room: bars per shot in play (95 %), ticks per hit on ordinary fish; orange: all in "
         "(stakes, prizes)");
    std::vector<PlayLab::Room> shown = rooms;
    for (const PlayLab::RoomReturn& r : play) {
        if (std::find(shown.begin(), shown.end(), r.room) == shown.end()) shown.push_back(r.room);
    }
    std::sort(shown.begin(), shown.end(), [](const PlayLab::Room& a, const PlayLab::Room& b) {
        return a.mode != b.mode ? a.mode < b.mode : a.number < b.number;
    });
    const double roomSlot = shown.empty() ? 0 : byRoom.width / static_cast<double>(shown.size());
    const double fontSize = shown.size() > 14 ? 9 : 12;
    for (size_t i = 0; i < shown.size(); ++i) {
        const PlayLab::Room& room = shown[i];
        const double centre = byRoom.left + roomSlot * (static_cast<double>(i) + 0.5);
        const double barWidth = std::min(60.0, roomSlot * 0.5);
        const double exact = roomHitReturn(room);
        bool played = false;
        for (const PlayLab::RoomReturn& r : play) {
            if (!(r.room == room)) continue;
            played = true;
            cairo_set_source_rgb(cr, 0.55, 0.75, 0.95);
            cairo_rectangle(cr, centre - barWidth / 2, byRoom.y(r.value), barWidth,
                            byRoom.y(0) - byRoom.y(r.value));
            cairo_fill(cr);
            estimate(cr, byRoom, centre, exact, r.value, r.halfWidth, true, {0.05, 0.25, 0.55});
            char amount[64];
            std::snprintf(amount, sizeof(amount), "%.1f +- %.1f", r.value * 100, r.halfWidth * 100);
            cairo_set_source_rgb(cr, 0.05, 0.25, 0.55);
            label(cr, centre, byRoom.y(r.value / 2), amount, fontSize, true);
            if (room.mode != 0) {
                const double x = centre + barWidth / 2 + 6;
                estimate(cr, byRoom, x, std::nan(""), r.allIn, r.allInHalfWidth, true,
                         {0.9, 0.45, 0.05});
                std::snprintf(amount, sizeof(amount), "%.1f", r.allIn * 100);
                label(cr, x + 6, byRoom.y(r.allIn) + 4, amount, fontSize);
            }
        }
        if (!played) estimate(cr, byRoom, centre, exact, 0, 0, false, {0, 0, 0});
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        const std::string name =
            room.mode == 0 ? "room " + std::to_string(room.number) : PlayLab::roomName(room);
        label(cr, centre, byRoom.top + byRoom.height + 18, name, fontSize, true);
    }

    return finish(cr, surface, path, error);
}

bool BalanceReport::plotSessions(const std::string& path, std::string* error) const {
    std::vector<const PlayLab::RoomReturn*> shown;
    double longest = 0;
    for (const PlayLab::RoomReturn& r : play) {
        if (r.bySessionLength.empty()) continue;
        shown.push_back(&r);
        for (const PlayLab::RoomReturn::Point& p : r.bySessionLength)
            longest = std::max(longest, p.at);
    }
    // One small panel a room, five a row.
    constexpr int kColumns = 5;
    constexpr double kPanelWidth = 220, kPanelHeight = 150, kGap = 52;
    const int rows = std::max(1, static_cast<int>((shown.size() + kColumns - 1) / kColumns));
    const int height = static_cast<int>(80 + rows * (kPanelHeight + kGap) + 30);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    label(cr, kWidth / 2.0, 30,
          "Return against session length: a session cut short after each batch, with its 95 % "
          "interval; dashed: 100 %",
          17, true, true);
    if (shown.empty()) {
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        label(cr, kWidth / 2.0, 100, "no play measured (--play-hours 0)", 16, true);
        return finish(cr, surface, path, error);
    }
    // A tick every step of 1, 2 or 5 times a power of ten, five ticks at most.
    double step = std::pow(10.0, std::floor(std::log10(longest / 5)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (longest / (step * factor) <= 5) {
            step *= factor;
            break;
        }
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const PlayLab::RoomReturn& r = *shown[i];
        const Frame f{60 + static_cast<double>(i % kColumns) * (kPanelWidth + kGap),
                      80 + static_cast<double>(i / kColumns) * (kPanelHeight + kGap),
                      kPanelWidth,
                      kPanelHeight,
                      0.6,
                      1.4};
        auto x = [&](double hours) { return f.left + f.width * hours / longest; };
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_set_line_width(cr, 1);
        for (double v : {0.8, 1.2}) {
            cairo_move_to(cr, f.left, f.y(v));
            cairo_line_to(cr, f.left + f.width, f.y(v));
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0.85, 0.1, 0.1);
        const double dash[] = {6, 4};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, f.left, f.y(1.0));
        cairo_line_to(cr, f.left + f.width, f.y(1.0));
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, f.left, f.top, f.width, f.height);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        for (double v : {0.6, 0.8, 1.0, 1.2, 1.4}) {
            char text[16];
            std::snprintf(text, sizeof text, "%.0f %%", v * 100);
            label(cr, f.left - 40, f.y(v) + 4, text, 10);
        }
        for (double h = 0; h <= longest + 1e-9; h += step) {
            char text[16];
            std::snprintf(text, sizeof text, "%g h", h);
            label(cr, x(h), f.top + f.height + 13, text, 10, true);
        }
        char title[80];
        const PlayLab::RoomReturn::Point& last = r.bySessionLength.back();
        std::snprintf(
            title, sizeof title, "%s: %.1f %% +- %.1f (%d sessions)",
            (r.room.mode == 0 ? "room " + std::to_string(r.room.number) : PlayLab::roomName(r.room))
                .c_str(),
            last.value * 100, last.halfWidth * 100, last.sessions);
        label(cr, f.left, f.top - 6, title, 11, false, true);
        const Rgb c = r.room.mode == 0   ? Rgb{0.10, 0.45, 0.85}
                      : r.room.mode == 1 ? Rgb{0.55, 0.25, 0.70}
                                         : Rgb{0.90, 0.45, 0.05};
        colour(cr, c);
        cairo_set_line_width(cr, 1.5);
        for (size_t k = 0; k < r.bySessionLength.size(); ++k) {
            const PlayLab::RoomReturn::Point& p = r.bySessionLength[k];
            if (k == 0) {
                cairo_move_to(cr, x(p.at), f.y(p.value));
            } else {
                cairo_line_to(cr, x(p.at), f.y(p.value));
            }
        }
        cairo_stroke(cr);
        for (const PlayLab::RoomReturn::Point& p : r.bySessionLength)
            estimate(cr, f, x(p.at), std::nan(""), p.value, p.halfWidth, true, c);
    }
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    label(cr, kWidth / 2.0, height - 12,
          "game hours played in the session; blue single rooms, purple matches, orange duels", 12,
          true);
    return finish(cr, surface, path, error);
}
