/*
 * Draws labels into a recording renderer and inspects the resulting batches: their number, vertex
 * positions, colours and texture cells. Atlas labels are checked against a generated texture whose
 * texel colours tell where a glyph was taken from. Labels with a system font and rich text are
 * compared with the measurements of the font renderer, so no pixel sizes are written down for
 * them. A draw is expected to leave just its own batches, which lets a test change a label, draw
 * again and count afresh.
 */
#include "NodeTestSupport.h"

#include "tide/resources/FontRenderer.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/RichText.h"

using namespace tide;
using namespace nodetest;

namespace {

class LabelTest : public NodeTest {};

TEST_F(LabelTest, LabelAtlasPicksGlyphCellsRowByRow) {
    // Three cells of 10 x 10 a row, two rows: '0'..'2' on top, '3'..'5' below.
    RefPtr<Texture2D> map = makeTexture(30, 20);
    LabelAtlas* label = LabelAtlas::createWithTexture("04x2", map.get(), 10, 10, '0');
    ASSERT_NE(label, nullptr);
    // Four characters of 10 each, one row high. The 'x' counts towards the width although it has
    // no glyph.
    EXPECT_EQ(label->getContentSize(), Size(40, 10));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // With the anchor in the corner, vertex positions can be read as positions inside the label.
    label->setAnchorPoint(Vec2(0, 0));
    drawNode(label);
    ASSERT_EQ(renderer.batches.size(), 1u);
    const auto& b = renderer.batches[0];
    // 'x' is not on the map: it leaves its cell empty.
    ASSERT_EQ(b.triangleCount(), 6u);

    struct Glyph {
        float x;          // cell position in the label
        int column, row;  // cell in the map
    };
    // The character's distance from '0' gives the cell: '4' is 4, so column 4 % 3 = 1 and row 4 /
    // 3 = 1. The last glyph stands at x 30 and not 20, because the unknown 'x' keeps its place.
    const Glyph glyphs[] = {{0, 0, 0}, {10, 1, 1}, {30, 2, 0}};
    for (size_t i = 0; i < 3; ++i) {
        // A glyph is two triangles, six vertices, so glyph i starts at vertex i * 6.
        const Vertex* q = &b.vertices[i * 6];
        EXPECT_FLOAT_EQ(q[0].x, glyphs[i].x) << i;
        EXPECT_FLOAT_EQ(q[2].x, glyphs[i].x + 10) << i;
        EXPECT_FLOAT_EQ(q[2].y, 10) << i;
        // The two triangles share an edge, so the four distinct corners are the first triangle's
        // three vertices and the last vertex of the second.
        const Vertex quad[4] = {q[0], q[1], q[2], q[5]};
        // The middle of the glyph's cell, by texel colour.
        Vec2 uv = uvAcross(quad, 0.5f, 0.5f);
        // The middle of column 1, row 1 is texel (15, 15), far enough from the neighbouring cells
        // for a wrong one to show as another colour.
        EXPECT_EQ(sample(*map, uv.x, uv.y),
                  colourAt(glyphs[i].column * 10 + 5, glyphs[i].row * 10 + 5))
            << i;
    }

    label->setString("");
    // Without characters the width falls to zero, but the height of a row remains.
    EXPECT_EQ(label->getContentSize(), Size(0, 10));
    drawNode(label);
    EXPECT_TRUE(renderer.batches.empty());
    // Creation reports a missing texture or a cell without width by returning null, not by an
    // empty label.
    EXPECT_EQ(LabelAtlas::createWithTexture("1", nullptr, 10, 10, '0'), nullptr);
    EXPECT_EQ(LabelAtlas::createWithTexture("1", map.get(), 0, 10, '0'), nullptr);
}

TEST_F(LabelTest, LabelAtlasTakesTintOpacityAndShadow) {
    RefPtr<Texture2D> map = makeTexture(100, 10);
    LabelAtlas* label = LabelAtlas::createWithTexture("12", map.get(), 10, 10, '0');
    label->setColor(Color3B(255, 0, 0));
    label->setOpacity(100);
    drawNode(label);
    for (const Vertex& v : renderer.batches[0].vertices)
        EXPECT_EQ(v.color, Color4B(255, 0, 0, 100));
    label->setShaderName("shadow");  // any textured node can be drawn as a shadow
    drawNode(label);
    // The shadow replaces the red tint with black, and the alpha drops from 100 to 40.
    EXPECT_EQ(renderer.batches[0].vertices[0].color, Color4B(0, 0, 0, 40));
}

TEST_F(LabelTest, SystemFontLabelIsAsLargeAsItsText) {
    FontRenderer& fonts = FontRenderer::getInstance();
    Label* label = Label::createWithSystemFont("Reef", "", 20);
    const Size text = fonts.measureLine("Reef", "", 20);
    EXPECT_EQ(label->getContentSize().width, text.width);
    EXPECT_EQ(label->getContentSize().height, fonts.getLineHeight("", 20));
    label->setPosition(100, 100);
    label->setColor(Color3B(0, 255, 0));
    label->setTextColor(Color4B(255, 255, 255, 128));
    drawNode(label);
    ASSERT_EQ(renderer.batches.size(), 1u);
    const auto& b = renderer.batches[0];
    ASSERT_NE(b.texture, nullptr);
    // The label's middle stays at its position, so the text is centred on x 100.
    EXPECT_NEAR(b.bounds().getMidX(), 100, 0.01f);
    // Node colour and text colour multiply: white text under a green tint gives green. The alpha
    // of 128 comes from the text colour.
    EXPECT_EQ(b.vertices[0].color, Color4B(0, 255, 0, 128));

    label->setString("Reef reef");
    EXPECT_GT(label->getContentSize().width, text.width);
    label->setString("");
    // Unlike the atlas label, an empty label of this kind has no height either.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    drawNode(label);
    EXPECT_TRUE(renderer.batches.empty());
}

TEST_F(LabelTest, SystemFontLabelWrapsAndAligns) {
    FontRenderer& fonts = FontRenderer::getInstance();
    const float lineHeight = fonts.getLineHeight("", 18);
    // Room for two words and a little more, so three words make two lines in the cases below.
    const float width = fonts.measureLine("shell shell", "", 18).width + 2;
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
    };
    const Case cases[] = {{TextHAlignment::LEFT, TextVAlignment::TOP},
                          {TextHAlignment::CENTER, TextVAlignment::CENTER},
                          {TextHAlignment::RIGHT, TextVAlignment::BOTTOM}};
    for (const Case& c : cases) {
        Label* label =
            Label::createWithSystemFont("shell shell shell", "", 18, Size(width, 100), c.h, c.v);
        ASSERT_EQ(label->getStringNumLines(), 2);
        EXPECT_EQ(label->getContentSize(), Size(width, 100));
        label->setAnchorPoint(Vec2(0, 0));
        drawNode(label);
        // Each line of text is a batch of its own here, which lets the positions be checked line
        // by line.
        ASSERT_EQ(renderer.batches.size(), 2u);
        const Rect first = renderer.batches[0].bounds(), second = renderer.batches[1].bounds();
        // The y axis points up. Two lines form a block of 2 * lineHeight: its top is at 100 when
        // aligned to the top, at 50 + lineHeight when centred on 50, and at 2 * lineHeight when it
        // rests on the bottom.
        const float blockTop = c.v == TextVAlignment::TOP      ? 100
                               : c.v == TextVAlignment::CENTER ? 50 + lineHeight
                                                               : 2 * lineHeight;
        EXPECT_NEAR(first.getMaxY(), blockTop, 0.01f);
        EXPECT_NEAR(second.getMaxY(), blockTop - lineHeight, 0.01f);
        for (const Rect& line : {first, second}) {
            switch (c.h) {
                case TextHAlignment::LEFT:
                    EXPECT_NEAR(line.getMinX(), 0, 0.01f);
                    break;
                case TextHAlignment::CENTER:
                    EXPECT_NEAR(line.getMidX(), width / 2, 0.01f);
                    break;
                case TextHAlignment::RIGHT:
                    EXPECT_NEAR(line.getMaxX(), width, 0.01f);
                    break;
            }
            EXPECT_LE(line.size.width, width);
        }
    }

