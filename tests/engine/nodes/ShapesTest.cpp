/*
 * Checks the geometry that nine-slice panels, progress timers and clipping nodes hand to the
 * renderer. Most tests build a node outside the scene, draw it alone through drawNode and compare
 * the recorded triangles, texture coordinates or clip operations with values worked out by hand.
 * drawNode clears the recording first, so batches[0] belongs to the latest draw, and a reference
 * to it should not be used after the next one. Tests of actions and running state add their node
 * to the scene instead.
 */
#include "NodeTestSupport.h"

#include <algorithm>
#include <set>

#include "tide/actions/ActionInterval.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/scene/ClippingNode.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Scale9Sprite.h"
#include "tide/scene/Sprite.h"

using namespace tide;
using namespace nodetest;

namespace {

class ShapesTest : public NodeTest {};

std::vector<float> distinct(const std::vector<Vertex>& vertices, float Vertex::*field) {
    std::set<float> values;
    for (const Vertex& v : vertices) values.insert(std::round(v.*field * 1000) / 1000);
    return std::vector<float>(values.begin(), values.end());
}

TEST_F(ShapesTest, Scale9KeepsCornersAndStretchesTheMiddle) {
    RefPtr<Texture2D> tex = makeTexture(30, 30);
    SpriteFrame* frame = SpriteFrame::create(tex.get(), Rect(0, 0, 30, 30));
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(10, 10, 10, 10));
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    // The inset rectangle leaves 10 pixels on each side of the 30 x 30 frame. The corners keep
    // that size, so the middle column runs from 10 to 90 and the middle row from 10 to 40. Nine
    // quads make 18 triangles.
    panel->setPreferredSize(Size(100, 50));
    panel->setAnchorPoint(Vec2(0, 0));
    drawNode(panel);
    ASSERT_EQ(renderer.batches.size(), 1u);
    const auto& b = renderer.batches[0];
    EXPECT_EQ(b.triangleCount(), 18u);
    EXPECT_EQ(distinct(b.vertices, &Vertex::x), (std::vector<float>{0, 10, 90, 100}));
    EXPECT_EQ(distinct(b.vertices, &Vertex::y), (std::vector<float>{0, 10, 40, 50}));
    // Rounded the same way as in distinct(), so that the exact comparison of floats holds.
    const float third = std::round(1000.f / 3) / 1000, twoThirds = std::round(2000.f / 3) / 1000;
    EXPECT_EQ(distinct(b.vertices, &Vertex::u), (std::vector<float>{0, third, twoThirds, 1}));

    // Every slice shows its own part of the picture: the top-left corner quad samples the
    // picture's top-left pixels.
    auto topLeft = std::find_if(b.vertices.begin(), b.vertices.end(),
                                [](const Vertex& v) { return v.x == 0 && v.y == 50; });
    ASSERT_NE(topLeft, b.vertices.end());
    // Positions count y upwards but v runs down the picture, so y = 50 goes with the top texel
    // row. The nudge of 0.001 is 0.03 of a texel and keeps rounding from picking a neighbour.
    EXPECT_EQ(sample(*tex, topLeft->u + 0.001f, topLeft->v + 0.001f), colourAt(0, 0));
}

