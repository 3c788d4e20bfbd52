#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "tide/backend/SoftwareRenderer.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/resources/Image.h"
#include "tide/resources/Texture2D.h"

using namespace tide;

namespace {

// Bottom-left, bottom-right, top-right, top-left, with v = 0 on the top row of the texture.
void quad(Vertex out[4], float x0, float y0, float x1, float y1, Color4B color = Color4B::WHITE) {
    out[0] = {x0, y0, 0, 1, color};
    out[1] = {x1, y0, 1, 1, color};
    out[2] = {x1, y1, 1, 0, color};
    out[3] = {x0, y1, 0, 0, color};
}

RefPtr<Texture2D> makeTexture(int w, int h, const std::vector<Color4B>& texels) {
    std::vector<uint8_t> rgba;
    for (const Color4B& c : texels) rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    RefPtr<Texture2D> t(new Texture2D());
    t->release();  // the RefPtr holds the only reference
    EXPECT_TRUE(t->initWithRawData(rgba.data(), w, h));
    return t;
}

::testing::AssertionResult samePixel(const Color4B& got, const Color4B& want, int tolerance = 0) {
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && near(got.a, want.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
           << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
           << int(want.a) << ")";
}

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kYellow(255, 255, 0, 255);

}  // namespace

TEST(SoftwareRendererTest, BlendsStraightAlphaSourceOverAndAdditive) {
    struct Case {
        const char* name;
        Color4B destination;
        Color4B source;  // vertex colour of an untextured quad
        BlendMode blend;
        Color4B expected;
    };
    const Case cases[] = {
        {"opaque replaces",
         {10, 20, 30, 255},
         {200, 100, 50, 255},
         BlendMode::Normal,
         {200, 100, 50, 255}},
        {"half over black", {0, 0, 0, 255}, {255, 0, 0, 128}, BlendMode::Normal, {128, 0, 0, 255}},
        {"half over white",
         {255, 255, 255, 255},
         {0, 0, 0, 128},
         BlendMode::Normal,
         {127, 127, 127, 255}},
        {"invisible keeps",
         {10, 20, 30, 255},
         {255, 255, 255, 0},
         BlendMode::Normal,
         {10, 20, 30, 255}},
        {"half over transparent",
         {0, 0, 0, 0},
         {255, 255, 255, 128},
         BlendMode::Normal,
         {128, 128, 128, 128}},
        {"additive adds colour times alpha",
         {100, 100, 100, 255},
         {255, 0, 0, 128},
         BlendMode::Additive,
         {228, 100, 100, 255}},
        {"additive saturates",
         {200, 200, 200, 255},
         {255, 255, 255, 255},
         BlendMode::Additive,
         {255, 255, 255, 255}},
        {"additive keeps destination alpha",
         {0, 0, 0, 0},
         {255, 255, 255, 255},
         BlendMode::Additive,
         {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareRenderer r(4, 4);
        r.clear(c.destination);
        Vertex q[4];
        quad(q, 0, 0, 4, 4, c.source);
        r.drawQuad(nullptr, q, c.blend);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_TRUE(samePixel(r.getPixel(x, y), c.expected, 1));
    }
}

TEST(SoftwareRendererTest, VertexColourModulatesTexelsAndTextureAlpha) {
    auto texture = makeTexture(1, 1, {Color4B(200, 100, 50, 128)});
    SoftwareRenderer r(2, 2);
    r.clear(Color4B(0, 0, 0, 255));
    Vertex q[4];
    quad(q, 0, 0, 2, 2, Color4B(128, 255, 0, 255));
    r.drawQuad(texture.get(), q, BlendMode::Normal);
    // (100, 100, 0) at alpha 128 over black.
    EXPECT_TRUE(samePixel(r.getPixel(1, 1), Color4B(50, 50, 0, 255), 1));

    // Vertex alpha multiplies the texel's alpha.
    r.clear(Color4B(0, 0, 0, 255));
    quad(q, 0, 0, 2, 2, Color4B(255, 255, 255, 128));
    auto opaque = makeTexture(1, 1, {Color4B(255, 255, 255, 255)});
    r.drawQuad(opaque.get(), q, BlendMode::Normal);
    EXPECT_TRUE(samePixel(r.getPixel(0, 0), Color4B(128, 128, 128, 255), 1));
}

TEST(SoftwareRendererTest, MapsTextureCoordinatesThroughAnyAffineTransform) {
    // Red, green on the top row; blue, yellow below.
    auto texture = makeTexture(2, 2, {kRed, kGreen, kBlue, kYellow});
    SoftwareRenderer r(8, 8);
    r.setFilter(SoftwareRenderer::Filter::Nearest);
    Vertex q[4];
    quad(q, 0, 0, 8, 8);
    r.drawQuad(texture.get(), q, BlendMode::Normal);
    // Design y is up, so the texture's top row lands on the buffer's top rows.
    EXPECT_TRUE(samePixel(r.getPixel(1, 1), kRed));
    EXPECT_TRUE(samePixel(r.getPixel(6, 1), kGreen));
    EXPECT_TRUE(samePixel(r.getPixel(1, 6), kBlue));
    EXPECT_TRUE(samePixel(r.getPixel(6, 6), kYellow));

    // The same quad turned 90 degrees clockwise about its centre: the top-left texel moves to the
    // top-right corner.
    r.clear(Color4B::TRANSPARENT_BLACK);
    AffineTransform turn = AffineTransform::translation(4, 4)
                               .concat(AffineTransform::rotationClockwise(90))
                               .concat(AffineTransform::translation(-4, -4));
    for (Vertex& v : q) {
        Vec2 p = turn.apply(Vec2(v.x, v.y));
        v.x = p.x;
        v.y = p.y;
    }
    r.drawQuad(texture.get(), q, BlendMode::Normal);
    EXPECT_TRUE(samePixel(r.getPixel(6, 1), kRed));
    EXPECT_TRUE(samePixel(r.getPixel(6, 6), kGreen));
    EXPECT_TRUE(samePixel(r.getPixel(1, 1), kBlue));
    EXPECT_TRUE(samePixel(r.getPixel(1, 6), kYellow));
}

TEST(SoftwareRendererTest, ShearedTriangleSamplesWhereTheInverseTransformPoints) {
    // A 16x16 gradient texture (red = column * 16, green = row * 16) drawn through a shear and a
    // scale; each covered pixel must show the texel its centre maps back to.
    std::vector<Color4B> texels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texels.push_back(Color4B(x * 16, y * 16, 0, 255));
    auto texture = makeTexture(16, 16, texels);
    AffineTransform m{1.5f, 0.4f, 0.7f, 1.2f, 3, 2};  // texture pixel (x, y up) -> design
    SoftwareRenderer r(64, 64);
    r.setFilter(SoftwareRenderer::Filter::Nearest);
    Vertex q[4];
    const Vec2 corners[4] = {{0, 0}, {16, 0}, {16, 16}, {0, 16}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.apply(corners[i]);
        q[i] = {p.x, p.y, corners[i].x / 16, 1 - corners[i].y / 16, Color4B::WHITE};
    }
    r.drawQuad(texture.get(), q, BlendMode::Normal);
    AffineTransform inverse = m.invert();
    int checked = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            Vec2 t = inverse.apply(Vec2(x + 0.5f, 64 - (y + 0.5f)));
            // Stay clear of texel borders, where rounding may pick either neighbour.
            float fx = t.x - std::floor(t.x), fy = t.y - std::floor(t.y);
            if (t.x < 0 || t.y < 0 || t.x >= 16 || t.y >= 16) continue;
            if (fx < 0.05f || fx > 0.95f || fy < 0.05f || fy > 0.95f) continue;
            int column = int(t.x), row = 15 - int(t.y);
            ASSERT_TRUE(samePixel(r.getPixel(x, y), Color4B(column * 16, row * 16, 0, 255)))
                << "pixel " << x << "," << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 250);  // about 390 covered pixels, less the skipped borders
}

TEST(SoftwareRendererTest, BilinearFilterBlendsNeighbouringTexelsAndClampsAtEdges) {
    auto texture = makeTexture(2, 1, {Color4B(0, 0, 0, 255), Color4B(255, 255, 255, 255)});
    SoftwareRenderer r(4, 1);
    Vertex q[4];
    quad(q, 0, 0, 4, 1);
    r.drawQuad(texture.get(), q, BlendMode::Normal);
    const int expected[4] = {0, 64, 191, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(
            samePixel(r.getPixel(x, 0), Color4B(expected[x], expected[x], expected[x], 255), 1))
            << "column " << x;
}

// A backdrop drawn one texel to a pixel is copied where it is opaque, blended where it is not,
// and both ways give the texels themselves over the background as source-over would.
TEST(SoftwareRendererTest, AnOpaquePictureDrawnOneToOneComesOutAsItsTexels) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> channel(0, 255);
    const int w = 37, h = 5;
    std::vector<Color4B> texels;
    for (int i = 0; i < w * h; ++i)
        texels.push_back(Color4B(channel(random), channel(random), channel(random), 255));
    texels[9] = Color4B(200, 10, 10, 0);       // clear: the background stays
    texels[w + 20] = Color4B(250, 0, 0, 128);  // half: blended
    auto texture = makeTexture(w, h, texels);
    const Color4B background(0, 0, 100, 255);
    SoftwareRenderer r(w + 6, h + 4);
    r.clear(background);
    Vertex q[4];
    quad(q, 3, 2, 3 + w, 2 + h);  // rows from the top: 2..6
    r.drawQuad(texture.get(), q, BlendMode::Normal);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B want = texels[y * w + x];
            if (want.a == 0) want = background;
            if (want.a == 128) want = Color4B(125, 0, 50, 255);  // 250 * 128 / 255, 100 * 127 / 255
            ASSERT_TRUE(samePixel(r.getPixel(3 + x, 2 + y), want)) << x << ", " << y;
        }
    EXPECT_TRUE(samePixel(r.getPixel(2, 2), background));
    EXPECT_TRUE(samePixel(r.getPixel(3 + w, 2 + h - 1), background));
}

TEST(SoftwareRendererTest, TrianglesSharingEdgesCoverEveryPixelExactlyOnce) {
    // A jittered grid of points, larger than the buffer, cut into triangles along both diagonals
    // alternately; drawn additively at +1 per cover, every pixel must end at exactly 1.
    const int kCells = 7;
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> jitter(-3.3f, 3.3f);
    std::vector<Vertex> points;
    for (int j = 0; j <= kCells; ++j) {
        for (int i = 0; i <= kCells; ++i) {
            bool border = i == 0 || j == 0 || i == kCells || j == kCells;
            float x = -4 + i * 10.0f + (border ? 0 : jitter(random));
            float y = -4 + j * 10.0f + (border ? 0 : jitter(random));
            points.push_back({x, y, 0, 0, Color4B(1, 1, 1, 255)});
        }
    }
    std::vector<uint16_t> indices;
    for (int j = 0; j < kCells; ++j) {
        for (int i = 0; i < kCells; ++i) {
            uint16_t a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
            if ((i + j) % 2)
                indices.insert(indices.end(), {a, b, d, a, d, c});
            else
                indices.insert(indices.end(), {a, b, c, b, d, c});
        }
    }
    // Every other triangle wound the other way: coverage must not depend on winding.
    for (size_t t = 0; t < indices.size(); t += 6) std::swap(indices[t + 1], indices[t + 2]);

    for (float scale : {1.0f, 0.37f, 2.5f}) {
        SCOPED_TRACE(scale);
        SoftwareRenderer r(60, 60);
        r.setDesignViewport(Rect(0, 0, 60 / scale, 60 / scale));
        r.clear(Color4B(0, 0, 0, 255));
        std::vector<Vertex> scaled = points;
        for (Vertex& v : scaled) v.x /= scale, v.y /= scale;
        r.drawTriangles(nullptr, scaled.data(), scaled.size(), indices.data(), indices.size(),
                        BlendMode::Additive);
        int wrong = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) wrong += r.getPixel(x, y).r != 1;
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SoftwareRendererTest, ClipsToNestedRectanglesInDesignSpace) {
    SoftwareRenderer r(20, 20);
    r.setDesignViewport(Rect(0, 0, 10, 10));  // two buffer pixels per design pixel
    r.clear(Color4B(0, 0, 0, 255));
    Vertex q[4];
    quad(q, 0, 0, 10, 10, kRed);
    r.pushClip(Rect(1, 1, 5, 5));    // buffer columns 2..11, rows 8..17
    r.pushClip(Rect(3, 0, 10, 10));  // intersected: columns 6..11
    r.drawQuad(nullptr, q, BlendMode::Normal);
    r.popClip();
    EXPECT_EQ(r.getClipBox().x0, 2);
    EXPECT_EQ(r.getClipBox().y0, 8);
    EXPECT_EQ(r.getClipBox().x1, 12);
    EXPECT_EQ(r.getClipBox().y1, 18);
    r.popClip();
    r.popClip();  // one pop too many is harmless
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            bool inside = x >= 6 && x < 12 && y >= 8 && y < 18;
            ASSERT_EQ(r.getPixel(x, y).r, inside ? 255 : 0) << x << "," << y;
        }
    }

    // An empty clip draws nothing; after popping it the whole buffer is open again.
    r.pushClip(Rect(4, 4, 0, 3));
    r.drawQuad(nullptr, q, BlendMode::Additive);
    EXPECT_EQ(r.getPixel(0, 0).r, 0);
    r.popClip();
    quad(q, 0, 0, 10, 10, kBlue);
    r.drawQuad(nullptr, q, BlendMode::Normal);
    EXPECT_TRUE(samePixel(r.getPixel(0, 0), kBlue));
    EXPECT_TRUE(samePixel(r.getPixel(19, 19), kBlue));
}

