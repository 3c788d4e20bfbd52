#include <gtest/gtest.h>

#include "app/Backdrop.h"
#include "support/GameFixture.h"
#include "tide/scene/Layer.h"
#include "tide/scene/Sprite.h"

namespace {

class BackdropTest : public GameTest {};

// The backgrounds are drawn for 16:9; whatever the window's shape, no edge of the screen may show
// past them.
TEST_F(BackdropTest, CoversTheVisibleAreaForEveryWindowShape) {
    deepshot::test::addBlankPicture("img/hall_bg.png", 1024, 576);
    const struct {
        tide::Size frame;
        float scale;
    } cases[] = {
        {tide::Size(1024, 576), 1.0f},         // the design shape: as drawn
        {tide::Size(800, 600), 768.0f / 576},  // 4:3 shows 1024 x 768
        {tide::Size(1280, 600), 1.0f},         // wider than 16:9 shows less height
    };
    for (const auto& c : cases) {
        driver.setFrameSize(c.frame);
        const tide::Size visible = director()->getVisibleSize();
        tide::Layer* layer = tide::Layer::create();
        tide::Sprite* bg = addBackdrop(layer, "img/hall_bg.png");
        ASSERT_NE(bg, nullptr);
        EXPECT_FLOAT_EQ(bg->getScale(), c.scale) << visible.width << "x" << visible.height;
        const tide::Rect box = bg->getBoundingBox();
        const tide::Vec2 origin = director()->getVisibleOrigin();
        EXPECT_LE(box.getMinX(), origin.x);
        EXPECT_LE(box.getMinY(), origin.y);
        EXPECT_GE(box.getMaxX(), origin.x + visible.width);
        EXPECT_GE(box.getMaxY(), origin.y + visible.height);
    }
    EXPECT_EQ(addBackdrop(tide::Layer::create(), "img/no_such_picture.png"), nullptr);
}

}  // namespace