    // Without a height the label is as tall as its lines.
    Label* open = Label::createWithSystemFont("shell shell shell", "", 18, Size(width, 0));
    EXPECT_EQ(open->getContentSize(), Size(width, 2 * lineHeight));
    // Zero means no limit, so the width no longer wraps the text and the three words return to one
    // line.
    open->setDimensions(0, 0);
    EXPECT_EQ(open->getStringNumLines(), 1);
}

TEST_F(LabelTest, RichTextLaysOutMixedElementsAndWraps) {
    FontRenderer& fonts = FontRenderer::getInstance();
    RichText* rich = RichText::create();
    rich->pushBackElement(RichElementText::create(1, Color3B(255, 0, 0), 255, "Gold ", "", 20));
    rich->pushBackElement(RichElementText::create(2, Color3B(0, 0, 255), 128, "fish", "", 14));
    const float goldWidth = fonts.measureLine("Gold ", "", 20).width;
    const float fishWidth = fonts.measureLine("fish", "", 14).width;
    EXPECT_NEAR(rich->getContentSize().width, goldWidth + fishWidth, 0.01f);
    EXPECT_EQ(rich->getLineCount(), 1);
    rich->setAnchorPoint(Vec2(0, 0));
    drawNode(rich);
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_EQ(renderer.batches[0].vertices[0].color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(renderer.batches[1].vertices[0].color, Color4B(0, 0, 255, 128));
    // The second element starts where the first ends, including the trailing space of "Gold ".
    EXPECT_NEAR(renderer.batches[1].bounds().getMinX(), goldWidth, 0.01f);
    // Both stand on the same bottom line.
    EXPECT_NEAR(renderer.batches[0].bounds().getMinY(), renderer.batches[1].bounds().getMinY(),
                0.01f);

    // Wrapped to a width: the second element goes below the first, the text height grows.
    rich->ignoreContentAdaptWithSize(false);
    // The width is half a word short of holding both elements, so "fish" has to move to a second
    // line.
    rich->setContentSize(Size(goldWidth + fishWidth / 2, 0));
    EXPECT_EQ(rich->getLineCount(), 2);
    drawNode(rich);
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_NEAR(renderer.batches[1].bounds().getMinX(), 0, 0.01f);
    // The top of the second line may touch the bottom of the first but not overlap it, apart from
    // a rounding margin.
    EXPECT_LT(renderer.batches[1].bounds().getMaxY(),
              renderer.batches[0].bounds().getMinY() + 0.01f);
    for (const auto& b : renderer.batches)
        EXPECT_LE(b.bounds().getMaxX(), goldWidth + fishWidth / 2);

    // A long text element is broken across lines.
    RichText* longText = RichText::create();
    longText->ignoreContentAdaptWithSize(false);
    // Two words wide, so six words need at least three lines.
    longText->setContentSize(Size(goldWidth * 2, 0));
    longText->pushBackElement(
        RichElementText::create(0, Color3B::WHITE, 255, "Gold Gold Gold Gold Gold Gold", "", 20));
    EXPECT_GE(longText->getLineCount(), 3);
    for (const auto& run : longText->getRuns()) EXPECT_LE(run.rect.getMaxX(), goldWidth * 2);

    rich->removeElement(0);
    // The same index again: after the first removal the remaining element has moved to position 0.
    rich->removeElement(0);
    EXPECT_EQ(rich->getLineCount(), 0);

    // Pictures by sheet frame name sit in the line like text does.
    RefPtr<Texture2D> icon = makeTexture(16, 30);
    // The image element below refers to its picture by name, so the frame has to be in the cache
    // before the element is used.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(icon.get(), Rect(0, 0, 16, 30)), "rt_coin.png");
    RichText* withIcon = RichText::create();
    withIcon->pushBackElement(RichElementImage::create(0, Color3B::WHITE, 255, "rt_coin.png"));
    withIcon->pushBackElement(RichElementText::create(0, Color3B::WHITE, 255, "x3", "", 20));
    EXPECT_NEAR(withIcon->getContentSize().width, 16 + fonts.measureLine("x3", "", 20).width,
                0.01f);
    // The picture is taller than the text of size 20, so it sets the height of the line.
    EXPECT_EQ(withIcon->getContentSize().height, 30);
    withIcon->setAnchorPoint(Vec2(0, 0));
    drawNode(withIcon);
    ASSERT_EQ(renderer.batches.size(), 2u);
    EXPECT_EQ(renderer.batches[0].texture, icon.get());
    EXPECT_EQ(renderer.batches[0].bounds(), Rect(0, 0, 16, 30));
    // The cache is shared by the whole process, so the name is taken out again for the tests that
    // follow.
    SpriteFrameCache::getInstance()->removeSpriteFrameByName("rt_coin.png");
}

}  // namespace
