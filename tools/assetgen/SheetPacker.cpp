/*
 * Lays frames out in rows and turns the result into a texture and its description. packFrames must
 * succeed first: it fills the PackedSheet that composeTexture and sheetPlist both read, so pixels
 * and rectangles agree. The sheet borrows the pictures by pointer, so these must be non-null and
 * outlive all three calls. On failure the caller's sheet is left untouched.
 */
#include "SheetPacker.h"

#include <algorithm>
#include <cmath>

#include "tide/resources/Plist.h"

namespace assetgen {

namespace {

constexpr int kGap = 2;  // transparent pixels between frames so filtering never bleeds
constexpr int kMaxSide = 4096;

// Fills rows left to right, each as tall as its tallest frame. At width 256, frames of 100x50,
// 100x40 and 100x30 land at (2,2), (104,2) and (2,54), and usedHeight is 86. A false return may
// leave some positions written; the next attempt overwrites them all.
bool shelfPack(std::vector<PackedFrame>& frames, int width, int& usedHeight) {
    int x = kGap, y = kGap, shelf = 0;
    for (PackedFrame& f : frames) {
        int w = f.picture->width(), h = f.picture->height();
        if (w + 2 * kGap > width) return false;
        if (x + w + kGap > width) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += w + kGap;
        shelf = std::max(shelf, h);
    }
    usedHeight = y + shelf + kGap;
    return usedHeight <= kMaxSide;
}

}  // namespace

bool packFrames(std::vector<PackedFrame> frames, PackedSheet& sheet) {
    // Tallest first, then widest, then by name, so the layout depends on the frames alone.
    std::sort(frames.begin(), frames.end(), [](const PackedFrame& a, const PackedFrame& b) {
        if (a.picture->height() != b.picture->height())
            return a.picture->height() > b.picture->height();
        if (a.picture->width() != b.picture->width())
            return a.picture->width() > b.picture->width();
        return a.name < b.name;
    });
    // The area with gaps gives a lower bound for the width, which saves hopeless attempts. The
    // three frames above need 12852, and 128 is the first width that also holds the widest frame.
    double area = 0;
    int widest = 0;
    for (const PackedFrame& f : frames) {
        area += double(f.picture->width() + kGap) * (f.picture->height() + kGap);
        widest = std::max(widest, f.picture->width() + 2 * kGap);
    }
    // The narrowest power-of-two width whose shelves stay within twice that height: textures
    // stay near square and at most 4096 on a side.
    int width = 64;
    while (width < widest || double(width) * width * 2 < area) width *= 2;
    for (; width <= kMaxSide; width *= 2) {
        int used = 0;
        if (shelfPack(frames, width, used) && (used <= 2 * width || width == kMaxSide)) {
            sheet.width = width;
            sheet.height = std::max(used, 1);
            // Packing needed height order; the sheet promises name order.
            std::sort(frames.begin(), frames.end(),
                      [](const PackedFrame& a, const PackedFrame& b) { return a.name < b.name; });
            sheet.frames = std::move(frames);
            return true;
        }
    }
    return false;
}

Picture composeTexture(const PackedSheet& sheet) {
    Picture texture(sheet.width, sheet.height);
    for (const PackedFrame& f : sheet.frames) texture.paste(*f.picture, f.x, f.y);
    return texture;
}

std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFileName) {
    using tide::Value;
    tide::ValueMap frames;
    for (const PackedFrame& f : sheet.frames) {
        const float w = float(f.picture->width()), h = float(f.picture->height());
        tide::ValueMap frame;
        frame["frame"] = Value(tide::rectToString(tide::Rect(float(f.x), float(f.y), w, h)));
        frame["rotated"] = Value(false);
        // Untrimmed frames have no offset, and their source size equals the packed size.
        frame["offset"] = Value(tide::pointToString(tide::Vec2()));
        frame["sourceSize"] = Value(tide::sizeToString(tide::Size(w, h)));
        frames[f.name] = Value(std::move(frame));
    }
    tide::ValueMap metadata;
    metadata["format"] = Value(1);
    metadata["textureFileName"] = Value(textureFileName);
    metadata["size"] =
        Value(tide::sizeToString(tide::Size(float(sheet.width), float(sheet.height))));
    tide::ValueMap root;
    root["frames"] = Value(std::move(frames));
    root["metadata"] = Value(std::move(metadata));
    return tide::writePlistToString(Value(std::move(root)));
}

}  // namespace assetgen
