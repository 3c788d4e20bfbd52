/*
 * Measures what scene nodes cost on the CPU, with no drawing: emitting sprites, giving a label new
 * text, and stepping and emitting particles. The sprite and particle cases visit their nodes with
 * a renderer that only adds up index counts. Each benchmark resets the shared Director before and
 * after its run, so that no scene carries over to the next.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tide/backend/Renderer.h"
#include "tide/core/Director.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Label.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// Takes the triangles and drops them: what is left is the nodes' own cost of emitting.
class DiscardingRenderer : public Renderer {
  public:
    void drawTriangles(const Texture2D*, const Vertex*, size_t, const uint16_t*, size_t indexCount,
                       BlendMode) override {
        // The running sum gives the visits a result that the benchmarks read after their loops.
        indices += indexCount;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    size_t indices = 0;
};

RefPtr<Texture2D> benchTexture() {
    std::vector<uint8_t> pixels(64 * 32 * 4, 200);
    RefPtr<Texture2D> texture(new Texture2D());
    // The RefPtr holds its own reference, so the one from new is given back and the texture goes
    // away with the last RefPtr.
    texture->release();
    texture->initWithRawData(pixels.data(), 64, 32);
    return texture;
}

}  // namespace

// Emitting one frame of 2,000 rotated, tinted sprites (the scene walk included).
static void BM_EmitSprites2000(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    RefPtr<Texture2D> texture = benchTexture();
    for (int i = 0; i < 2000; ++i) {
        Sprite* sprite = Sprite::createWithTexture(texture.get());
        // Positions wrap at 1024 and 576: sprite 1500 sits at (476, 348).
        sprite->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 576));
        sprite->setRotation(static_cast<float>(i % 360));
        sprite->setColor(Color3B(255, 200, 100));
        sprite->setFlippedX(i % 2 == 0);
        scene->addChild(sprite);
    }
    // One frame of zero length before timing, so first-frame work on the new sprites stays out of
    // the loop.
    director->mainLoop(0);
    DiscardingRenderer renderer;
    for (auto _ : state) {
        scene->visit(renderer, AffineTransform::IDENTITY);
    }
    benchmark::DoNotOptimize(renderer.indices);
    director->reset();
}
BENCHMARK(BM_EmitSprites2000)->Unit(benchmark::kMicrosecond);

// A coin counter label showing a new number: measuring, rendering and laying out one line.
static void BM_LabelNewNumber(benchmark::State& state) {
    Director::getInstance()->reset();
    RefPtr<Label> label(Label::createWithSystemFont("0", "", 20));
    long value = 1000000;
    for (auto _ : state) {
        // The number rises before each use, so the text differs every round and an unchanged
        // string can never shorten the work.
        label->setString(std::to_string(++value));
    }
    Director::getInstance()->reset();
}
BENCHMARK(BM_LabelNewNumber)->Unit(benchmark::kMicrosecond);

// One frame of an emitter holding 500 live particles: update and emit.
static void BM_Particles500Frame(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    ValueMap d;
    d["maxParticles"] = Value(500);
    d["particleLifespan"] = Value(1000.0);
    // At this rate the 0.1 second frame below calls for 10000 particles, far above the cap of 500,
    // so the emitter is full when timing starts.
    d["emissionRate"] = Value(100000.0);
    d["angleVariance"] = Value(180.0);
    ParticleSystem* system = ParticleSystem::createWithDictionary(d);
    scene->addChild(system);
    director->mainLoop(0.1f);
    DiscardingRenderer renderer;
    for (auto _ : state) {
        // Called directly, so the Director's own frame work is not measured.
        system->update(1.0f / 60.0f);
        system->visit(renderer, AffineTransform::IDENTITY);
    }
    benchmark::DoNotOptimize(renderer.indices);
    director->reset();
}
BENCHMARK(BM_Particles500Frame)->Unit(benchmark::kMicrosecond);
