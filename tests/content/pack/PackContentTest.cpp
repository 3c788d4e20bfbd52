// Every manifest entry exists in the generated pack and loads through tide; sheets, fonts and
// fish pictures have the sizes the game and the fish roster rely on.

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../../tools/content/FishRoster.h"
#include "PackFixture.h"
#include "tide/resources/SpriteFrame.h"

using content::AssetType;
using content::ManifestEntry;
using packtest::coverage;
using packtest::manifest;
using packtest::PackTest;

namespace {

// Fish frames count from 0, so a cycle of n frames ends at n - 1.
std::string fishFrameName(int kind, int i) {
    return "fish_" + std::to_string(kind) + "_" + std::to_string(i) + ".png";
}
// Boss frames count from 1 and carry a space and brackets: boss 3, frame 2 is "boss_3 (2).png".
std::string bossFrameName(int boss, int i) {
    return "boss_" + std::to_string(boss) + " (" + std::to_string(i) + ").png";
}

// Asks the manifest and not the frame cache, so it works for a sheet that isn't loaded and tells
// apart sheets that use the same frame names.
bool sheetHolds(const std::string& sheet, const std::string& frame) {
    for (const ManifestEntry* e : manifest().framesOf(sheet))
        if (e->name == frame) return true;
    return false;
}

}  // namespace

TEST_F(PackTest, EveryStandalonePictureDecodesWithASaneSizeAndVisiblePixels) {
    // Counts the pictures looked at, so that a manifest without File entries fails instead of
    // passing an empty loop.
    size_t checked = 0;
    for (const ManifestEntry& e : manifest().entries()) {
        if (e.type != AssetType::File) continue;
        tide::Texture2D* t = tide::TextureCache::getInstance()->addImage(e.name);
        ASSERT_NE(t, nullptr) << e.name << " (" << e.source << ")";
        EXPECT_GE(t->getPixelsWide(), 8) << e.name;
        EXPECT_LE(t->getPixelsWide(), 2048) << e.name;
        EXPECT_GE(t->getPixelsHigh(), 8) << e.name;
        EXPECT_LE(t->getPixelsHigh(), 2048) << e.name;
        // Entries drawn by "empty" may be fully transparent; they still have to load and keep to
        // the size limits above.
        if (e.drawer != "empty") {
            auto c = coverage(t, 0, 0, t->getPixelsWide(), t->getPixelsHigh());
            EXPECT_GT(c.opaque, 0) << e.name << " is blank";
        }
        ++checked;
    }
    EXPECT_GT(checked, 0u);
    EXPECT_TRUE(tide::MissingAssets::list().empty());
}

TEST_F(PackTest, EverySheetLoadsAndEachOfItsFramesResolvesInsideTheTexture) {
    auto* cache = tide::SpriteFrameCache::getInstance();
    for (const ManifestEntry* sheet : manifest().ofType(AssetType::Sheet)) {
        cache->addSpriteFramesWithFile(sheet->name);
        ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet->name)) << sheet->name;
        // For a sheet entry the holder is its texture, whereas for a frame entry it is the sheet.
        // This loads the texture by its own name, apart from the one reached through the frames
        // below.
        tide::Texture2D* texture = tide::TextureCache::getInstance()->addImage(sheet->holder);
        ASSERT_NE(texture, nullptr) << sheet->holder;
        EXPECT_LE(texture->getPixelsWide(), 4096) << sheet->holder;
        EXPECT_LE(texture->getPixelsHigh(), 4096) << sheet->holder;
        for (const ManifestEntry* f : manifest().framesOf(sheet->name)) {
            tide::SpriteFrame* frame = cache->getSpriteFrameByName(f->name);
            ASSERT_NE(frame, nullptr) << f->name << " in " << sheet->name;
            const tide::Rect& r = frame->getRect();
            tide::Texture2D* t = frame->getTexture();
            ASSERT_NE(t, nullptr);
            // The coverage call below takes the rect's width and height as they lie in the
            // texture, without swapping them, so it counts on upright frames.
            EXPECT_FALSE(frame->isRotated());
            EXPECT_GE(r.size.width, 4) << f->name;
            EXPECT_GE(r.size.height, 4) << f->name;
            // The maximum is origin plus size, one past the last pixel, so a frame may end exactly
            // at the texture's edge: x 960 with width 64 fits a texture 1024 wide.
            EXPECT_LE(r.getMaxX(), t->getPixelsWide()) << f->name;
            EXPECT_LE(r.getMaxY(), t->getPixelsHigh()) << f->name;
            auto c = coverage(t, int(r.origin.x), int(r.origin.y), int(r.size.width),
                              int(r.size.height));
            EXPECT_GT(c.opaque, 0) << f->name << " is blank";
        }
        // The room sheets reuse their frame names; each is checked on its own.
        cache->removeSpriteFramesFromFile(sheet->name);
    }
    EXPECT_TRUE(tide::MissingAssets::list().empty());
}

