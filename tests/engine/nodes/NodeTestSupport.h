#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/HeadlessTest.h"
#include "support/RecordingRenderer.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Node.h"
#include "tide/scene/Scene.h"

namespace nodetest {

using namespace tide;

// A texture whose pixel (x, y) (y down) has the colour colourAt(x, y), so that a test can tell
// which texel a texture coordinate lands on.
inline Color4B colourAt(int x, int y) {
    return Color4B(static_cast<uint8_t>(x * 7 + 1), static_cast<uint8_t>(y * 11 + 1), 99, 255);
}

inline RefPtr<Texture2D> makeTexture(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color4B c = colourAt(x, y);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    auto* texture = new Texture2D();
    texture->initWithRawData(pixels.data(), width, height);
    RefPtr<Texture2D> held(texture);
    texture->release();
    return held;
}

// The texel under (u, v).
inline Color4B sample(const Texture2D& texture, float u, float v) {
    int x = std::min(texture.getPixelsWide() - 1,
                     std::max(0, static_cast<int>(std::floor(u * texture.getPixelsWide()))));
    int y = std::min(texture.getPixelsHigh() - 1,
                     std::max(0, static_cast<int>(std::floor(v * texture.getPixelsHigh()))));
    const uint8_t* p =
        texture.getPixels() + (static_cast<size_t>(y) * texture.getPixelsWide() + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Texture coordinates at a fraction (s, t) across a quad given as bottom-left, bottom-right,
// top-right, top-left (t = 0 at the bottom).
inline Vec2 uvAcross(const Vertex* q, float s, float t) {
    auto lerp = [](float a, float b, float f) { return a + (b - a) * f; };
    const float bu = lerp(q[0].u, q[1].u, s), bv = lerp(q[0].v, q[1].v, s);
    const float tu = lerp(q[3].u, q[2].u, s), tv = lerp(q[3].v, q[2].v, s);
    return Vec2(lerp(bu, tu, t), lerp(bv, tv, t));
}

// Summed area of a batch's triangles.
inline float area(const RecordingRenderer::Batch& batch) {
    float total = 0;
    for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3) {
        const Vertex &a = batch.vertices[i], &b = batch.vertices[i + 1], &c = batch.vertices[i + 2];
        total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return total;
}

// A running scene with a recording renderer; draw() renders one frame.
class NodeTest : public HeadlessTest {
  protected:
    void SetUp() override {
        scene = Scene::create();
        director()->runWithScene(scene);
        driver.setRenderer(&renderer);
        driver.step(1);
        renderer.clear();
    }
    void TearDown() override { driver.setRenderer(nullptr); }

    // Draws `node` alone, in world space.
    void drawNode(Node* node) {
        renderer.clear();
        node->visit(renderer, AffineTransform::IDENTITY);
    }
    void frame(int count = 1) {
        renderer.clear();
        driver.step(count);
    }

    Scene* scene = nullptr;
    RecordingRenderer renderer;
};

}  // namespace nodetest
