#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/HeadlessTest.h"
#include "support/RecordingRenderer.h"
#include "tide/backend/SoftwareRenderer.h"
#include "tide/core/BatchingRenderer.h"
#include "tide/core/Director.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/ClippingNode.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

class BatchingRendererTest : public HeadlessTest {};

// Makes an opaque 8x8 texture of one colour. It is autoreleased, so callers own no reference and
// must not release it.
Texture2D* solid(const Color4B& c) {
    std::vector<uint8_t> rgba(8 * 8 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
    auto* t = new Texture2D();
    t->initWithRawData(rgba.data(), 8, 8);
    t->autorelease();
    return t;
}

// Eight overlapping half-transparent sprites: a a b a b b additive-a a. Order matters for the
// picture, so any reordering would show.
Scene* interleavedScene(Texture2D* a, Texture2D* b) {
    Scene* scene = Scene::create();
    const Texture2D* order[] = {a, a, b, a, b, b, a, a};
    for (int i = 0; i < 8; ++i) {
        Sprite* s = Sprite::createWithTexture(const_cast<Texture2D*>(order[i]));
        s->setScale(6);
        s->setOpacity(160);
        // Each sprite is 8 * 6 = 48 units wide but only 12 and 5 away from the last, so neighbours
        // overlap and a swapped pair changes the blended pixels.
        s->setPosition(40.0f + 12 * i, 40.0f + 5 * i);
        s->setRotation(11.0f * i);
        // The last two sprites share a texture and differ only in blend mode, which must be enough
        // to keep them apart.
        if (i == 6) s->setBlendMode(BlendMode::Additive);
        scene->addChild(s);
    }
    return scene;
}

std::vector<uint8_t> pixels(const SoftwareRenderer& r) {
    const uint8_t* p = r.getPixels();
    // Four bytes per pixel, copied out so that the result outlives the renderer it came from.
    return std::vector<uint8_t>(p, p + r.getWidth() * r.getHeight() * 4);
}

// The scene drawn one call per sprite, the picture a batched draw must match.
std::vector<uint8_t> drawnDirectly(Scene* scene) {
    SoftwareRenderer direct(200, 140, 1);
    // Size and background must equal those of the batched target, or the two buffers would differ
    // for reasons other than batching.
    direct.clear(Color4B(0, 0, 0, 255));
    scene->visit(direct, AffineTransform::IDENTITY);
    return pixels(direct);
}

TEST_F(BatchingRendererTest, InterleavedTexturesDrawTheSamePictureInFewerCalls) {
    Texture2D* a = solid(Color4B(255, 60, 20, 255));
    Texture2D* b = solid(Color4B(20, 90, 255, 255));
    Scene* scene = interleavedScene(a, b);

    // The same scene without batching gives the baseline of one call per sprite.
    RecordingRenderer unbatched;
    scene->visit(unbatched, AffineTransform::IDENTITY);

    SoftwareRenderer merged(200, 140, 1);
    merged.clear(Color4B(0, 0, 0, 255));
    BatchingRenderer batched(&merged);
    scene->visit(batched, AffineTransform::IDENTITY);
    // The last run is still waiting when the visit ends; without this the final sprite would be
    // missing from both the count and the picture.
    batched.flush();

    EXPECT_EQ(unbatched.batches.size(), 8u);
    // a a | b | a | b b | a (additive) | a
    EXPECT_EQ(batched.takeDrawCalls(), 6);
    // Taking the count also resets it, so each reading covers only the calls since the one before.
    EXPECT_EQ(batched.takeDrawCalls(), 0);
    EXPECT_EQ(pixels(merged), drawnDirectly(scene));
}

TEST_F(BatchingRendererTest, AClipChangeSendsWhatGatheredAndTrianglesKeepTheirOrder) {
    Texture2D* a = solid(Color4B(255, 255, 255, 255));
    RecordingRenderer target;
    BatchingRenderer batched(&target);
    Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i].x = static_cast<float>(i);
    batched.drawQuad(a, quad, BlendMode::Normal);
    batched.drawQuad(a, quad, BlendMode::Normal);
    ASSERT_TRUE(target.batches.empty());  // still gathering
    // The two waiting quads have to go out before the clip does, or they would be cut by a clip
    // they were not drawn under. They arrive as one batch of 2 * 2 = 4 triangles.
    batched.pushClip(Rect(0, 0, 10, 10));
    ASSERT_EQ(target.batches.size(), 1u);
    EXPECT_EQ(target.batches[0].triangleCount(), 4u);
    batched.drawQuad(a, quad, BlendMode::Normal);
    // The same rule on the way out: the third quad is sent while the clip still applies.
    batched.popClip();
    ASSERT_EQ(target.batches.size(), 2u);
    EXPECT_EQ(target.batches[1].clips.size(), 1u);  // drawn inside the clip it was given in
    ASSERT_EQ(target.ops.size(), 4u);
    EXPECT_EQ(target.ops[0], RecordingRenderer::Op::Draw);
    EXPECT_EQ(target.ops[1], RecordingRenderer::Op::PushClip);
    EXPECT_EQ(target.ops[2], RecordingRenderer::Op::Draw);
    EXPECT_EQ(target.ops[3], RecordingRenderer::Op::PopClip);
}