TEST_F(ShapesTest, Scale9CapsShrinkWhenThePreferredSizeIsSmaller) {
    RefPtr<Texture2D> tex = makeTexture(30, 30);
    // Insets measure from the top: 5 left, 15 right, 2 on top, 8 at the bottom.
    SpriteFrame* frame = SpriteFrame::create(tex.get(), Rect(0, 0, 30, 30));
    Scale9Sprite* panel = Scale9Sprite::createWithSpriteFrame(frame, Rect(5, 2, 10, 20));
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPreferredSize(Size(60, 40));
    drawNode(panel);
    EXPECT_EQ(distinct(renderer.batches[0].vertices, &Vertex::x),
              (std::vector<float>{0, 5, 45, 60}));
    // Positions count from the bottom, so the 8-pixel bottom inset comes first and the 2-pixel top
    // one spans 38 to 40.
    EXPECT_EQ(distinct(renderer.batches[0].vertices, &Vertex::y),
              (std::vector<float>{0, 8, 38, 40}));

    // Both scales are one half: 10 / 20 across and 5 / 10 up. The left cap becomes 2.5 wide and
    // the right 7.5, the bottom 4 high and the top 1. The four corners left make 8 triangles.
    panel->setPreferredSize(Size(10, 5));  // caps 20 wide and 10 high: halved, no middle
    drawNode(panel);
    EXPECT_EQ(distinct(renderer.batches[0].vertices, &Vertex::x),
              (std::vector<float>{0, 2.5f, 10}));
    EXPECT_EQ(distinct(renderer.batches[0].vertices, &Vertex::y), (std::vector<float>{0, 4, 5}));
    EXPECT_EQ(renderer.batches[0].triangleCount(), 8u);
    // The area of 10 x 5 shows that the shrunken corners neither overlap nor leave a gap.
    EXPECT_NEAR(area(renderer.batches[0]), 50, 0.01f);

    // Zero insets: the middle thirds stretch.
    Scale9Sprite* plain = Scale9Sprite::createWithSpriteFrame(frame);
    plain->setAnchorPoint(Vec2(0, 0));
    plain->setPreferredSize(Size(90, 30));
    drawNode(plain);
    // A third of the 30-pixel frame is 10, so the caps stay 10 wide and the middle grows to 70.
    EXPECT_EQ(distinct(renderer.batches[0].vertices, &Vertex::x),
              (std::vector<float>{0, 10, 80, 90}));
}

// The anchor at the bottom-left corner makes drawn positions start at (0, 0), so the tests can
// compare them directly with picture pixels.
ProgressTimer* makeTimer(Texture2D* tex, ProgressTimer::Type type) {
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(tex));
    timer->setType(type);
    timer->setAnchorPoint(Vec2(0, 0));
    return timer;
}

TEST_F(ShapesTest, BarProgressFillsFromItsMidpoint) {
    RefPtr<Texture2D> tex = makeTexture(100, 20);
    struct Case {
        Vec2 midpoint;
        bool reverse;
        float percent;
        float minX, maxX;
    };
    // The shown part starts at width x midpoint x (1 - percent / 100): midpoint 1 at 25 percent
    // gives 100 x 1 x 0.75 = 75, and midpoint 0.5 at 50 percent gives 25. Reversing acts like
    // mirroring the midpoint, so 0 reversed covers the same span as 1.
    const Case cases[] = {
        {{0, 0.5f}, false, 25, 0, 25},   {{0, 0.5f}, false, 50, 0, 50},
        {{0, 0.5f}, false, 100, 0, 100}, {{1, 0.5f}, false, 25, 75, 100},
        {{0, 0.5f}, true, 25, 75, 100},  {{0.5f, 0}, false, 50, 25, 75},
    };
    for (const Case& c : cases) {
        ProgressTimer* bar = makeTimer(tex.get(), ProgressTimer::Type::BAR);
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setMidpoint(c.midpoint);
        bar->setReverseDirection(c.reverse);
        bar->setPercentage(c.percent);
        drawNode(bar);
        ASSERT_EQ(renderer.batches.size(), 1u);
        const Rect shown = renderer.batches[0].bounds();
        SCOPED_TRACE(testing::Message() << "midpoint " << c.midpoint.x << " percent " << c.percent);
        EXPECT_NEAR(shown.getMinX(), c.minX, 1e-3f);
        EXPECT_NEAR(shown.getMaxX(), c.maxX, 1e-3f);
        EXPECT_NEAR(shown.size.height, 20, 1e-3f);  // rate 0 on y: always full height
        // The part shown is the same part of the picture, not a squeezed copy.
        EXPECT_NEAR(renderer.batches[0].uvBounds().getMinX(), c.minX / 100, 1e-4f);
        EXPECT_NEAR(renderer.batches[0].uvBounds().getMaxX(), c.maxX / 100, 1e-4f);
    }

    // The experience bar: rate (0, 1), midpoint (0.5, 0) grows upwards.
    ProgressTimer* up = makeTimer(tex.get(), ProgressTimer::Type::BAR);
    up->setBarChangeRate(Vec2(0, 1));
    up->setMidpoint(Vec2(0.5f, 0));
    up->setPercentage(25);
    drawNode(up);
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(0, 0, 100, 5));

    // An empty bar must submit no batch at all, not one without area. Percentages above 100 are
    // clamped when set.
    up->setPercentage(0);
    drawNode(up);
    EXPECT_TRUE(renderer.batches.empty());
    up->setPercentage(250);
    EXPECT_EQ(up->getPercentage(), 100);
}

