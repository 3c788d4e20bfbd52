// The program's icon for desktop menus: a reef-blue tile with a fish of the roster swimming
// across it, drawn at every size the icon themes ask for.

#include <algorithm>
#include <cmath>

#include "Drawers.h"
#include "Paint.h"

namespace assetgen {

namespace {

// appicon size=N fish=K
Picture drawAppIcon(const content::ManifestEntry& e) {
    const int size = e.intParam("size", 128);
    if (size <= 0) return Picture();
    Picture icon(size, size);
    cairo_t* cr = icon.cr();
    const double s = size;
    roundedRect(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    verticalGradient(cr, 0, s, color("#2fc4e8"), color("#0a3a78"));
    // Light through the water, then a ring of bubbles.
    radialGradient(cr, s * 0.3, s * 0.2, s * 0.6, color("#b8f4ff"), color("#2fc4e8"), 0.35);
    for (int i = 0; i < 5; ++i) {
        ellipse(cr, s * (0.18 + 0.15 * i), s * (0.82 - 0.05 * (i % 2)), s * 0.025, s * 0.025);
        setColor(cr, color("#e8fcff"), 0.7);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, std::max(1.0, s * 0.03));
    setColor(cr, color("#e8fcff"), 0.9);
    cairo_stroke(cr);

    content::ManifestEntry fishEntry;
    fishEntry.drawer = "fish";
    fishEntry.params["kind"] = e.param("fish", "0");
    fishEntry.params["frame"] = "0";
    Picture fish = drawEntry(fishEntry);
    if (fish.valid()) {
        const double scale = s * 0.78 / std::max(fish.width(), fish.height());
        cairo_save(cr);
        cairo_translate(cr, s / 2, s / 2);
        cairo_rotate(cr, -0.35);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, fish.surface(), -fish.width() / 2.0, -fish.height() / 2.0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return icon;
}

const DrawerRegistration kAppIcon("appicon", drawAppIcon);

}  // namespace

}  // namespace assetgen