TEST_F(PackTest, DigitFontsHaveExactlyTheirGlyphGrid) {
    auto fonts = manifest().ofType(AssetType::Font);
    // The five character maps the game prints numbers with.
    ASSERT_EQ(fonts.size(), 5u);
    for (const ManifestEntry* e : fonts) {
        int gw = 0, gh = 0;
        ASSERT_TRUE(e->sizeParam("glyph", gw, gh)) << e->name;
        EXPECT_EQ(e->param("first"), "0") << e->name;
        const std::string chars = e->param("chars");
        // The digits must fill the first ten columns in order. What follows them may differ from
        // font to font and is checked per font further down.
        EXPECT_EQ(chars.substr(0, 10), "0123456789") << e->name;
        tide::Texture2D* t = tide::TextureCache::getInstance()->addImage(e->name);
        ASSERT_NE(t, nullptr) << e->name;
        // One row of equal cells, one for each character: eleven characters at 24x37 need a
        // picture of exactly 264x37. A spare column or row fails too.
        EXPECT_EQ(t->getPixelsWide(), gw * int(chars.size())) << e->name;
        EXPECT_EQ(t->getPixelsHigh(), gh) << e->name;
        int aw = 0, ah = 0;
        if (e->sizeParam("alt", aw, ah)) {
            // Read with a second glyph size too: same columns, one row either way.
            EXPECT_EQ(aw, gw) << e->name;
            // Integer division: at a picture height of 37, second heights from 19 to 37 give one
            // row, 18 would give two and 38 none.
            EXPECT_EQ(t->getPixelsHigh() / ah, 1) << e->name;
        }
        // Every glyph cell carries ink (a blank cell would print nothing).
        for (size_t i = 0; i < chars.size(); ++i) {
            if (chars[i] == ';' || chars[i] == '<') continue;  // unused, left blank on purpose
            // Column i starts at pixel i * gw. The bounds that coverage returns are in texture
            // coordinates, not relative to the cell, which is why minX is compared with the same
            // offset below.
            auto c = coverage(t, int(i) * gw, 0, gw, gh);
            EXPECT_GT(c.opaque, 0) << e->name << " glyph '" << chars[i] << "'";
            EXPECT_GE(c.minX, int(i) * gw) << e->name;
        }
    }
    // Pins the glyph size of each font by path. Together with the count of five above, finding
    // these five different names also proves that the manifest lists no other font.
    const std::map<std::string, std::string> sizes = {{"img/style_num_1.png", "24x38"},
                                                      {"img/style_num_3.png", "20x25"},
                                                      {"img/style_num_4.png", "24x37"},
                                                      {"img/style_num_5.png", "36x44"},
                                                      {"img/style_num_8.png", "35x53"}};
    for (const auto& s : sizes) {
        const ManifestEntry* e = manifest().find(AssetType::Font, s.first);
        ASSERT_NE(e, nullptr) << s.first;
        EXPECT_EQ(e->param("glyph"), s.second);
    }
    // Counters print "a:b" and amounts "1:000"; the payout prints ">%d".
    EXPECT_NE(manifest().find(AssetType::Font, "img/style_num_4.png")->param("chars").find(':'),
              std::string::npos);
    // Both lookups are dereferenced without a null check, because the ASSERT_NE in the loop above
    // has already ended the test if a font is missing.
    EXPECT_NE(manifest().find(AssetType::Font, "img/style_num_5.png")->param("chars").find('>'),
              std::string::npos);
}

