/*
 * Draws sprites and colour layers into a recording renderer and compares the emitted vertices,
 * texture coordinates, colours and blend modes with values worked out by hand. Geometry tests set
 * a node's anchor, scale, rotation or flip, call drawNode and read renderer.batches, which then
 * holds just the latest draw. Orientation tests go further and sample the texture through the
 * quad, because a mirrored picture can still have the right bounds. The animation test runs whole
 * frames instead, so that actions advance between draws. The file test puts entries into
 * process-wide caches and search paths, so it takes them out again at its end.
 */
#include "NodeTestSupport.h"

#include "support/TempDataDir.h"
#include "tide/actions/Animate.h"
#include "tide/resources/Animation.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Image.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Sprite.h"

using namespace tide;
using namespace nodetest;

namespace {

class SpriteTest : public NodeTest {};

// The tolerance absorbs the rounding of scale and rotation arithmetic; `what` names the corner in
// the failure message, since several cases share the same two calls.
void expectCorner(const Vertex& v, float x, float y, const char* what) {
    EXPECT_NEAR(v.x, x, 1e-3f) << what;
    EXPECT_NEAR(v.y, y, 1e-3f) << what;
}

TEST_F(SpriteTest, QuadFollowsAnchorScaleAndRotation) {
    RefPtr<Texture2D> tex = makeTexture(40, 20);
    struct Case {
        Vec2 anchor;
        float scale, rotation;
        Vec2 bottomLeft, topRight;  // where the picture's corners land
    };
    // The node stands at (100, 50) with a 40 x 20 picture. In the first row the centre anchor puts
    // the bottom-left corner at (100 - 20, 50 - 10) = (80, 40). In the third, scale 2 makes that
    // corner's offset (-40, -20), and a clockwise quarter turn maps (x, y) to (y, -x), giving
    // (-20, 40) and so (80, 90). In the last, the anchor is the top-right corner, which therefore
    // stays at (100, 50) while the rest swings round it.
    const Case cases[] = {
        {{0.5f, 0.5f}, 1, 0, {80, 40}, {120, 60}},
        {{0, 0}, 2, 0, {100, 50}, {180, 90}},
        // 90 degrees clockwise: the picture's left edge becomes its top edge.
        {{0.5f, 0.5f}, 2, 90, {80, 90}, {120, 10}},
        {{1, 1}, 1, 180, {140, 70}, {100, 50}},
    };
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::createWithTexture(tex.get());
        sprite->setPosition(100, 50);
        sprite->setAnchorPoint(c.anchor);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        drawNode(sprite);
        ASSERT_EQ(renderer.batches.size(), 1u);
        const auto& b = renderer.batches[0];
        // This must stop the test on failure, because the indexing below would otherwise read past
        // the end of the vertices.
        ASSERT_EQ(b.vertices.size(), 6u);
        EXPECT_EQ(b.texture, tex.get());
        // Triangles (0,1,2) and (0,2,3) of the quad bottom-left, bottom-right, top-right, top-left.
        expectCorner(b.vertices[0], c.bottomLeft.x, c.bottomLeft.y, "bottom-left");
        expectCorner(b.vertices[2], c.topRight.x, c.topRight.y, "top-right");
        EXPECT_FLOAT_EQ(b.vertices[0].u, 0);
        EXPECT_FLOAT_EQ(b.vertices[0].v, 1);  // v = 1 is the bottom row of the texture
        EXPECT_FLOAT_EQ(b.vertices[2].u, 1);
        EXPECT_FLOAT_EQ(b.vertices[2].v, 0);
    }
}

// Samples the centre of every picture pixel through the emitted quad and compares it with the
// picture: catches any mix-up of corners, flips or rotation.
void expectShowsPicture(const RecordingRenderer::Batch& b, const Texture2D& tex, int w, int h,
                        const std::function<Color4B(int, int)>& picture) {
    // A failed ASSERT leaves only this helper, so the caller carries on with its next draw, but
    // the test is still marked as failed.
    ASSERT_EQ(b.vertices.size(), 6u);
    // The six vertices hold two triangles with a shared diagonal: 3 and 4 repeat corners 0 and 2,
    // so the fourth corner of the quad is vertex 5.
    const Vertex quad[4] = {b.vertices[0], b.vertices[1], b.vertices[2], b.vertices[5]};
    for (int py = 0; py < h; ++py) {
        // Sampling at pixel centres keeps rounding from slipping into a neighbouring pixel. For a
        // picture 4 wide and 3 high, pixel (0, 0) is read at 0.125 across and about 0.833 up.
        for (int px = 0; px < w; ++px) {
            // Picture pixel (px, py) counts y down; the quad's t runs up.
            Vec2 uv = uvAcross(quad, (px + 0.5f) / w, 1 - (py + 0.5f) / h);
            EXPECT_EQ(sample(tex, uv.x, uv.y), picture(px, py)) << "pixel " << px << "," << py;
        }
    }
}

