#pragma once

// Small vector symbols used by icons and buttons: coin, diamond, chest, lock, arrows, skills...

#include <cairo.h>

#include <string>

#include "Paint.h"

namespace assetgen {

// Draws `symbol` centred on (cx, cy) within a square of side `size`; unknown symbols are drawn
// as their own text (a letter or a short word).
void drawIcon(cairo_t* cr, const std::string& symbol, double cx, double cy, double size, Rgb c);

}  // namespace assetgen
