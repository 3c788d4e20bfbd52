#include "SheetPacker.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr int kGap = 2;  // transparent pixels between frames so filtering never bleeds
constexpr int kMaxSide = 4096;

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

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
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
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const PackedFrame& f : sheet.frames) {
        const int w = f.picture->width(), h = f.picture->height();
        out += "    <key>" + xmlEscape(f.name) + "</key>\n    <dict>\n";
        out += "      <key>frame</key><string>{{" + std::to_string(f.x) + "," +
               std::to_string(f.y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
               "}}</string>\n";
        out += "      <key>rotated</key><false/>\n";
        out += "      <key>offset</key><string>{0,0}</string>\n";
        out += "      <key>sourceSize</key><string>{" + std::to_string(w) + "," +
               std::to_string(h) + "}</string>\n    </dict>\n";
    }
    out += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    out += "    <key>format</key><integer>1</integer>\n";
    out += "    <key>textureFileName</key><string>" + xmlEscape(textureFileName) + "</string>\n";
    out += "    <key>size</key><string>{" + std::to_string(sheet.width) + "," +
           std::to_string(sheet.height) + "}</string>\n";
    out += "  </dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace assetgen
