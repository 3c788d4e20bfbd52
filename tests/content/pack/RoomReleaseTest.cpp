// Leaving a room gives back what only that room used: its fish sheet leaves the texture cache
// with nothing else keeping the texture (so its pixels, and a window's copy of them, go), and the
// sounds the room loaded are unloaded. Played through the real loading screens with the pack.

#include <set>
#include <string>

#include "PackGameTest.h"

#include "app/LoadRes1.h"
#include "app/LoadRes2.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"
#include "tide/core/Director.h"
#include "tide/resources/Texture2D.h"
#include "tide/resources/TextureCache.h"
#include "tide/services/RecordingAudioBackend.h"

using deepshot::test::runningLayer;

namespace {

class RoomRelease : public PackGameTest {};

TEST_F(RoomRelease, LeavingARoomDropsItsFishSheetAndTheSoundsItLoaded) {
    ASSERT_TRUE(enterHallAsGuest());
    const std::set<std::string> hallSounds = audio()->preloadedEffects();

    tide::TextureCache* cache = tide::TextureCache::getInstance();
    for (auto [room, sheetFile] :
         {std::pair{0, "scenefish/scenefish1.quz"}, std::pair{11, "scenefish/scenefish4.quz"}}) {
        SCOPED_TRACE(sheetFile);
        HallBase::RoomType = room;
        director()->replaceScene(LoadRes1::createScene());
        ASSERT_TRUE(runUntil<GameScene>(600));
        driver.step(30);
        tide::RefPtr<tide::Texture2D> sheet(cache->getTextureForKey(sheetFile));
        ASSERT_NE(sheet.get(), nullptr);
        EXPECT_GT(audio()->preloadedEffects().size(), hallSounds.size());

        director()->replaceScene(LoadRes2::createScene());
        ASSERT_TRUE(runUntil<HallBase>(600));
        driver.step(2);
        EXPECT_EQ(cache->getTextureForKey(sheetFile), nullptr);
        EXPECT_EQ(sheet->getReferenceCount(), 1u) << "something still holds the room's sheet";
        EXPECT_EQ(audio()->preloadedEffects(), hallSounds);
    }
}

}  // namespace