// Ties the roster's frame counts to the sheets from both sides: each frame up to the count must
// exist and the next number must not. The common fish also go through the loaded cache to compare
// frame sizes; scene fish and bosses are looked up by name in the manifest only.
TEST_F(PackTest, FishFramesFollowTheRosterInCountNameAndSize) {
    auto* cache = tide::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("scene/sceneCommonFish.plist");
    for (const content::FishRow& row : content::kCommonFish) {
        for (int i = 0; i < row.swimFrames; ++i) {
            tide::SpriteFrame* f = cache->getSpriteFrameByName(fishFrameName(row.id, i));
            ASSERT_NE(f, nullptr) << fishFrameName(row.id, i);
            EXPECT_EQ(int(f->getRect().size.width), row.frameWidth) << row.species;
            EXPECT_EQ(int(f->getRect().size.height), row.frameHeight) << row.species;
        }
        // The number after the last frame must be free. With 12 swim frames, 0 to 11 exist and 12
        // doesn't, so a count that is too low in the roster is caught as well as one too high.
        EXPECT_FALSE(
            sheetHolds("scene/sceneCommonFish.plist", fishFrameName(row.id, row.swimFrames)))
            << "fish_" << row.id << "_num would be wrong";
    }
    for (const content::SceneTheme& theme : content::kSceneFish) {
        for (const content::FishRow& row : theme.fish) {
            for (int i = 0; i < row.swimFrames; ++i)
                EXPECT_TRUE(sheetHolds(theme.sheet, fishFrameName(row.id, i))) << theme.name;
            EXPECT_FALSE(sheetHolds(theme.sheet, fishFrameName(row.id, row.swimFrames)));
            // A scene fish must not sit in the common sheet too, or its name would have two owners
            // once both sheets are loaded.
            EXPECT_FALSE(sheetHolds("scene/sceneCommonFish.plist", fishFrameName(row.id, 0)));
        }
    }
    for (const content::FishRow& row : content::kBosses) {
        const std::string sheet = content::bossSheet(row.id);
        // Boss numbering starts at 1, so both ends are probed: with 10 frames, 0 and 11 must be
        // absent and 1 to 10 present.
        EXPECT_FALSE(sheetHolds(sheet, bossFrameName(row.id, 0)));
        for (int i = 1; i <= row.swimFrames; ++i)
            EXPECT_TRUE(sheetHolds(sheet, bossFrameName(row.id, i))) << bossFrameName(row.id, i);
        EXPECT_FALSE(sheetHolds(sheet, bossFrameName(row.id, row.swimFrames + 1)));
    }
}

