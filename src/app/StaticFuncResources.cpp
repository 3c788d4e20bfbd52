// Release of a room's resources on the way back to the hall.
#include <cstdio>

#include "app/ResourceSets.h"
#include "app/SoundLists.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/resources/TextureCache.h"
#include "tide/services/AudioEngine.h"

void StaticFunc::removeSouce(int kind) {
    if (kind != 2) return;
    // Leaving a room is a safe point: the balance it ends with is flushed to the disk now.
    tide::FileUtils::getInstance()->syncDeferredWrites();
    for (int fish = 21; fish <= 23; ++fish) {
        char name[64];
        std::snprintf(name, sizeof name, "fish_animation_%d", fish);
        tide::AnimationCache::getInstance()->removeAnimation(name);
        std::snprintf(name, sizeof name, "dfish_animation_%d", fish);
        tide::AnimationCache::getInstance()->removeAnimation(name);
    }
    const SheetFiles sheet = roomFishSheet(HallBase::RoomType);
    tide::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet.plist);
    tide::TextureCache::getInstance()->removeTextureForKey(sheet.texture);
    for (const char* sound : releaseSoundList()) {
        if (*sound) tide::AudioEngine::unloadEffect(effectPath(sound));
    }
    for (const char* music : {"danji_music_1.mp3", "danji_music_2.mp3", "danji_music_3.mp3"}) {
        tide::AudioEngine::unloadEffect(std::string("music/") + music);
    }
}
