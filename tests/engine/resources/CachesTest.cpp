/*
 * Runs the sprite frame, texture and animation caches against small pictures and sheets written to
 * a temporary directory. The helpers write the files, the fixture makes that directory the sole
 * search path, and the tests load by relative name or full path and check which objects are
 * shared, kept or dropped. Since the caches are process-wide, the fixture empties them after each
 * test. Asynchronous loads need the headless driver: their callbacks arrive while it steps frames,
 * so a test must keep stepping until they have run. Reference counts are checked exactly, which
 * makes it matter who holds an object and when the pool is cleared.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/StepUntil.h"
#include "support/TempDataDir.h"
#include "tide/backend/headless/HeadlessDriver.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/core/Director.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Image.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/resources/Texture2D.h"
#include "tide/resources/TextureCache.h"

using deepshot::test::TempDataDir;
using namespace tide;

namespace {

// The local pool frees the temporary Image on return, so it does not linger in the fixture's pool.
// PNG data is written whatever the path ends in, so the tests with .quz and .pvr.ccz names also
// cover pictures whose ending does not tell their format.
void writePicture(const std::string& path, int w, int h, uint8_t shade) {
    AutoreleasePool pool;
    // All four channels of each pixel, alpha included, get the same shade, so one expected value
    // fits every byte read back.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, shade);
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithRawData(px.data(), w, h));
    ASSERT_TRUE(image->saveToPNG(path));
}

// Builds one key and dictionary pair for the sheet's "frames" dictionary; pairs can simply be
// joined with +. Geometry goes in as plist strings such as "{{2,2},{40,22}}", meaning origin then
// size. Nothing is escaped, so names must not contain XML special characters.
std::string frameEntry(const std::string& name, const std::string& rect, bool rotated,
                       const std::string& offset, const std::string& sourceSize) {
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
           "<key>offset</key><string>" + offset + "</string><key>sourceSize</key><string>" +
           sourceSize + "</string></dict>";
}

// Without a texture name the whole metadata block is left out, which makes the loader fall back on
// a picture named after the sheet.
void writeSheet(const std::string& path, const std::string& frames, const std::string& texture) {
    std::string meta = texture.empty() ? ""
                                       : "<key>metadata</key><dict><key>format</key>"
                                         "<integer>1</integer><key>textureFileName</key>"
                                         "<string>" +
                                             texture + "</string></dict>";
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        "<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames + "</dict>" + meta +
            "</dict></plist>",
        path));
}

// Resets the process-wide caches and search paths around each test.
class CachesTest : public ::testing::Test {
  protected:
    // Names such as "sheets/fish1.plist" can resolve only inside the temporary pack directory, so
    // files elsewhere cannot influence a test. The old paths are read before they are replaced.
    void SetUp() override {
        auto* fu = FileUtils::getInstance();
        savedPaths = fu->getSearchPaths();
        ASSERT_TRUE(fu->createDirectory(tmp.file("pack/sheets")));
        fu->setSearchPaths({tmp.file("pack")});
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        AnimationCache::getInstance()->removeAllAnimations();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setSearchPaths(savedPaths);
        // The sinks installed by tests can refer to local variables of those tests, so none may
        // stay in place for the next one.
        setLogSink(nullptr);
    }

    // Runs headless frames until `done` or a generous limit; the loader thread needs real time.
    void runFramesUntil(const std::function<bool()>& done) {
        // Reaching the limit is not reported here, so callers have to check their condition again
        // afterwards.
        stepUntil(driver, done, std::chrono::seconds(10), std::chrono::milliseconds(1));
    }
    unsigned frame() const { return driver.director()->getTotalFrames(); }

    // Members are destroyed in reverse order: the pool releases its objects while the driver still
    // exists, so the driver has to stay declared before the pool.
    HeadlessDriver driver;
    AutoreleasePool pool;
    TempDataDir tmp;
    std::vector<std::string> savedPaths;
};

}  // namespace

TEST_F(CachesTest, SheetFramesResolveWithTheirGeometryAndLeaveWithTheirSheet) {
    writePicture(tmp.file("pack/sheets/fish1.quz"), 64, 32, 200);
    writeSheet(tmp.file("pack/sheets/fish1.plist"),
               frameEntry("fish_3_01.png", "{{2,2},{40,22}}", false, "{0,0}", "{40,22}") +
                   frameEntry("fish_3_02.png", "{{44,2},{20,10}}", true, "{-1.5,2}", "{24,12}") +
                   frameEntry("shared.png", "{{0,26},{4,4}}", false, "{0,0}", "{4,4}") +
                   frameEntry("outside.png", "{{50,20},{20,20}}", false, "{0,0}", "{20,20}"),
               "fish1.quz");
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });

    auto* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("sheets/fish1.plist");
    ASSERT_TRUE(frames->isSpriteFramesWithFileLoaded("sheets/fish1.plist"));
    // The relative name and the full path count as the same sheet, so loading by either one marks
    // both as loaded.
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(tmp.file("pack/sheets/fish1.plist")));

    SpriteFrame* plain = frames->getSpriteFrameByName("fish_3_01.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getRect(), Rect(2, 2, 40, 22));
    EXPECT_FALSE(plain->isRotated());
    // The sheet names its picture as "fish1.quz", without a directory, yet the texture is cached
    // under "sheets/fish1.quz": the name is taken relative to the sheet's own directory.
    EXPECT_EQ(plain->getTexture(),
              TextureCache::getInstance()->getTextureForKey("sheets/fish1.quz"));
    EXPECT_EQ(plain->getTexture()->getPixelsWide(), 64);

    // Rotated: 20 x 10 unrotated, lying 10 x 20 from (44, 2), which still fits a 64 x 32 texture.
    SpriteFrame* turned = frames->getSpriteFrameByName("fish_3_02.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The rect keeps the upright width and height even though the sheet stores the picture turned;
    // offset and original size also describe the upright picture.
    EXPECT_EQ(turned->getRect(), Rect(44, 2, 20, 10));
    EXPECT_EQ(turned->getOffset(), Vec2(-1.5f, 2));
    EXPECT_EQ(turned->getOriginalSize(), Size(24, 12));

    // This frame would reach 50 + 20 = 70 across and 20 + 20 = 40 down in a 64 x 32 texture. It
    // alone is refused, and the other three frames of the sheet stay usable.
    EXPECT_EQ(frames->getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameCount(), 3u);
    frames->addSpriteFramesWithFile("sheets/fish1.plist");  // twice: no change
    EXPECT_EQ(frames->getSpriteFrameCount(), 3u);

    // A later sheet that reuses a name takes it over; removing the first sheet keeps it.
    writePicture(tmp.file("pack/sheets/other.png"), 8, 8, 10);
    writeSheet(tmp.file("pack/sheets/other.plist"),
               frameEntry("shared.png", "{{0,0},{8,8}}", false, "{0,0}", "{8,8}"), "");
    frames->addSpriteFramesWithFile("sheets/other.plist");  // texture: other.png by default
    // Removal has to go by who owns a name now, not by the names listed in the file: fish1.plist
    // also lists shared.png, but that entry belongs to the later sheet.
    frames->removeSpriteFramesFromFile("sheets/fish1.plist");
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("sheets/fish1.plist"));
    EXPECT_EQ(frames->getSpriteFrameByName("fish_3_01.png"), nullptr);
    ASSERT_NE(frames->getSpriteFrameByName("shared.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("shared.png")->getRect(), Rect(0, 0, 8, 8));

    bool loggedOutside = false, loggedMissing = false;
    // The lines are searched for fragments, so the test does not depend on the order or the full
    // wording of the messages.
    for (const auto& l : lines) {
        loggedOutside |= l.find("outside.png") != std::string::npos;
        loggedMissing |= l.find("not found: fish_3_01.png") != std::string::npos;
    }
    EXPECT_TRUE(loggedOutside);
    EXPECT_TRUE(loggedMissing);
}

TEST_F(CachesTest, SheetWithoutItsTextureOrFramesAddsNothing) {
    setLogSink([](const std::string&) {});
    auto* frames = SpriteFrameCache::getInstance();
    // Three different failures follow: a valid sheet whose picture does not exist, a sheet file
    // that does not exist, and a file that is not a complete plist.
    writeSheet(tmp.file("pack/sheets/lost.plist"),
               frameEntry("lost.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}"), "lost.quz");
    frames->addSpriteFramesWithFile("sheets/lost.plist");
    frames->addSpriteFramesWithFile("sheets/never.plist");
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("<plist>", tmp.file("pack/bad.plist")));
    frames->addSpriteFramesWithFile("bad.plist");
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    // The failed sheet is not recorded as loaded, so the cache does not claim frames it cannot
    // supply.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("sheets/lost.plist"));
}

TEST_F(CachesTest, TexturesAreSharedByNameAndPathAndRemovedOnRequest) {
    writePicture(tmp.file("pack/a.png"), 4, 4, 1);
    writePicture(tmp.file("pack/b.png"), 2, 2, 2);
    auto* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    // Asking by full path returns the same object as asking by name, so one file is not decoded
    // and stored twice.
    EXPECT_EQ(cache->addImage(tmp.file("pack/a.png")), a);
    Texture2D* b = cache->addImage("b.png");
    ASSERT_NE(b, nullptr);
    setLogSink([](const std::string&) {});
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    // The failed lookup leaves no empty entry behind: only the textures of a.png and b.png count.
    EXPECT_EQ(cache->getTextureCount(), 2u);

    // This second reference is what marks the texture as used. The cache alone holds b.png, so the
    // next call drops that one, and the pointer b must not be followed afterwards.
    RefPtr<Texture2D> inUse(a);
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(inUse->getReferenceCount(), 1u);  // the cache let go; our holder keeps it alive
    Texture2D* again = cache->addImage("a.png");
    // Removal by pointer has to find the entry without being given its name.
    cache->removeTexture(again);
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(CachesTest, AsyncLoadsCompleteOnTheMainThreadInALaterFrame) {
    writePicture(tmp.file("pack/scene1.pvr.ccz"), 16, 8, 50);
    auto* cache = TextureCache::getInstance();
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    Texture2D* first = nullptr;
    Texture2D* second = nullptr;
    bool onMain = true;
    // The frame number is noted before the request, so the callback can show that it ran in a
    // later frame and not during the call.
    const unsigned requestFrame = frame();
    unsigned callbackFrame = 0;
    cache->addImageAsync("scene1.pvr.ccz", [&](Texture2D* t) {
        ++calls;
        first = t;
        // The result is accumulated with &=, so one callback on the wrong thread is enough to fail
        // the check, whatever the other one does.
        onMain &= std::this_thread::get_id() == mainThread;
        callbackFrame = frame();
    });
    cache->addImageAsync(tmp.file("pack/scene1.pvr.ccz"), [&](Texture2D* t) {
        ++calls;
        second = t;
        onMain &= std::this_thread::get_id() == mainThread;
    });
    EXPECT_EQ(calls, 0);  // never inside the call
    // Both requests name the same file, one by relative name and one by full path, so they share a
    // single load; each callback still runs once.
    EXPECT_EQ(cache->pendingAsyncLoads(), 1u);
    runFramesUntil([&] { return calls == 2; });
    // This confirms that the wait ended because of the callbacks and not because of the time
    // limit, before the pointers they set are used.
    ASSERT_EQ(calls, 2);
    EXPECT_TRUE(onMain);
    EXPECT_GT(callbackFrame, requestFrame);  // delivered inside a later frame of the loop
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getPixelsWide(), 16);
    EXPECT_EQ(cache->getTextureForKey("scene1.pvr.ccz"), first);
    EXPECT_EQ(cache->pendingAsyncLoads(), 0u);

    // Already cached: still delivered by the frame loop, not synchronously.
    bool cachedDelivered = false;
    cache->addImageAsync("scene1.pvr.ccz", [&](Texture2D* t) { cachedDelivered = t == first; });
    EXPECT_FALSE(cachedDelivered);
    // One step is enough here, because a cached texture needs no work from the loader thread.
    driver.step();
    EXPECT_TRUE(cachedDelivered);

    // A missing or broken file completes with null.
    setLogSink([](const std::string&) {});
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("junk", tmp.file("pack/junk.png")));
    int failures = 0;
    // The comparison adds 1 for a null texture and 0 otherwise, so the count reaches 2 only if
    // both loads report failure.
    cache->addImageAsync("missing.quz", [&](Texture2D* t) { failures += t == nullptr; });
    cache->addImageAsync("junk.png", [&](Texture2D* t) { failures += t == nullptr; });
    runFramesUntil([&] { return failures == 2; });
    EXPECT_EQ(failures, 2);
    // Only scene1.pvr.ccz remains cached; failed loads add no entry.
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

TEST_F(CachesTest, AnimationsKeepTheirFramesAndTheCacheFindsThemByName) {
    writePicture(tmp.file("pack/coin_1.png"), 6, 6, 3);
    Texture2D* tex = TextureCache::getInstance()->addImage("coin_1.png");
    ASSERT_NE(tex, nullptr);
    SpriteFrame* f1 = SpriteFrame::create(tex, Rect(0, 0, 3, 3));
    SpriteFrame* f2 = SpriteFrame::create(tex, Rect(3, 3, 3, 3));
    // A frame name the caches lack comes back null and leaves a gap, not a hole.
    Animation* anim = Animation::create({f1, nullptr, f2}, 0.05f, 2);
    ASSERT_NE(anim, nullptr);
    setLogSink([](const std::string&) {});
    anim->addSpriteFrameWithFile("coin_1.png");
    anim->addSpriteFrameWithFile("coin_9.png");
    // Of the three frames passed in, the null one is skipped, which leaves two. The existing
    // picture adds one and the missing picture adds none, making three, with f2 moved up to index
    // 1.
    ASSERT_EQ(anim->getFrames().size(), 3u);
    EXPECT_EQ(anim->getFrames()[1].get(), f2);
    // A frame made from a file covers the whole 6 x 6 picture.
    EXPECT_EQ(anim->getFrames()[2]->getRect(), Rect(0, 0, 6, 6));
    // The duration is that of one pass, 3 * 0.05 seconds; the two loops are not multiplied in.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.15f);
    EXPECT_EQ(anim->getLoops(), 2u);

    auto* cache = AnimationCache::getInstance();
    cache->addAnimation(anim, "coinwf");
    // The objects from create() belong to the pool until it is cleared. Had addAnimation not taken
    // a reference of its own, the animation would be destroyed here.
    pool.clear();  // only the cache holds it now
    ASSERT_EQ(cache->getAnimation("coinwf"), anim);
    EXPECT_EQ(anim->getReferenceCount(), 1u);
    EXPECT_EQ(cache->getAnimation("yb_"), nullptr);
    cache->removeAnimation("coinwf");
    EXPECT_EQ(cache->getAnimation("coinwf"), nullptr);
}

TEST_F(CachesTest, APictureFilesTextureLetsItsPixelsGoAndReadsThemAgain) {
    writePicture(tmp.file("pack/a.png"), 4, 4, 77);
    Texture2D* a = TextureCache::getInstance()->addImage("a.png");
    ASSERT_NE(a, nullptr);
    // Once the copy in memory has been dropped, getPixels has to read the picture file again, so
    // the file must still be in place.
    ASSERT_TRUE(a->releasePixels());
    EXPECT_FALSE(a->hasPixels());
    const uint8_t* again = a->getPixels();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[0], 77);
    // The picture takes 4 * 4 * 4 = 64 bytes, so index 63 is the last one; checking both ends
    // shows that the whole picture came back.
    EXPECT_EQ(again[4 * 4 * 4 - 1], 77);

    // Pixels made in memory (a label's text) have nowhere to come back from: they stay.
    std::vector<uint8_t> px(16, 9);
    // Made with new and not with a create function, so the test owns the one reference and must
    // release it itself.
    Texture2D* made = new Texture2D();
    ASSERT_TRUE(made->initWithRawData(px.data(), 2, 2));
    EXPECT_FALSE(made->releasePixels());
    EXPECT_EQ(made->getPixels()[0], 9);
    made->release();

    // A picture changed on disk to another size is not taken for the old one.
    a->releasePixels();
    writePicture(tmp.file("pack/a.png"), 8, 8, 1);
    setLogSink([](const std::string&) {});
    // The texture was made as 4 x 4, which is 64 bytes, while the file now decodes to 8 x 8, or
    // 256 bytes. Callers therefore have to expect null from getPixels even for a texture that once
    // loaded.
    EXPECT_EQ(a->getPixels(), nullptr);
}