TEST_F(ShapesTest, BarOfARotatedSheetFrameShowsTheRightPartOfThePicture) {
    // An 8 x 4 picture stored turned clockwise at (1, 1): sheet pixel (1 + 3 - py, 1 + px)
    // holds picture pixel (px, py).
    RefPtr<Texture2D> sheet = makeTexture(12, 12);
    ProgressTimer* bar = ProgressTimer::create(
        Sprite::createWithSpriteFrame(SpriteFrame::create(sheet.get(), Rect(1, 1, 8, 4), true)));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setAnchorPoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setPercentage(50);
    drawNode(bar);
    ASSERT_EQ(renderer.batches.size(), 1u);
    const auto& b = renderer.batches[0];
    // The rectangle gives the size of the upright picture, so half of its 8 pixels across is 4 on
    // screen, although on the sheet those pixels run downwards.
    EXPECT_EQ(b.bounds(), Rect(0, 0, 4, 4));
    // Triangles (bl, br, tr) and (bl, tr, tl).
    const Vertex quad[4] = {b.vertices[0], b.vertices[1], b.vertices[2], b.vertices[5]};
    // Compares each shown pixel with its source on the sheet. Picture pixel (0, 0) lies at sheet
    // pixel (4, 1) and (3, 0) at (4, 4), so a mix-up of the turned axes would give other colours.
    for (int py = 0; py < 4; ++py) {
        for (int px = 0; px < 4; ++px) {
            // Adding 0.5 samples pixel centres, away from texel edges. py counts down from the top
            // while t counts up from the bottom, hence the 1 - ... term.
            Vec2 uv = uvAcross(quad, (px + 0.5f) / 4, 1 - (py + 0.5f) / 4);
            EXPECT_EQ(sample(*sheet, uv.x, uv.y), colourAt(1 + 3 - py, 1 + px)) << px << "," << py;
        }
    }
}

TEST_F(ShapesTest, RadialProgressSweepsFromTwelveOClock) {
    RefPtr<Texture2D> tex = makeTexture(100, 100);
    struct Case {
        bool reverse;
        float percent;
        float area;
        Rect bounds;
    };
    // Area is the swept share of 100 x 100. At 12.5 percent the hand points at the top-right
    // corner, so the shape is a triangle of 1250 whose bounds already fill the quarter; bounds
    // alone could not tell it from 25 percent.
    const Case cases[] = {
        {false, 25, 2500, Rect(50, 50, 50, 50)},  // the top-right quarter
        {true, 25, 2500, Rect(0, 50, 50, 50)},    // the top-left quarter
        {false, 50, 5000, Rect(50, 0, 50, 100)},  // the right half
        {true, 50, 5000, Rect(0, 0, 50, 100)},     {false, 12.5f, 1250, Rect(50, 50, 50, 50)},
        {false, 100, 10000, Rect(0, 0, 100, 100)}, {true, 100, 10000, Rect(0, 0, 100, 100)},
    };
    for (const Case& c : cases) {
        ProgressTimer* timer = makeTimer(tex.get(), ProgressTimer::Type::RADIAL);
        timer->setReverseDirection(c.reverse);
        timer->setPercentage(c.percent);
        drawNode(timer);
        ASSERT_EQ(renderer.batches.size(), 1u);
        SCOPED_TRACE(testing::Message() << "reverse " << c.reverse << " percent " << c.percent);
        // area() adds absolute triangle areas, so overlapping triangles would count twice and show
        // up here.
        EXPECT_NEAR(area(renderer.batches[0]), c.area, 0.5f);
        const Rect b = renderer.batches[0].bounds();
        EXPECT_NEAR(b.getMinX(), c.bounds.getMinX(), 1e-3f);
        EXPECT_NEAR(b.getMaxX(), c.bounds.getMaxX(), 1e-3f);
        EXPECT_NEAR(b.getMinY(), c.bounds.getMinY(), 1e-3f);
        EXPECT_NEAR(b.getMaxY(), c.bounds.getMaxY(), 1e-3f);
        // Texture coordinates follow the positions (u = x / 100, v = 1 - y / 100).
        for (const Vertex& v : renderer.batches[0].vertices) {
            EXPECT_NEAR(v.u, v.x / 100, 1e-4f);
            EXPECT_NEAR(v.v, 1 - v.y / 100, 1e-4f);
        }
    }
    ProgressTimer* empty = makeTimer(tex.get(), ProgressTimer::Type::RADIAL);
    empty->setPercentage(0);
    drawNode(empty);
    EXPECT_TRUE(renderer.batches.empty());
}

