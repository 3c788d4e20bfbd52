/*
 * Maps room numbers to scene fish sheets, loads sheets into the sprite frame cache and builds
 * named animations from cached frames. A sheet has to be loaded before buildAnimation looks up its
 * frames, because missing frames are skipped without an error.
 */
#include "app/ResourceSets.h"

#include <cstdio>
#include <vector>

#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/SpriteFrameCache.h"

namespace {

SheetFiles sceneFish(int n) {
    const std::string base = "scenefish/scenefish" + std::to_string(n);
    return {base + ".plist", base + ".quz"};
}

}  // namespace

SheetFiles roomFishSheet(int room) {
    switch (room) {
        case 1:
        case 61:
        case 91:
            return sceneFish(2);
        case 2:
        case 62:
        case 92:
            return sceneFish(3);
        case 11:
        case 63:
        case 93:
            return sceneFish(4);
        default:
            return sceneFish(1);
    }
}

// Differs from roomFishSheet for rooms 61, 62 and 63, which get sheet 1 here but sheets 2, 3 and 4
// there.
SheetFiles loadingFishSheet(int room) {
    switch (room) {
        case 1:
        case 91:
            return sceneFish(2);
        case 2:
        case 92:
            return sceneFish(3);
        case 11:
        case 93:
            return sceneFish(4);
        default:
            return sceneFish(1);
    }
}

void buildAnimation(const std::string& name, const std::string& pattern, int first, int last,
                    float delay) {
    tide::AnimationCache* cache = tide::AnimationCache::getInstance();
    if (cache->getAnimation(name)) return;
    std::vector<tide::SpriteFrame*> frames;
    for (int i = first; i <= last; ++i) {
        char frameName[128];
        // The pattern must hold exactly one integer conversion, and names are cut at 127
        // characters. Frames 1 to 3 with 2 missing give a two-frame animation, each frame shown
        // for the same delay.
        std::snprintf(frameName, sizeof frameName, pattern.c_str(), i);
        // A missing frame leaves its place empty; the animation is built from what exists.
        if (tide::SpriteFrame* f =
                tide::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName)) {
            frames.push_back(f);
        }
    }
    // With none of its frames there is no animation: a later load may still build it.
    if (frames.empty()) return;
    cache->addAnimation(tide::Animation::create(frames, delay), name);
}

void loadSheet(const SheetFiles& sheet) {
    tide::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.plist, sheet.texture);
}
