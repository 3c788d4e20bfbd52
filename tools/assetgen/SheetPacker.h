#pragma once

// Packs frames into one texture with a shelf packer and writes the sheet plist
// (docs/formats.md). Frames are never rotated or trimmed.

#include <string>
#include <vector>

#include "Picture.h"

namespace assetgen {

struct PackedFrame {
    std::string name;
    const Picture* picture = nullptr;
    int x = 0, y = 0;  // top-left in the texture
};

struct PackedSheet {
    int width = 0, height = 0;
    std::vector<PackedFrame> frames;  // in name order
};

// Places the frames; false when they do not fit in 4096 x 4096.
bool packFrames(std::vector<PackedFrame> frames, PackedSheet& sheet);
Picture composeTexture(const PackedSheet& sheet);
// The plist text; textureFileName is relative to the plist's folder.
std::string sheetPlist(const PackedSheet& sheet, const std::string& textureFileName);

}  // namespace assetgen