TEST_F(SpriteTest, FlipsMirrorThePicture) {
    // The picture is small and differs in width and height, so a swap of the two axes cannot pass
    // unnoticed.
    RefPtr<Texture2D> tex = makeTexture(4, 3);
    struct Case {
        bool x, y;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        Sprite* sprite = Sprite::createWithTexture(tex.get());
        sprite->setFlippedX(c.x);
        sprite->setFlippedY(c.y);
        drawNode(sprite);
        ASSERT_EQ(renderer.batches.size(), 1u);
        SCOPED_TRACE(testing::Message() << "flipX " << c.x << " flipY " << c.y);
        // The expected colour comes from the mirrored pixel: with flipX, column 0 of the drawn
        // picture must show column 3 of the texture, and with flipY, row 0 must show row 2.
        expectShowsPicture(renderer.batches[0], *tex, 4, 3, [&](int px, int py) {
            return colourAt(c.x ? 3 - px : px, c.y ? 2 - py : py);
        });
    }
}

TEST_F(SpriteTest, RotatedSheetFrameShowsThePictureUpright) {
    // A 3 x 5 picture stored turned 90 degrees clockwise at (2, 1) of the sheet: it occupies
    // 5 x 3 pixels there, and sheet pixel (2 + 4 - py, 1 + px) holds picture pixel (px, py).
    RefPtr<Texture2D> sheet = makeTexture(10, 8);
    // The rect gives the upright size, 3 x 5, although the frame covers 5 x 3 pixels of the sheet;
    // the last argument says that it is stored turned.
    SpriteFrame* frame = SpriteFrame::create(sheet.get(), Rect(2, 1, 3, 5), true);
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), Size(3, 5));
    sprite->setAnchorPoint(Vec2(0, 0));
    drawNode(sprite);
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(0, 0, 3, 5));
    // Tracing two corners: picture pixel (0, 0) lies at sheet pixel (6, 1), and picture pixel (2,
    // 4) at sheet pixel (2, 3).
    expectShowsPicture(renderer.batches[0], *sheet, 3, 5,
                       [](int px, int py) { return colourAt(2 + 4 - py, 1 + px); });

    // The flip has to mirror the upright picture, not the stored one. Picture column px therefore
    // becomes 2 - px before the turn is applied, which changes the sheet's row and not its column.
    sprite->setFlippedX(true);
    drawNode(sprite);
    expectShowsPicture(renderer.batches[0], *sheet, 3, 5,
                       [](int px, int py) { return colourAt(2 + 4 - py, 1 + (2 - px)); });
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInsideTheOriginalSize) {
    RefPtr<Texture2D> sheet = makeTexture(64, 64);
    // A 10 x 20 trim of a 40 x 40 picture, its centre 5 right of and 3 below the original's.
    SpriteFrame* frame =
        SpriteFrame::create(sheet.get(), Rect(4, 4, 10, 20), false, Vec2(5, -3), Size(40, 40));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    // Layout sees the untrimmed size, so anchors and positions do not shift with the amount of
    // empty border that was cut away.
    EXPECT_EQ(sprite->getContentSize(), Size(40, 40));
    sprite->setAnchorPoint(Vec2(0, 0));
    drawNode(sprite);
    ASSERT_EQ(renderer.batches.size(), 1u);
    // The original's centre is (20, 20), so the trim's centre is (25, 17); taking off half of 10 x
    // 20 gives the corner (20, 7).
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(20, 7, 10, 20));

    // Flipped, the trim moves to the mirrored place.
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    drawNode(sprite);
    // Both offsets change sign: the centre moves to (20 - 5, 20 + 3) = (15, 23), and the corner to
    // (10, 13).
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(10, 13, 10, 20));
}

TEST_F(SpriteTest, TintOpacityBlendAndShadow) {
    RefPtr<Texture2D> tex = makeTexture(8, 8);
    Node* parent = Node::create();
    // Opacity and colour are set on the parent to check that they reach the child's vertices; the
    // parent itself adds no batch.
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 128, 255));
    Sprite* sprite = Sprite::createWithTexture(tex.get());
    sprite->setColor(Color3B(255, 200, 0));
    parent->addChild(sprite);

    drawNode(parent);
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].blend, BlendMode::Normal);
    // Colours multiply channel by channel: green is 200 * 128 / 255, about 100, and blue is 255 *
    // 0 / 255 = 0. The sprite's own opacity is still full, so the parent's 128 passes through
    // unchanged.
    for (const Vertex& v : renderer.batches[0].vertices) {
        EXPECT_EQ(v.color, Color4B(255, 100, 0, 128));
    }

    sprite->setBlendMode(BlendMode::Additive);
    // The shader name alone changes the vertex colour. The displayed opacity stays 128, and 40 %
    // of it is 51.2, stored as 51.
    sprite->setShaderName("shadow");
    drawNode(parent);
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].blend, BlendMode::Additive);
    // A dark translucent copy: black, at 40 % of the displayed opacity.
    EXPECT_EQ(renderer.batches[0].vertices[0].color, Color4B(0, 0, 0, 51));

    sprite->setVisible(false);
    drawNode(parent);
    EXPECT_TRUE(renderer.batches.empty());
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingUntilAnimateGivesItFrames) {
    RefPtr<Texture2D> sheet = makeTexture(32, 16);
    // The test keeps its own references to both frames, so the pointer comparisons below do not
    // depend on what the frame loop does with autoreleased objects.
    RefPtr<SpriteFrame> a(SpriteFrame::create(sheet.get(), Rect(0, 0, 16, 16)));
    RefPtr<SpriteFrame> b(SpriteFrame::create(sheet.get(), Rect(16, 0, 16, 16)));
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    frame();
    EXPECT_TRUE(renderer.batches.empty());

    sprite->runAction(Animate::create(Animation::create({a.get(), b.get()}, 0.1f, 1)));
    frame();
    // One frame after the action starts, the first picture is already in place, and the sprite
    // that had no picture has taken its size from it.
    EXPECT_EQ(sprite->getSpriteFrame(), a.get());
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_FLOAT_EQ(renderer.batches[0].uvBounds().getMinX(), 0);
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    // These steps carry the action past the first picture's 0.1 seconds. The second picture begins
    // at pixel 16 of 32, hence u = 0.5.
    driver.step(8);
    frame();
    EXPECT_EQ(sprite->getSpriteFrame(), b.get());
    EXPECT_FLOAT_EQ(renderer.batches[0].uvBounds().getMinX(), 0.5f);
}