// Pixel centres that lie exactly on a shared edge belong to exactly one of the two shapes: on a
// diagonal, an anti-diagonal and a horizontal and a vertical edge through a row of centres.
TEST(SoftwareRendererTest, EdgesThroughPixelCentresAreDrawnOnce) {
    const Color4B one(1, 1, 1, 255);
    auto v = [&](float x, float y) { return Vertex{x, y, 0, 0, one}; };
    struct Case {
        const char* name;
        std::vector<Vertex> points;
        std::vector<uint16_t> indices;
    };
    const std::vector<Case> cases = {
        {"diagonal", {v(0, 0), v(10, 0), v(10, 10), v(0, 10)}, {0, 1, 2, 0, 2, 3}},
        {"anti-diagonal", {v(0, 0), v(10, 0), v(10, 10), v(0, 10)}, {0, 1, 3, 1, 2, 3}},
        {"horizontal and vertical",
         {v(0, 0), v(5.5f, 0), v(10, 0), v(0, 5.5f), v(5.5f, 5.5f), v(10, 5.5f), v(0, 10),
          v(5.5f, 10), v(10, 10)},
         {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4, 3, 4, 7, 3, 7, 6, 4, 5, 8, 4, 8, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareRenderer r(10, 10);
        r.setDesignViewport(Rect(0, 0, 10, 10));
        r.clear(Color4B(0, 0, 0, 255));
        r.drawTriangles(nullptr, c.points.data(), c.points.size(), c.indices.data(),
                        c.indices.size(), BlendMode::Additive);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) ASSERT_EQ(r.getPixel(x, y).r, 1) << x << "," << y;
    }
}

// A clip and a quad over the same rectangle cover the same pixels, also when its edges fall on
// pixel centres; nested clips cover what the quad of their intersection covers.
TEST(SoftwareRendererTest, AClipCoversThePixelsOfTheQuadOverTheSameRectangle) {
    auto covered = [](const std::vector<Rect>& clips, const Rect* shape) {
        SoftwareRenderer r(12, 12);
        r.setDesignViewport(Rect(0, 0, 12, 12));
        r.clear(Color4B(0, 0, 0, 255));
        for (const Rect& c : clips) r.pushClip(c);
        Vertex q[4];
        if (shape)
            quad(q, shape->getMinX(), shape->getMinY(), shape->getMaxX(), shape->getMaxY(), kRed);
        else
            quad(q, 0, 0, 12, 12, kRed);
        r.drawQuad(nullptr, q, BlendMode::Normal);
        std::vector<int> pixels;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) pixels.push_back(r.getPixel(x, y).r);
        return pixels;
    };
    for (const Rect& rect : {Rect(2.5f, 2.5f, 5, 5), Rect(2.25f, 3.75f, 4.5f, 4.5f),
                             Rect(1, 1, 8, 8), Rect(0.5f, 6.5f, 11, 1)}) {
        SCOPED_TRACE(testing::Message() << rect.origin.x << "," << rect.origin.y);
        EXPECT_EQ(covered({rect}, nullptr), covered({}, &rect));
    }
    // An inner clip reaching past the outer one on each side in turn is cut to the outer one.
    struct Nested {
        const char* side;
        Rect outer, inner, both;
    };
    const Rect outer(3.5f, 2.5f, 5, 5);
    const Nested nested[] = {
        {"left and top", Rect(1.5f, 2.5f, 6, 6), Rect(3.5f, 0.5f, 8, 5), Rect(3.5f, 2.5f, 4, 3)},
        {"left", outer, Rect(0.5f, 3.5f, 6, 2), Rect(3.5f, 3.5f, 3, 2)},
        {"right", outer, Rect(5.5f, 3.5f, 6, 2), Rect(5.5f, 3.5f, 3, 2)},
        {"bottom", outer, Rect(4.5f, 0.5f, 2, 5), Rect(4.5f, 2.5f, 2, 3)},
        {"top", outer, Rect(4.5f, 4.5f, 2, 7), Rect(4.5f, 4.5f, 2, 3)},
    };
    for (const Nested& n : nested) {
        SCOPED_TRACE(n.side);
        EXPECT_EQ(covered({n.outer, n.inner}, nullptr), covered({}, &n.both));
    }
}