// The hit circles are derived from the roster's length and width, so every picture must fill
// that box: a fish drawn much smaller than its row would be hit where nothing is seen.
TEST_F(PackTest, EveryFishAndBossFillsItsRosterBox) {
    auto* cache = tide::SpriteFrameCache::getInstance();
    // Measures the visible pixels of one frame against its roster row. The ASSERT inside returns
    // from the lambda only, so a missing frame is reported and the remaining fish are still
    // checked.
    auto check = [&](const content::FishRow& row, const std::string& frameName) {
        tide::SpriteFrame* f = cache->getSpriteFrameByName(frameName);
        ASSERT_NE(f, nullptr) << frameName;
        const tide::Rect& r = f->getRect();
        auto c = coverage(f->getTexture(), int(r.origin.x), int(r.origin.y), int(r.size.width),
                          int(r.size.height));
        // The roster's length is compared with the picture's horizontal extent and its width with
        // the vertical one. A row of length 100 and width 50 accepts 85 to 102 pixels across and
        // 30 to 52 pixels down; the 2 extra pixels leave a little room at the outline.
        EXPECT_GE(c.width(), row.length * 0.85) << frameName << " " << row.species;
        EXPECT_LE(c.width(), row.length + 2) << frameName;
        EXPECT_GE(c.height(), row.width * 0.6) << frameName << " " << row.species;
        EXPECT_LE(c.height(), row.width + 2) << frameName;
        // Centred in the frame.
        double midX = (c.minX + c.maxX) / 2.0 - r.origin.x,
               midY = (c.minY + c.maxY) / 2.0 - r.origin.y;
        // The midpoint had the frame's origin subtracted, so it is local to the frame and can be
        // compared with half its size. For length 100 and width 50 it may be off by 10 pixels
        // across and 7.5 down.
        EXPECT_NEAR(midX, r.size.width / 2, row.length * 0.1) << frameName;
        EXPECT_NEAR(midY, r.size.height / 2, row.width * 0.15) << frameName;
    };
    cache->addSpriteFramesWithFile("scene/sceneCommonFish.plist");
    for (const content::FishRow& row : content::kCommonFish) check(row, fishFrameName(row.id, 0));
    for (const content::SceneTheme& theme : content::kSceneFish) {
        // The scene sheets use the same frame names, so each is loaded, checked and removed before
        // the next. With two of them in the cache, a lookup by name could not tell whose picture
        // it measures.
        cache->addSpriteFramesWithFile(theme.sheet);
        for (const content::FishRow& row : theme.fish) check(row, fishFrameName(row.id, 0));
        cache->removeSpriteFramesFromFile(theme.sheet);
    }
    for (const char* sheet : {"boss/boss1.plist", "boss/boss2.plist", "boss/boss3.plist"})
        cache->addSpriteFramesWithFile(sheet);
    // Frame 1 is the first picture of a boss, where fish start at 0. One frame per row is measured
    // here, not the whole cycle.
    for (const content::FishRow& row : content::kBosses) check(row, bossFrameName(row.id, 1));
}

// Sheets hold the frames that are asked for while they are loaded: the animations the game
// builds at start-up may only use the start-up sheets, and those built while entering a room
// only the sheets that both the room loader and the match lobby load.
TEST_F(PackTest, AnimationFramesSitInTheSheetsLoadedWhenTheAnimationIsBuilt) {
    const std::vector<std::string> startup = {"common/commons0.plist", "common/commons1.plist",
                                              "common/common3.plist",  "common/common_vip.plist",
                                              "boss/boss1.plist",      "boss/boss2.plist",
                                              "boss/boss3.plist",      "gameHall/halldanji.plist",
                                              "gameHall/hall1.plist",  "gameHall/hall2.plist"};
    const std::vector<std::string> room = {"scene/waves.plist", "scene/scene1.plist"};
    // True if at least one of the listed sheets holds the frame according to the manifest. Nothing
    // is loaded, so the result depends on the two lists above and not on the state of the cache.
    auto inAny = [](const std::vector<std::string>& sheets, const std::string& frame) {
        for (const std::string& s : sheets)
            if (sheetHolds(s, frame)) return true;
        return false;
    };
    // One numbered run of frames. Both first and last are included, and atStartup picks which of
    // the two sheet lists has to hold them.
    struct Animation {
        std::string pattern;  // frame name with "#" for the number
        int first, last;
        bool atStartup;
    };
    std::vector<Animation> animations = {
        {"paojiguang_zidan1-#.png", 1, 3, true},
        {"paojiguang_zidan2-#.png", 1, 4, true},
        {"paojiguang_zidan3-#.png", 1, 5, true},
        {"icon_deng#.png", 1, 2, true},
        {"hall_room_g#.png", 1, 2, true},
        {"dz_fj_g#.png", 1, 8, true},
        {"hall_boss1_#.png", 1, 15, true},
        {"hall_boss2_#.png", 1, 6, true},
        {"hall_boss3_#.png", 1, 10, true},
        {"bolang_#.png", 1, 4, false},
        {"coin_#.png", 1, 6, false},
        {"panziguang#.png", 1, 10, false},
        {"wave_frame_#.png", 1, 32, false},
    };
    // Boss runs are built from the roster, so a changed swimFrames is followed here without
    // touching the table above.
    for (const content::FishRow& row : content::kBosses)
        animations.push_back(
            {"boss_" + std::to_string(row.id) + " (#).png", 1, row.swimFrames, true});
    for (const Animation& a : animations) {
        for (int i = a.first; i <= a.last; ++i) {
            std::string name = a.pattern;
            // Only the first '#' is replaced: "coin_#.png" with 6 becomes "coin_6.png". A pattern
            // needs that mark, because without it find returns npos and replace throws
            // std::out_of_range.
            name.replace(name.find('#'), 1, std::to_string(i));
            EXPECT_TRUE(inAny(a.atStartup ? startup : room, name)) << name;
        }
    }
    // The common VIP sheet is skipped for VIP players with the starter pack: nothing that such
    // a player sees may live there.
    for (const ManifestEntry* f : manifest().framesOf("common/common_vip.plist"))
        EXPECT_TRUE(f->name.rfind("vip_item_", 0) == 0 || f->name == "vip_price_tag1.png" ||
                    f->name == "shouchong_bg.png")
            << f->name;
}