TEST_F(BatchingRendererTest, ABadIndexNeverReachesAnotherDrawsCorners) {
    // A triangle call with its corners at x 0..2, then a quad at x 100..103 in the same batch:
    // index 3 of the first call would be the quad's first corner.
    struct Case {
        uint16_t second[3];  // the first call's second triangle
        size_t triangles;
    };
    const Case cases[] = {
        {{0, 1, 2}, 4}, {{3, 1, 2}, 3}, {{0, 3, 2}, 3}, {{0, 1, 3}, 3}, {{0, 1, 65535}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second[0] << " " << c.second[1] << " " << c.second[2]);
        RecordingRenderer target;
        BatchingRenderer batched(&target);
        Vertex tri[3];
        for (int i = 0; i < 3; ++i) tri[i].x = static_cast<float>(i);
        const uint16_t indices[6] = {0, 1, 2, c.second[0], c.second[1], c.second[2]};
        batched.drawTriangles(nullptr, tri, 3, indices, 6, BlendMode::Normal);
        Vertex quad[4];
        for (int i = 0; i < 4; ++i) quad[i].x = 100.0f + i;
        batched.drawQuad(nullptr, quad, BlendMode::Normal);
        batched.flush();
        ASSERT_EQ(target.batches.size(), 1u);
        ASSERT_EQ(target.batches[0].triangleCount(), c.triangles);
        const std::vector<Vertex>& corners = target.batches[0].vertices;
        for (size_t k = 0; k + 6 < corners.size(); ++k)
            EXPECT_LT(corners[k].x, 3) << "corner " << k << " is the quad's";
    }
}

// 16-bit indices reach 65,536 vertices: 16,384 quads fill a batch and the next quad starts one of
// its own, its indices counted from its own corners.
TEST_F(BatchingRendererTest, AFullIndexRangeStartsTheNextBatch) {
    RecordingRenderer target;
    BatchingRenderer batched(&target);
    constexpr int kQuadsThatFit = 16384;
    Vertex quad[4];
    for (int q = 0; q <= kQuadsThatFit; ++q) {
        for (int i = 0; i < 4; ++i) {
            quad[i].x = static_cast<float>(q);
            quad[i].y = static_cast<float>(i);
        }
        batched.drawQuad(nullptr, quad, BlendMode::Normal);
    }
    batched.flush();
    ASSERT_EQ(target.batches.size(), 2u);
    EXPECT_EQ(target.batches[0].triangleCount(), 2u * kQuadsThatFit);
    EXPECT_EQ(target.batches[0].vertices.back().x, kQuadsThatFit - 1);
    ASSERT_EQ(target.batches[1].triangleCount(), 2u);
    for (const Vertex& v : target.batches[1].vertices) EXPECT_EQ(v.x, kQuadsThatFit);
}