TEST(SoftwareRendererTest, SkipsMalformedTrianglesAndDrawsTheRest) {
    SoftwareRenderer r(4, 4);
    r.clear(Color4B(0, 0, 0, 255));
    const float nan = std::nanf("");
    Vertex v[5] = {{0, 0, 0, 0, kRed},
                   {4, 0, 0, 0, kRed},
                   {4, 4, 0, 0, kRed},
                   {nan, 0, 0, 0, kRed},
                   {1e30f, 1e30f, 0, 0, kRed}};
    const uint16_t indices[] = {0, 1, 9,  // index past the vertices
                                0, 1, 3,  // not a number
                                0, 4, 1,  // far beyond any buffer
                                0, 0, 2,  // no area
                                0, 1, 2,  // the one good triangle
                                0, 1};    // a dangling pair
    r.drawTriangles(nullptr, v, 5, indices, sizeof(indices) / sizeof(indices[0]),
                    BlendMode::Additive);
    EXPECT_EQ(r.getPixel(3, 3).r, 255);  // below the diagonal: drawn once
    EXPECT_EQ(r.getPixel(0, 0).r, 0);    // above it: untouched
}

TEST(SoftwareRendererTest, CapturesTheBufferAsAnImage) {
    AutoreleasePool pool;
    SoftwareRenderer r(3, 2);
    r.clear(Color4B(1, 2, 3, 255));
    Image* image = r.createImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_EQ(image->getData()[4], 1);
    EXPECT_EQ(image->getData()[6], 3);
}