TEST_F(PackTest, NoFrameNameIsHeldTwiceBySheetsLoadedTogether) {
    // Everything but the four room sheets can be loaded at once, plus one room sheet.
    std::map<std::string, std::string> owner;
    for (const ManifestEntry* f : manifest().ofType(AssetType::Frame)) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // room sheets are left out because they repeat one another's names; they are compared with
        // the collected owners afterwards.
        if (f->holder.rfind("scenefish/", 0) == 0) continue;
        // emplace leaves an existing entry alone, so on a clash inserted.first still points at the
        // sheet that claimed the name first, and the message can name both.
        auto inserted = owner.emplace(f->name, f->holder);
        EXPECT_TRUE(inserted.second)
            << f->name << " in " << f->holder << " and " << inserted.first->second;
    }
    for (const content::SceneTheme& theme : content::kSceneFish)
        for (const ManifestEntry* f : manifest().framesOf(theme.sheet))
            EXPECT_EQ(owner.count(f->name), 0u) << f->name << " in " << theme.sheet;
    // The four room sheets hold the same trio names, so any room finds kinds 21 to 23.
    std::set<std::string> first;
    // The first room's names serve as the reference. Comparing whole sets catches a frame that is
    // missing from another room as well as one that only that room has.
    for (const ManifestEntry* f : manifest().framesOf(content::kSceneFish[0].sheet))
        first.insert(f->name);
    for (const content::SceneTheme& theme : content::kSceneFish) {
        std::set<std::string> names;
        for (const ManifestEntry* f : manifest().framesOf(theme.sheet)) names.insert(f->name);
        EXPECT_EQ(names, first) << theme.sheet;
    }
}

// Sounds, music and particle files are only looked up by name; their contents are not opened here.
TEST_F(PackTest, EveryNonPictureEntryOfTheOtherGeneratorsIsInThePack) {
    for (const ManifestEntry& e : manifest().entries()) {
        if (e.type != AssetType::Sound && e.type != AssetType::Music &&
            e.type != AssetType::Particle)
            continue;
        EXPECT_TRUE(tide::FileUtils::getInstance()->isFileExist(e.name))
            << e.name << " " << e.source;
    }
}

