#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "tide/backend/SoftwareRenderer.h"
#include "tide/base/Geometry.h"
#include "tide/resources/Texture2D.h"

using namespace tide;

namespace {

// A round, soft-edged 64x64 picture with a transparent surround, like a fish or a coin.
std::vector<uint8_t> spritePixels(int size) {
    std::vector<uint8_t> rgba(size * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy) * 2;
            uint8_t* p = &rgba[(y * size + x) * 4];
            p[0] = static_cast<uint8_t>(255 * (1 - d / 2));
            p[1] = static_cast<uint8_t>(128 + 127 * dx * 2);
            p[2] = static_cast<uint8_t>(200);
            p[3] = static_cast<uint8_t>(d >= 1 ? 0 : (d > 0.9f ? 255 * (1 - d) * 10 : 255));
        }
    }
    return rgba;
}

// White glyph-like strokes on transparency, the way a rendered text line arrives.
std::vector<uint8_t> labelPixels(int width, int height) {
    std::vector<uint8_t> rgba(width * height * 4, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba[(y * width + x) * 4 + 3] = ((x / 3 + y / 4) % 3 == 0 && (x % 14) < 10) ? 255 : 0;
    return rgba;
}

void quadAt(Vertex q[4], const Vec2& centre, float w, float h, float degrees, Color4B color) {
    AffineTransform m = AffineTransform::translation(centre.x, centre.y)
                            .concat(AffineTransform::rotationClockwise(degrees));
    const Vec2 corners[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = m.apply(corners[i]);
        q[i] = {p.x, p.y, uv[i][0], uv[i][1], color};
    }
}

// One busy frame of the software capture: 500 rotated, tinted 64x64 sprites (a few additive) and
// 50 text lines over a cleared 1024 x 576 buffer.
void renderBusyFrames(benchmark::State& state, int threads) {
    RefPtr<Texture2D> sprite(new Texture2D());
    sprite->release();
    std::vector<uint8_t> spriteRgba = spritePixels(64);
    sprite->initWithRawData(spriteRgba.data(), 64, 64);
    RefPtr<Texture2D> label(new Texture2D());
    label->release();
    std::vector<uint8_t> labelRgba = labelPixels(160, 28);
    label->initWithRawData(labelRgba.data(), 160, 28);

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Vertex> sprites(500 * 4), labels(50 * 4);
    for (int i = 0; i < 500; ++i) {
        Color4B tint(155 + 100 * unit(random), 155 + 100 * unit(random), 155 + 100 * unit(random),
                     200 + 55 * unit(random));
        quadAt(&sprites[i * 4], Vec2(1024 * unit(random), 576 * unit(random)), 64, 64,
               360 * unit(random), tint);
    }
    for (int i = 0; i < 50; ++i)
        quadAt(&labels[i * 4], Vec2(1024 * unit(random), 576 * unit(random)), 160, 28, 0,
               Color4B(255, 230, 120, 255));

    SoftwareRenderer renderer(1024, 576, threads);
    for (auto _ : state) {
        renderer.clear(Color4B(0, 40, 80, 255));
        for (int i = 0; i < 500; ++i)
            renderer.drawQuad(sprite.get(), &sprites[i * 4],
                              i % 10 == 0 ? BlendMode::Additive : BlendMode::Normal);
        for (int i = 0; i < 50; ++i)
            renderer.drawQuad(label.get(), &labels[i * 4], BlendMode::Normal);
        benchmark::DoNotOptimize(renderer.getPixels());
        benchmark::ClobberMemory();
    }
}

}  // namespace

// As the capture runs: the renderer picks its thread count.
static void BM_RenderBusyFrame(benchmark::State& state) {
    renderBusyFrames(state, 0);
}
BENCHMARK(BM_RenderBusyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame on one thread, the cost per pixel without the bands shared out.
static void BM_RenderBusyFrameOneThread(benchmark::State& state) {
    renderBusyFrames(state, 1);
}
BENCHMARK(BM_RenderBusyFrameOneThread)->Unit(benchmark::kMillisecond);
