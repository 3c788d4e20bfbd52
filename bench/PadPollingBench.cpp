#include <benchmark/benchmark.h>

#include <memory>

#include "tide/backend/headless/HeadlessDriver.h"
#include "tide/backend/sdl/SdlPads.h"
#include "tide/backend/sdl/VirtualPad.h"
#include "tide/core/Director.h"
#include "tide/scene/Scene.h"

using namespace tide;

// An idle frame of an empty scene, stepped headless (no drawing): with the pads closed (a run
// without pads), with the pads open and none plugged in, and with one idle pad. The difference
// is what listening for pads costs a frame; a game's own pad handling is not in it.
static void BM_IdleFrameWithPads(benchmark::State& state) {
    HeadlessDriver driver;
    driver.director()->runWithScene(Scene::create());
    std::unique_ptr<VirtualPad> pad;
    if (state.range(0) >= 1) SdlPads::getInstance().open();
    if (state.range(0) == 2) pad = std::make_unique<VirtualPad>();
    driver.step(2);
    for (auto _ : state) driver.step();
    pad.reset();
}
BENCHMARK(BM_IdleFrameWithPads)->ArgName("pads")->Arg(0)->Arg(1)->Arg(2);