TEST_F(SpriteTest, CreatesFromFilesAndSheetFrames) {
    deepshot::test::TempDataDir dir;
    std::vector<uint8_t> pixels(6 * 4 * 4, 255);
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 6, 4));
    ASSERT_TRUE(image->saveToPNG(dir.file("reef.png")));
    // Putting the temporary directory at the front makes its reef.png win over a file of the same
    // name in another search path.
    FileUtils::getInstance()->addSearchPath(dir.path(), true);

    Sprite* fromFile = Sprite::create("reef.png");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getContentSize(), Size(6, 4));
    // The texture is cached under the name as it was passed in, not only under the full path it
    // resolved to.
    EXPECT_EQ(fromFile->getTexture(), TextureCache::getInstance()->getTextureForKey("reef.png"));

    RefPtr<Texture2D> sheet = makeTexture(16, 16);
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(sheet.get(), Rect(0, 0, 5, 7)), "fin_01.png");
    Sprite* byFrame = Sprite::createWithSpriteFrameName("fin_01.png");
    ASSERT_NE(byFrame, nullptr);
    EXPECT_EQ(byFrame->getContentSize(), Size(5, 7));
    // A picture name that is no file but a sheet frame still makes a sprite.
    Sprite* byName = Sprite::create("fin_01.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getTexture(), sheet.get());

    byFrame->setSpriteFrame("missing.png");  // unknown names keep the current frame
    EXPECT_EQ(byFrame->getContentSize(), Size(5, 7));
    // A name that is neither a file nor a sheet frame yields null, so callers have to check the
    // result before using it.
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);

    // The caches and search paths outlive the test, while the temporary directory and its files do
    // not.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("fin_01.png");
    TextureCache::getInstance()->removeTextureForKey("reef.png");
    FileUtils::getInstance()->setSearchPaths({});
}

TEST_F(SpriteTest, SetTextureRectShowsPartOfTheTexture) {
    RefPtr<Texture2D> tex = makeTexture(20, 10);
    Sprite* sprite = Sprite::createWithTexture(tex.get(), Rect(5, 2, 10, 4));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 4));
    sprite->setAnchorPoint(Vec2(0, 0));
    drawNode(sprite);
    // The rect is in pixels counted from the top-left corner: u runs from 5 / 20 to 15 / 20, and v
    // from 2 / 10 to 6 / 10.
    const Rect uv = renderer.batches[0].uvBounds();
    EXPECT_FLOAT_EQ(uv.getMinX(), 0.25f);
    EXPECT_FLOAT_EQ(uv.getMaxX(), 0.75f);
    EXPECT_FLOAT_EQ(uv.getMinY(), 0.2f);
    EXPECT_FLOAT_EQ(uv.getMaxY(), 0.6f);
}

TEST_F(SpriteTest, LayerColorFillsItsSize) {
    LayerColor* full = LayerColor::create(Color4B(0, 0, 0, 150));
    EXPECT_EQ(full->getContentSize(), director()->getVisibleSize());
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 1024, 768);
    layer->setPosition(5, 6);
    drawNode(layer);
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].texture, nullptr);
    // The position is the layer's bottom-left corner, not its centre, so the bounds begin exactly
    // at (5, 6), and the later resizing leaves that corner where it is.
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(5, 6, 1024, 768));
    EXPECT_EQ(renderer.batches[0].vertices[0].color, Color4B(10, 20, 30, 200));
    layer->changeWidth(100);
    layer->changeHeight(50);
    drawNode(layer);
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(5, 6, 100, 50));
    // A fully transparent layer is skipped altogether instead of sending invisible vertices.
    layer->setOpacity(0);
    drawNode(layer);
    EXPECT_TRUE(renderer.batches.empty());
}

}  // namespace
