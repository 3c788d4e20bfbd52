/*
 * Times loading a generated sprite sheet from disk with the caches empty. A fixture writes a
 * picture and its plist into a temporary directory, and the benchmark then loads the plist, looks
 * up a frame and empties both caches again while the clock is paused. The fixture's plist path
 * stays empty when its directory cannot be made, which is how the benchmark knows to skip.
 */
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tide/base/AutoreleasePool.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Image.h"
#include "tide/resources/Plist.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/resources/TextureCache.h"

using namespace tide;

namespace {

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return std::remove(path);
}

// A 1024 x 1024 sheet of 256 frames of 60 x 60 (16 x 16, 4 pixels apart, every fourth rotated),
// in a fresh temporary directory.
struct SheetFixture {
    std::string dir;
    std::string plist;

    SheetFixture() {
        char pattern[] = "/tmp/deepshot-bench-XXXXXX";
        // mkdtemp writes the final name into the array, so it cannot be a string literal.
        if (!mkdtemp(pattern)) return;
        dir = pattern;
        std::vector<uint8_t> px(1024 * 1024 * 4);
        // Bits 24 to 31 of the product scatter the byte values; i = 1 gives 158.
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
        AutoreleasePool pool;
        Image* image = Image::create();
        image->initWithRawData(px.data(), 1024, 1024);
        image->saveToPNG(dir + "/fish1.quz");

        ValueMap frames;
        for (int i = 0; i < 256; ++i) {
            // Cells are 64 pixels with a margin of 2: i = 17 starts at (66, 66) and ends at 126, 4
            // short of the next frame at 130.
            int x = (i % 16) * 64 + 2, y = (i / 16) * 64 + 2;
            ValueMap f;
            f["frame"] = Value(rectToString(Rect(x, y, 60, 60)));
            f["rotated"] = Value(i % 4 == 0);
            f["offset"] = Value(pointToString(Vec2(0, 0)));
            f["sourceSize"] = Value(sizeToString(Size(60, 60)));
            char name[32];
            // The last frame, i = 255, becomes fish_15_15.png, the name the benchmark looks up.
            std::snprintf(name, sizeof name, "fish_%d_%02d.png", i / 16, i % 16);
            frames[name] = Value(f);
        }
        ValueMap meta;
        meta["format"] = Value(1);
        meta["textureFileName"] = Value("fish1.quz");
        meta["size"] = Value("{1024,1024}");
        ValueMap root;
        root["frames"] = Value(frames);
        root["metadata"] = Value(meta);
        plist = dir + "/fish1.plist";
        writePlistFile(root, plist);
    }
    ~SheetFixture() {
        // FTW_DEPTH visits a directory after its contents, so it is empty when std::remove reaches
        // it.
        if (!dir.empty()) nftw(dir.c_str(), removeEntry, 8, FTW_DEPTH | FTW_PHYS);
    }
};

}  // namespace

// Loading one 256-frame sheet and decoding its texture, from a cold cache each time.
static void BM_LoadSheet(benchmark::State& state) {
    SheetFixture fixture;
    if (fixture.plist.empty()) {
        state.SkipWithError("cannot make the sheet");
        return;
    }
    auto* frames = SpriteFrameCache::getInstance();
    auto* textures = TextureCache::getInstance();
    // Benchmarks that ran before may have left the game's sheets in the caches.
    frames->removeSpriteFrames();
    textures->removeAllTextures();
    for (auto _ : state) {
        frames->addSpriteFramesWithFile(fixture.plist);
        benchmark::DoNotOptimize(frames->getSpriteFrameByName("fish_15_15.png"));
        state.PauseTiming();
        if (frames->getSpriteFrameCount() != 256) {
            state.SkipWithError("frames missing");
            break;
        }
        // Both caches are emptied, or the next round would find the frames or texture already
        // loaded.
        frames->removeSpriteFramesFromFile(fixture.plist);
        textures->removeAllTextures();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSheet)->Unit(benchmark::kMillisecond);