// A label may replace, and so free, its texture after drawing it in the frame: the waiting draw
// keeps the texture alive until it is sent.
TEST_F(BatchingRendererTest, AWaitingDrawHoldsItsTexture) {
    Texture2D* texture = new Texture2D();
    const uint8_t green[4] = {0, 255, 0, 255};
    texture->initWithRawData(green, 1, 1);
    SoftwareRenderer target(4, 4, 1);
    target.clear(Color4B(0, 0, 0, 255));
    {
        BatchingRenderer batched(&target);
        Vertex quad[4];
        const float corners[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
        for (int i = 0; i < 4; ++i) {
            quad[i].x = corners[i][0];
            quad[i].y = corners[i][1];
            quad[i].u = corners[i][0] / 4;
            quad[i].v = corners[i][1] / 4;
        }
        batched.drawQuad(texture, quad, BlendMode::Normal);
        EXPECT_EQ(texture->getReferenceCount(), 2u);
        texture->release();  // its owner lets go mid-frame
        EXPECT_EQ(texture->getReferenceCount(), 1u);
        batched.flush();
    }
    EXPECT_EQ(target.getPixel(1, 1).g, 255);
    EXPECT_EQ(target.getPixel(1, 1).r, 0);
}

TEST_F(BatchingRendererTest, AFullyTransparentDrawIsDroppedAndDoesNotSplitABatch) {
    Texture2D* a = solid(Color4B(255, 60, 20, 255));
    Texture2D* b = solid(Color4B(20, 90, 255, 255));
    Scene* scene = interleavedScene(a, b);
    // The b between the first a's fades out (one corner still showing keeps the other b).
    auto& sprites = scene->getChildren();
    // Child 2 is the lone b between the first a's. With it gone, three a's stand next to each
    // other and merge.
    sprites[2]->setOpacity(0);
    Sprite* edge = Sprite::createWithTexture(b);
    edge->setPosition(150, 100);
    edge->setScale(4);
    edge->setOpacity(0);
    // Its blend mode differs from the sprite before it, so it would cost a call of its own if it
    // were not dropped.
    edge->setBlendMode(BlendMode::Additive);
    scene->addChild(edge);

    SoftwareRenderer merged(200, 140, 1);
    merged.clear(Color4B(0, 0, 0, 255));
    BatchingRenderer batched(&merged);
    scene->visit(batched, AffineTransform::IDENTITY);
    batched.flush();
    // a a a | b b | a (additive) | a
    EXPECT_EQ(batched.takeDrawCalls(), 4);
    EXPECT_EQ(pixels(merged), drawnDirectly(scene));

    RecordingRenderer target;
    BatchingRenderer corners(&target);
    Vertex quad[4];
    // The fourth corner keeps its default alpha, which is visible, so the first quad must survive.
    // Once that is 0 too, the second quad must vanish, and only the batch with b is left.
    quad[0].color.a = quad[1].color.a = quad[2].color.a = 0;
    corners.drawQuad(b, quad, BlendMode::Normal);  // one corner shows: the quad stays
    quad[3].color.a = 0;
    corners.drawQuad(a, quad, BlendMode::Normal);
    corners.flush();
    ASSERT_EQ(target.batches.size(), 1u);
    EXPECT_EQ(target.batches[0].texture, b);
}

Vertex corner(float x, float y) {
    Vertex v;
    v.x = x;
    v.y = y;
    return v;
}

TEST_F(BatchingRendererTest, FillIsTheAreaSentCutToTheClipAndTheBounds) {
    Texture2D* a = solid(Color4B(255, 60, 20, 255));
    // A 40 x 20 quad at (10, 10), and a triangle of half a 10 x 10 square at (100, 100).
    const Vertex quad[4] = {corner(10, 10), corner(50, 10), corner(50, 30), corner(10, 30)};
    const Vertex triangle[3] = {corner(100, 100), corner(110, 100), corner(110, 110)};
    const uint16_t indices[3] = {0, 1, 2};
    struct Case {
        const char* label;
        std::vector<Rect> clips;
        bool bounded;
        long long filled;
    } cases[] = {
        {"whole", {}, false, 800 + 50},
        {"clip cuts the quad in half and hides the triangle", {Rect(30, 0, 60, 100)}, false, 400},
        {"nested clips meet", {Rect(0, 0, 40, 200), Rect(20, 15, 100, 100)}, false, 20 * 15},
        {"bounds keep the triangle's first 6 columns", {}, true, 800 + 6 * 6 / 2},
        {"an empty clip hides everything", {Rect(60, 60, 0, 0)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingRenderer target;
        BatchingRenderer batched(&target);
        if (c.bounded) batched.setBounds(Rect(0, 0, 106, 200));
        for (const Rect& clip : c.clips) batched.pushClip(clip);
        batched.drawQuad(a, quad, BlendMode::Normal);
        batched.drawTriangles(a, triangle, 3, indices, 3, BlendMode::Normal);
        for (size_t i = 0; i < c.clips.size(); ++i) batched.popClip();
        batched.flush();
        EXPECT_EQ(batched.takeFilledPixels(), c.filled);
        EXPECT_EQ(batched.takeFilledPixels(), 0);
    }

    // Overdraw counts each time; a draw dropped for being transparent fills nothing, and nothing
    // counts without a target to send it to.
    RecordingRenderer target;
    BatchingRenderer batched(&target);
    batched.drawQuad(a, quad, BlendMode::Normal);
    batched.drawQuad(a, quad, BlendMode::Additive);
    Vertex faded[4] = {quad[0], quad[1], quad[2], quad[3]};
    for (Vertex& v : faded) v.color.a = 0;
    batched.drawQuad(a, faded, BlendMode::Normal);
    batched.flush();
    EXPECT_EQ(batched.takeFilledPixels(), 1600);
    BatchingRenderer nowhere(nullptr);
    nowhere.drawQuad(a, quad, BlendMode::Normal);
    nowhere.flush();
    EXPECT_EQ(nowhere.takeFilledPixels(), 0);
}

TEST_F(BatchingRendererTest, TheDirectorCountsTheCallsOfAFrame) {
    Texture2D* a = solid(Color4B(255, 60, 20, 255));
    Texture2D* b = solid(Color4B(20, 90, 255, 255));
    RecordingRenderer target;
    driver.setRenderer(&target);
    director()->runWithScene(interleavedScene(a, b));
    driver.step();
    EXPECT_EQ(director()->getDrawCalls(), 6);
    EXPECT_EQ(target.batches.size(), 6u);
    // Eight 48 x 48 sprites, wholly on screen whatever their turn.
    EXPECT_EQ(director()->getFilledPixels(), 8 * 48 * 48);
    driver.setRenderer(nullptr);
}

}  // namespace
