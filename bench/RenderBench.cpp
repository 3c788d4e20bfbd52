#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "tide/backend/SoftwareRenderer.h"
#include "tide/backend/sdl/SdlRenderer.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Geometry.h"
#include "tide/core/BatchingRenderer.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Label.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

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

Texture2D* textureOf(const std::vector<uint8_t>& rgba, int w, int h) {
    auto* t = new Texture2D();
    t->initWithRawData(rgba.data(), w, h);
    t->autorelease();
    return t;
}

// One busy frame: 500 rotated, tinted 64x64 sprites (one in ten additive) and 50 labels in the
// default font, drawn from the node tree into 1024 x 576 by `draw` (which also clears and
// finishes the frame).
template <typename Draw>
void busyFrames(benchmark::State& state, Draw draw) {
    AutoreleasePool pool;
    RefPtr<Scene> scene(Scene::create());
    Texture2D* sprite = textureOf(spritePixels(64), 64, 64);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::createWithTexture(sprite);
        s->setPosition(1024 * unit(random), 576 * unit(random));
        s->setRotation(360 * unit(random));
        s->setColor(
            Color3B(155 + 100 * unit(random), 155 + 100 * unit(random), 155 + 100 * unit(random)));
        s->setOpacity(static_cast<uint8_t>(200 + 55 * unit(random)));
        if (i % 10 == 0) s->setBlendMode(BlendMode::Additive);
        scene->addChild(s);
    }
    for (int i = 0; i < 50; ++i) {
        Label* label =
            Label::createWithSystemFont("Score " + std::to_string(100000 + i * 7919), "", 20);
        label->setPosition(1024 * unit(random), 576 * unit(random));
        label->setColor(Color3B(255, 230, 120));
        scene->addChild(label);
    }
    pool.clear();
    for (auto _ : state) {
        draw(scene.get());
        benchmark::ClobberMemory();
    }
}

// The software capture: every draw call straight into the renderer, or merged first.
void renderBusyFrames(benchmark::State& state, int threads, bool batched = false) {
    SoftwareRenderer renderer(1024, 576, threads);
    BatchingRenderer batcher(&renderer);
    busyFrames(state, [&](Scene* scene) {
        renderer.clear(Color4B(0, 40, 80, 255));
        if (batched) {
            scene->visit(batcher, AffineTransform::IDENTITY);
            batcher.flush();
        } else {
            scene->visit(renderer, AffineTransform::IDENTITY);
        }
        renderer.flush();
        benchmark::DoNotOptimize(renderer.getPixels());
    });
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

// The frame as the game draws it: draws sharing a texture and blend mode merged first.
static void BM_RenderBusyFrameBatched(benchmark::State& state) {
    renderBusyFrames(state, 0, true);
}
BENCHMARK(BM_RenderBusyFrameBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

// For comparison, SDL's own software renderer drawing the same frame (batched, through the
// window's SdlRenderer) into a surface of the same size. It leaves out the copy to a window.
static void BM_RenderBusyFrameSdlSoftware(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 576, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdl) {
        state.SkipWithError("SDL_CreateSoftwareRenderer failed");
        if (surface) SDL_FreeSurface(surface);
        return;
    }
    {
        SdlRenderer renderer(sdl);
        renderer.setDesignViewport(Rect(0, 0, 1024, 576));
        BatchingRenderer batcher(&renderer);
        busyFrames(state, [&](Scene* scene) {
            renderer.beginFrame(Color4B(0, 40, 80, 255));
            scene->visit(batcher, AffineTransform::IDENTITY);
            batcher.flush();
            renderer.present();
            benchmark::DoNotOptimize(surface->pixels);
        });
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderBusyFrameSdlSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();
