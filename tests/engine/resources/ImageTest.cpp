/*
 * Checks that raw RGBA pixels survive being saved as PNG and loaded again, and that broken input
 * is refused without leaving a size behind. One helper builds a pixel pattern whose rows and
 * columns differ. The other recomputes a chunk checksum, so a PNG header can be altered and still
 * look well formed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Image.h"

using deepshot::test::TempDataDir;
using namespace tide;

namespace {

// Column 0 has alpha 0 yet keeps colour, such as (0, 50, 1, 0) at x 0, y 1, so premultiplying
// anywhere on the way would lose data. Green changes from row to row, which exposes a vertical
// flip. At a size of 8 the products pass 255 and wrap: 7 * 40 = 280 is stored as 24.
std::vector<uint8_t> gradient(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 50);
            p[2] = static_cast<uint8_t>(x + y);
            p[3] = static_cast<uint8_t>(x == 0 ? 0 : 128 + y);  // transparent and half alpha
        }
    }
    return px;
}

// PNG chunk checksum, so that a forged header still passes libpng's CRC check.
uint32_t crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

}  // namespace

TEST(ImageTest, PngRoundTripKeepsStraightAlphaPixelsAndRowOrder) {
    TempDataDir tmp;
    AutoreleasePool pool;
    const int w = 5, h = 3;
    std::vector<uint8_t> px = gradient(w, h);
    Image* src = Image::create();
    ASSERT_TRUE(src->initWithRawData(px.data(), w, h));
    // A sheet's texture may carry any extension: the bytes decide the decoder.
    ASSERT_TRUE(src->saveToPNG(tmp.file("fish1.pvr.ccz")));

    Image* back = Image::create();
    ASSERT_TRUE(back->initWithImageFile(tmp.file("fish1.pvr.ccz")));
    EXPECT_EQ(back->getWidth(), w);
    EXPECT_EQ(back->getHeight(), h);
    EXPECT_EQ(back->pixels(), px);
}

TEST(ImageTest, RefusesTruncatedForeignAndMissingData) {
    TempDataDir tmp;
    AutoreleasePool pool;
    std::vector<uint8_t> px = gradient(8, 8);
    Image* src = Image::create();
    ASSERT_TRUE(src->initWithRawData(px.data(), 8, 8));
    std::vector<uint8_t> png = src->encodeToPNG();
    ASSERT_GT(png.size(), 8u);

    Image* img = Image::create();
    EXPECT_FALSE(img->initWithImageData(png.data(), png.size() / 2));
    EXPECT_FALSE(img->initWithImageData(png.data(), 8));  // the signature alone
    const std::string jpegish = "\xff\xd8\xff\xe0 not really";
    EXPECT_FALSE(
        img->initWithImageData(reinterpret_cast<const uint8_t*>(jpegish.data()), jpegish.size()));
    EXPECT_FALSE(img->initWithImageData(nullptr, 0));
    EXPECT_FALSE(img->initWithImageFile(tmp.file("missing.png")));
    EXPECT_EQ(img->getWidth(), 0);

    // A forged header announcing an enormous picture is refused before any allocation.
    std::vector<uint8_t> forged = png;
    forged[17] = 0x01;  // IHDR width 65544 (chunk type at 12, data at 16..28)
    // The CRC covers the 4 type bytes and the 13 data bytes, 12 to 28, but not the length before
    // them. It is stored high byte first at 29 to 32.
    uint32_t crc = crc32(&forged[12], 17);
    for (int i = 0; i < 4; ++i) forged[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    EXPECT_FALSE(img->initWithImageData(forged.data(), forged.size()));

    EXPECT_TRUE(Image::create()->encodeToPNG().empty());
    EXPECT_FALSE(Image::create()->saveToPNG(tmp.file("none.png")));
}
