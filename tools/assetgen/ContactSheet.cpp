/*
 * Draws one picture for each chosen manifest entry, sorts them into titled sections and pastes
 * them onto a single PNG. It works in two stages, because the sheet's height is known only once
 * the pictures exist: first draw and place the cells, then create the sheet and paint them at the
 * stored positions. A picture that cannot be drawn ends the run with error set and no file
 * written.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <set>
#include <vector>

#include "Drawers.h"
#include "Paint.h"

namespace assetgen {

using content::AssetType;
using content::ManifestEntry;

namespace {

struct Group {
    const char* title;
    std::set<std::string> drawers;
};

// Only the first frame of an animation stands for it.
bool firstFrame(const ManifestEntry& e) {
    // Fish frames count from 0 but boss frames from 1, so the frame that stands for the animation
    // differs.
    if (e.drawer == "fish") return e.intParam("frame", 0) == (e.has("boss") ? 1 : 0);
    if (e.has("frame")) return e.intParam("frame", 1) <= 1;
    return true;
}

}  // namespace

bool writeContactSheet(const content::Manifest& manifest, const std::string& path,
                       std::string& error) {
    const std::vector<Group> groups = {
        {"FISH", {"fish"}},
        {"SPECIALS", {"disc", "doublefish"}},
        {"CANNONS", {"cannon", "platform", "bullet", "net", "laser", "muzzle"}},
        {"UI KIT",
         {"button", "panel", "ribbon", "icon", "avatar", "vipbadge", "card", "word", "coin",
          "digits", "bar", "plate"}},
    };
    const int sheetWidth = 2400, margin = 16, labelHeight = 14;
    struct Cell {
        Picture picture;
        std::string label;
        int x = 0, y = 0;
    };
    std::vector<std::vector<Cell>> sections(groups.size());
    std::set<std::string> seen;
    for (const ManifestEntry& e : manifest.entries()) {
        if (e.type != AssetType::File && e.type != AssetType::Frame && e.type != AssetType::Font)
            continue;
        if (!firstFrame(e)) continue;
        // One picture per name: the trio of each room sheet shares names, keep them all.
        std::string key = e.name + "|" + e.holder;
        // The first entry with a given name and holder wins; later ones are skipped before
        // anything is drawn.
        if (!seen.insert(key).second) continue;
        for (size_t g = 0; g < groups.size(); ++g) {
            // A drawer listed in no group leaves the entry off the sheet without an error.
            if (!groups[g].drawers.count(e.drawer)) continue;
            Picture p = drawEntry(e, &error);
            if (!p.valid()) return false;
            std::string label = e.name;
            if (e.drawer == "fish" && e.has("theme")) label += " t" + e.param("theme");
            sections[g].push_back({std::move(p), label});
        }
    }
    // Lay out each section in shelves.
    int y = margin;
    std::vector<int> titles;
    for (auto& cells : sections) {
        titles.push_back(y);
        y += 30;
        int x = margin, shelf = 0;
        for (Cell& c : cells) {
            // Capped at 2400 - 32 = 2368, so an oversized picture still counts as fitting a fresh
            // shelf: 16 + 2368 = 2384 is not past the limit.
            int w = std::min(c.picture.width(), sheetWidth - 2 * margin);
            if (x + w > sheetWidth - margin) {
                x = margin;
                y += shelf + labelHeight + margin;
                shelf = 0;
            }
            c.x = x;
            c.y = y;
            // Narrow pictures still take 60 pixels so that their labels have room: one 40 wide
            // moves x by 76.
            x += std::max(w, 60) + margin;
            shelf = std::max(shelf, c.picture.height());
        }
        // The last shelf is closed here, since the loop adds a shelf's height only when it wraps.
        y += shelf + labelHeight + 2 * margin;
    }
    Picture sheet(sheetWidth, y);
    if (!sheet.valid()) {
        error = "contact sheet too large";
        return false;
    }
    cairo_t* cr = sheet.cr();
    // A reef-blue backdrop so that light and dark art both read.
    verticalGradient(cr, 0, y, color("#2aa7b8"), color("#15667a"));
    cairo_paint(cr);
    for (size_t g = 0; g < sections.size(); ++g) {
        drawText(cr, groups[g].title, 120, titles[g] + 14, 22, 0, color("gold"), color("navy"), 2);
        for (Cell& c : sections[g]) {
            sheet.paste(c.picture, c.x, c.y);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
            cairo_set_font_size(cr, 9);
            setColor(cr, Rgb{1, 1, 1});
            cairo_move_to(cr, c.x, c.y + c.picture.height() + 10);
            cairo_show_text(cr, c.label.c_str());
        }
    }
    if (!sheet.writePng(path)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace assetgen
