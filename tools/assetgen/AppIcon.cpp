// The program's icon for desktop menus and its window: a reef-blue tile with a fish of the
// roster swimming across it, drawn at every size the icon themes ask for, and once more as SVG
// (the tile in vectors, the fish as a picture drawn for the largest size).

#include <cairo-svg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Drawers.h"
#include "FishStyles.h"
#include "Paint.h"
#include "common/GeneratorRegistry.h"

namespace assetgen {

namespace {

constexpr int kFishOfTheIcon = 0;
constexpr int kLargestSize = 512;

// The rounded tile of side s: the water's gradient, light falling through it, a row of
// bubbles and a pale rim.
void drawTile(cairo_t* cr, double s) {
    const auto outline = [&] { roundedRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2); };
    cairo_save(cr);
    outline();
    cairo_clip(cr);
    verticalGradient(cr, 0, s, color("#2fc4e8"), color("#0a3a78"));
    cairo_paint(cr);
    radialGradient(cr, s * 0.3, s * 0.2, s * 0.6, color("#b8f4ff"), color("#2fc4e8"), 0.35, 0.0);
    cairo_paint(cr);
    setColor(cr, color("#e8fcff"), 0.7);
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, s * (0.18 + 0.15 * i), s * (0.82 - 0.05 * (i % 2)), s * 0.025, s * 0.025);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    outline();
    cairo_set_line_width(cr, std::max(1.0, s * 0.03));
    setColor(cr, color("#e8fcff"), 0.9);
    cairo_stroke(cr);
}

// The fish drawn so that its longer side is `side` pixels.
Picture fishOfSide(double side) {
    const content::FishRow* row = content::findFish(kFishOfTheIcon);
    if (!row) return Picture();
    const FishStyle& style = styleFor(row->species);
    const Picture natural = drawFishPicture(*row, style, 0, row->swimFrames, 1.0);
    if (!natural.valid()) return Picture();
    const double scale = side / std::max(natural.width(), natural.height());
    return drawFishPicture(*row, style, 0, row->swimFrames, scale);
}

// The fish across the tile's centre, turned a little as if rising.
void drawFish(cairo_t* cr, double s, const Picture& fish) {
    if (!fish.valid()) return;
    const double scale = s * 0.78 / std::max(fish.width(), fish.height());
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, fish.surface(), -fish.width() / 2.0, -fish.height() / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// appicon size=N
Picture drawAppIcon(const content::ManifestEntry& e) {
    const int size = e.intParam("size", 128);
    if (size <= 0) return Picture();
    Picture icon(size, size);
    drawTile(icon.cr(), size);
    drawFish(icon.cr(), size, fishOfSide(size * 0.78));
    return icon;
}

const DrawerRegistration kAppIcon("appicon", drawAppIcon);

// icons/deepshot.svg, for the icon theme's scalable folder.
bool writeScalableIcon(const content::GeneratorContext& ctx) {
    const std::string path = ctx.outDir + "icons/deepshot.svg";
    if (!makeParentDirs(path)) return false;
    cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), kLargestSize, kLargestSize);
    cairo_svg_surface_restrict_to_version(svg, CAIRO_SVG_VERSION_1_1);
    cairo_t* cr = cairo_create(svg);
    drawTile(cr, kLargestSize);
    drawFish(cr, kLargestSize, fishOfSide(kLargestSize * 0.78));
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    const bool ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(svg);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

const content::GeneratorRegistration kScalableIcon("scalable-icon", writeScalableIcon);

}  // namespace

}  // namespace assetgen