TEST_F(ShapesTest, ProgressTimerPlacesTheSpriteInItsOwnSpace) {
    RefPtr<Texture2D> tex = makeTexture(40, 40);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(tex.get()));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    EXPECT_EQ(timer->getContentSize(), Size(40, 40));
    timer->getSprite()->setPosition(500, 500);  // ignored
    timer->setPosition(100, 100);
    timer->setOpacity(128);
    timer->setPercentage(100);
    drawNode(timer);
    // The timer keeps its centre anchor here, so a 40 x 40 picture at (100, 100) starts at 100 -
    // 20 = 80. The sprite's own position must not shift it.
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(80, 80, 40, 40));
    EXPECT_EQ(renderer.batches[0].vertices[0].color.a, 128);
}

TEST_F(ShapesTest, ProgressToDrivesThePercentage) {
    RefPtr<Texture2D> tex = makeTexture(10, 10);
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(tex.get()));
    scene->addChild(timer);
    // The timer has to be in the running scene for its action to advance. After 30 steps about
    // half the second has passed; after 70 it is over, and the value must rest at exactly 100.
    timer->runAction(ProgressTo::create(1.0f, 100));
    driver.step(30);
    EXPECT_NEAR(timer->getPercentage(), 50, 2);
    driver.step(40);
    EXPECT_EQ(timer->getPercentage(), 100);
}

TEST_F(ShapesTest, ClippingNodeClipsChildrenToTheStencil) {
    RefPtr<Texture2D> tex = makeTexture(50, 20);
    Node* holder = Node::create();
    holder->setPosition(100, 100);
    ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(tex.get()));
    clip->setPosition(10, 0);
    clip->setAlphaThreshold(0);
    holder->addChild(clip);
    Sprite* child = Sprite::createWithTexture(makeTexture(200, 200).get());
    clip->addChild(child);

    // The clip node's origin is at (100 + 10, 100), so the centred 50 x 20 stencil spans x 85 to
    // 135 and y 90 to 110. A single Draw between push and pop is the child's.
    drawNode(holder);
    using Op = RecordingRenderer::Op;
    EXPECT_EQ(renderer.ops, (std::vector<Op>{Op::PushClip, Op::Draw, Op::PopClip}));
    ASSERT_EQ(renderer.pushedClips.size(), 1u);
    // The stencil (centred on its anchor) on screen; the stencil itself is not drawn.
    EXPECT_EQ(renderer.pushedClips[0], Rect(85, 90, 50, 20));
    ASSERT_EQ(renderer.batches.size(), 1u);
    EXPECT_EQ(renderer.batches[0].clips.size(), 1u);

    // An inverted node draws its child with no clip pushed, and a hidden one issues no operations.
    clip->setInverted(true);
    drawNode(holder);
    EXPECT_EQ(renderer.ops, (std::vector<Op>{Op::Draw}));

    clip->setInverted(false);
    clip->setVisible(false);
    drawNode(holder);
    EXPECT_TRUE(renderer.ops.empty());
}

TEST_F(ShapesTest, ClippingNodeStencilRunsItsActionsWithTheNode) {
    ClippingNode* clip = ClippingNode::create(Node::create());
    clip->getStencil()->setContentSize(Size(10, 10));
    scene->addChild(clip);
    // The stencil is kept apart from the children that get drawn, so the node must pass entering
    // and leaving the scene on to it, or its actions would not run.
    EXPECT_TRUE(clip->getStencil()->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(clip->getStencil()->isRunning());
}

}  // namespace
