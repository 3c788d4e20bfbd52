// The program's icon as the menus and the window show it: an opaque tile in the reef's colours
// at every size, transparent outside its rounded corners, and a scalable copy.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/ChildProcess.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/resources/Image.h"

namespace {

using Rgba = std::array<int, 4>;

Rgba pixelAt(tide::Image* image, int x, int y) {
    const uint8_t* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Each channel within `tolerance` of the expected one.
::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
    for (size_t i = 0; i < 4; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", "
                   << actual[3] << ") is not (" << expected[0] << ", " << expected[1] << ", "
                   << expected[2] << ", " << expected[3] << ")";
    }
    return ::testing::AssertionSuccess();
}

const std::string kIcons = std::string(DEEPSHOT_ASSETS_DIR) + "/icons/";

}  // namespace

TEST(AppIconTest, TheTileIsOpaqueInTheReefsColoursWithTheFishAcrossItsCentre) {
    tide::AutoreleasePool pool;
    tide::Image* icon = tide::Image::create();
    ASSERT_TRUE(icon->initWithImageFile(kIcons + "deepshot_256.png"));
    ASSERT_EQ(icon->getWidth(), 256);
    ASSERT_EQ(icon->getHeight(), 256);
    // Outside the rounded corner: nothing.
    EXPECT_EQ(pixelAt(icon, 4, 4)[3], 0);
    // The water near the top, under the light, and near the bottom, below the bubbles: the
    // gradient from #2fc4e8 to #0a3a78.
    EXPECT_TRUE(near(pixelAt(icon, 128, 24), {63, 193, 227, 255}));
    EXPECT_TRUE(near(pixelAt(icon, 128, 236), {13, 69, 129, 255}));
    // The centre: the fish, opaque, its orange far from the pale tile it once was.
    const Rgba centre = pixelAt(icon, 128, 128);
    EXPECT_EQ(centre[3], 255);
    EXPECT_TRUE(near(centre, {253, 121, 26, 255}, 12));
}

TEST(AppIconTest, EverySizeIsDrawnAndTheScalableCopyIsSvg) {
    tide::AutoreleasePool pool;
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        tide::Image* icon = tide::Image::create();
        ASSERT_TRUE(icon->initWithImageFile(kIcons + "deepshot_" + std::to_string(size) + ".png"));
        EXPECT_EQ(icon->getWidth(), size);
        EXPECT_EQ(icon->getHeight(), size);
        EXPECT_EQ(pixelAt(icon, 0, 0)[3], 0);
        EXPECT_EQ(pixelAt(icon, size / 2, size / 10)[3], 255);
    }
    const std::string svg = deepshot::test::readFile(kIcons + "deepshot.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"512"), std::string::npos);
}