// A swimming cycle whose frames were all alike would show a frozen fish.
TEST_F(PackTest, SwimmingFramesChangeOverTheCycle) {
    auto* cache = tide::SpriteFrameCache::getInstance();
    // Copies a frame's raw pixels into a string so that two frames can be compared byte for byte.
    // An unknown name gives an empty string, which the ASSERT_FALSE on each cycle's first frame
    // turns into a failure.
    auto pixels = [&](const std::string& name) {
        tide::SpriteFrame* f = cache->getSpriteFrameByName(name);
        std::string bytes;
        if (!f) return bytes;
        const tide::Rect& r = f->getRect();
        const tide::Texture2D* t = f->getTexture();
        const uint8_t* p = t->getPixels();
        // The frame is a window in a wider texture, so its rows don't follow one another in memory
        // and are copied one by one. At 4 bytes per pixel, row 2 of a frame at x 10 in a texture
        // 1024 wide starts at byte (2 * 1024 + 10) * 4 = 8232.
        for (int y = int(r.origin.y); y < int(r.getMaxY()); ++y)
            bytes.append(
                reinterpret_cast<const char*>(p + (y * t->getPixelsWide() + int(r.origin.x)) * 4),
                size_t(r.size.width) * 4);
        return bytes;
    };
    cache->addSpriteFramesWithFile("scene/sceneCommonFish.plist");
    for (const content::FishRow& row : content::kCommonFish) {
        std::string first = pixels(fishFrameName(row.id, 0));
        ASSERT_FALSE(first.empty()) << row.species;
        // The opposite point of the cycle must differ, and so must the very next frame: with 12
        // frames, 0 is compared with 6 and with 1.
        EXPECT_TRUE(first != pixels(fishFrameName(row.id, row.swimFrames / 2))) << row.species;
        EXPECT_TRUE(first != pixels(fishFrameName(row.id, 1))) << row.species;
    }
    for (const char* sheet : {"boss/boss1.plist", "boss/boss2.plist", "boss/boss3.plist"})
        cache->addSpriteFramesWithFile(sheet);
    for (const content::FishRow& row : content::kBosses) {
        std::string first = pixels(bossFrameName(row.id, 1));
        ASSERT_FALSE(first.empty()) << row.species;
        // Shifted by one for the numbering from 1: with 10 frames, frame 1 is compared with frame
        // 6.
        EXPECT_TRUE(first != pixels(bossFrameName(row.id, 1 + row.swimFrames / 2))) << row.species;
    }
}

// The fish tide's wave sweeps across the whole screen: each frame is taller than any window's
// visible height (4:3 windows show 768), its crest is a wavy line, not a straight edge, and the
// water behind it fades out so that no hard rectangle edge shows.
TEST_F(PackTest, TheTideWaveStandsAcrossTheScreenWithASoftBack) {
    auto* cache = tide::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("scene/waves.plist");
    for (int i = 1; i <= 4; ++i) {
        // Adds the frame number to each failure below, since most of the messages don't name the
        // frame.
        SCOPED_TRACE(i);
        tide::SpriteFrame* f = cache->getSpriteFrameByName("bolang_" + std::to_string(i) + ".png");
        ASSERT_NE(f, nullptr);
        const tide::Rect& r = f->getRect();
        EXPECT_GE(r.size.height, 768);
        const tide::Texture2D* t = f->getTexture();
        // Takes coordinates local to the frame and adds its origin within the sheet. The + 3
        // selects the alpha byte of the four that make up a pixel.
        auto alpha = [&](int x, int y) {
            return t->getPixels()
                [((int(r.origin.y) + y) * t->getPixelsWide() + int(r.origin.x) + x) * 4 + 3];
        };
        const int w = int(r.size.width), h = int(r.size.height);
        // Both start at the opposite extreme, so the first row scanned replaces them.
        int leftmost = w, rightmost = 0;
        // Every eighth row is sampled, which is 96 rows for a height of 768.
        for (int y = 0; y < h; y += 8) {
            EXPECT_LT(alpha(w - 1, y), 8) << "the back fades out, row " << y;
            // Walks in from the left to the first pixel with alpha 32 or more, skipping the faint
            // fringe, and so finds the crest in this row. A row without such a pixel leaves x at
            // w.
            int x = 0;
            while (x < w && alpha(x, y) < 32) ++x;
            leftmost = std::min(leftmost, x);
            rightmost = std::max(rightmost, x);
        }
        // In a frame 400 wide, the foremost point of the crest must lie left of column 200, and
        // the crest must move by more than 40 columns between rows. A straight vertical edge would
        // give a difference of 0.
        EXPECT_LT(leftmost, w / 2) << "there is water in the picture";
        EXPECT_GT(rightmost - leftmost, w / 10) << "the crest is a wave, not a straight edge";
    }
}
