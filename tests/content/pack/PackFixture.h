#pragma once

// The generated asset pack (build/assets) read through tide, as the game reads it, against the
// manifest in the source tree.

#include <gtest/gtest.h>

#include <string>

#include "content/SourceManifest.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/MissingAssets.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/resources/Texture2D.h"
#include "tide/resources/TextureCache.h"

namespace packtest {

inline const std::string kAssetsDir = DEEPSHOT_ASSETS_DIR;
using contenttest::manifest;

// The box of pixels with some opacity inside a rectangle of a texture (pixels, y down).
struct Coverage {
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
    long opaque = 0;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

inline Coverage coverage(const tide::Texture2D* texture, int x0, int y0, int w, int h) {
    Coverage c;
    c.minX = x0 + w;
    c.minY = y0 + h;
    c.maxX = x0 - 1;
    c.maxY = y0 - 1;
    const uint8_t* pixels = texture->getPixels();
    const int stride = texture->getPixelsWide() * 4;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            if (pixels[y * stride + x * 4 + 3] <= 24) continue;
            ++c.opaque;
            c.minX = std::min(c.minX, x);
            c.maxX = std::max(c.maxX, x);
            c.minY = std::min(c.minY, y);
            c.maxY = std::max(c.maxY, y);
        }
    }
    return c;
}

class PackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(manifest().errors().empty()) << manifest().errors().front();
        tide::FileUtils::getInstance()->setSearchPaths({kAssetsDir});
        tide::MissingAssets::clear();
    }
    void TearDown() override {
        tide::SpriteFrameCache::getInstance()->removeSpriteFrames();
        tide::TextureCache::getInstance()->removeAllTextures();
        tide::MissingAssets::clear();
    }
};

}  // namespace packtest
