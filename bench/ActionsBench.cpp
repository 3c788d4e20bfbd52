/*
 * Builds a scene of moving sprites that share one texture and runs zero-length Director frames
 * before the timing starts. The timed loop then steps only the scheduler and the action manager,
 * by hand, at 1/60 s a pass. The Director is a singleton, so it is reset before the scene is built
 * and again after the loop.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "tide/actions/ActionInterval.h"
#include "tide/actions/ActionManager.h"
#include "tide/core/Director.h"
#include "tide/core/Scheduler.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/Node.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using namespace tide;

// One frame of the engine's update work (scheduler and actions, no drawing) with 2,000 moving
// sprites, each swimming along while turning.
static void BM_ActionsFrame2000Sprites(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    std::vector<uint8_t> pixels(64 * 32 * 4, 200);
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();  // the RefPtr holds the only reference
    texture->initWithRawData(pixels.data(), 64, 32);
    for (int i = 0; i < 2000; ++i) {
        Sprite* node = Sprite::createWithTexture(texture.get());
        node->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 576));
        scene->addChild(node);
        // Cycle lengths differ, so the sprites do not all change action on the same frame: i = 3
        // moves for 1.3 s and turns for 0.5 s, 1.8 s in all.
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(1.0f + (i % 7) * 0.1f, Vec2(40, 10)), RotateBy::create(0.5f, 30))));
    }
    director->mainLoop(0);
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        director->getScheduler()->update(dt);
        director->getActionManager()->update(dt);
    }
    // One item is one sprite in one frame.
    state.SetItemsProcessed(state.iterations() * 2000);
    director->reset();
}
BENCHMARK(BM_ActionsFrame2000Sprites)->Unit(benchmark::kMicrosecond);