TEST(SoftwareRendererTest, PictureDoesNotDependOnTheNumberOfThreads) {
    std::vector<Color4B> texels;
    for (int i = 0; i < 64; ++i) texels.push_back(Color4B(i * 4, 255 - i * 4, 90, i * 4));
    auto texture = makeTexture(8, 8, texels);
    std::mt19937 random(99);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Vertex> quads;
    for (int i = 0; i < 300; ++i) {
        float x = unit(random) * 200 - 20, y = unit(random) * 130 - 20, s = 5 + unit(random) * 40;
        Color4B tint(255 * unit(random), 255 * unit(random), 255, 255 * unit(random));
        Vertex q[4];
        quad(q, x, y, x + s, y + s * 0.7f, tint);
        q[2].color = Color4B::WHITE;  // some quads with varying colour
        quads.insert(quads.end(), q, q + 4);
    }
    std::vector<uint8_t> pictures[2];
    const int threads[2] = {1, 4};
    for (int k = 0; k < 2; ++k) {
        SoftwareRenderer r(173, 97, threads[k]);
        r.clear(Color4B(0, 0, 40, 255));
        for (size_t i = 0; i < quads.size(); i += 4) {
            if (i == 400) r.pushClip(Rect(30, 20, 90, 50));
            r.drawQuad(i % 12 ? texture.get() : nullptr, &quads[i],
                       i % 3 ? BlendMode::Normal : BlendMode::Additive);
        }
        r.popClip();
        pictures[k].assign(r.getPixels(), r.getPixels() + 173 * 97 * 4);
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// Frames drawn back to back hand the threads a new job each time; a thread that wakes late must
// find nothing of a job that has finished, or an old frame's triangles would reach a new one.
TEST(SoftwareRendererTest, FramesInQuickSuccessionMatchOneThreadEveryTime) {
    const int w = 96, h = 320;  // twenty bands of rows to share out
    SoftwareRenderer one(w, h, 1), four(w, h, 4);
    for (int frame = 0; frame < 100; ++frame) {
        for (SoftwareRenderer* r : {&one, &four}) {
            r->clear(Color4B(0, 0, frame, 255));
            for (int i = 0; i < 12; ++i) {
                Vertex q[4];
                float x = static_cast<float>((frame * 7 + i * 13) % 80) - 10;
                float y = static_cast<float>(i * 27 - 10);
                quad(q, x, y, x + 40, y + 45, Color4B(255, frame, i * 20, 200));
                r->drawQuad(nullptr, q, BlendMode::Normal);
            }
        }
        ASSERT_EQ(std::memcmp(one.getPixels(), four.getPixels(), w * h * 4), 0)
            << "frame " << frame;
    }
}
