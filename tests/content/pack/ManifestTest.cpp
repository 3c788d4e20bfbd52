/*
 * Feeds short manifest texts to Manifest::parse and checks the entries and the complaints it
 * collects. Good lines are read back through entries(), framesOf() and find(), bad ones through
 * errors(), and a single parse can fill both. Each test, and each case of the bad-line table,
 * starts from a fresh Manifest, so no entry or error carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../../tools/common/Manifest.h"

using content::AssetType;
using content::Manifest;

TEST(Manifest, ReadsColumnsQuotedValuesAndComments) {
    Manifest m;
    m.parse(
        "# a comment line\n"
        "\n"
        "frame \"boss_3 (2).png\" boss/boss1.plist fish boss=3 frame=2  # trailing comment\n"
        "file img/a.png - button text=\"FREE GOLD\" color=#ff8000 w=120\n",
        "t.txt");
    ASSERT_TRUE(m.errors().empty()) << m.errors().front();
    ASSERT_EQ(m.entries().size(), 2u);
    const auto& boss = m.entries()[0];
    EXPECT_EQ(boss.type, AssetType::Frame);
    EXPECT_EQ(boss.name, "boss_3 (2).png");
    EXPECT_EQ(boss.holder, "boss/boss1.plist");
    EXPECT_EQ(boss.drawer, "fish");
    EXPECT_EQ(boss.intParam("frame"), 2);
    // The words after the unquoted '#' must not turn into parameters of the frame.
    EXPECT_FALSE(boss.has("#"));
    const auto& file = m.entries()[1];
    EXPECT_EQ(file.param("text"), "FREE GOLD");
    EXPECT_EQ(file.param("color"), "#ff8000");  // '#' inside a value is not a comment
    EXPECT_EQ(file.intParam("w"), 120);
    // The line gives no h, so the caller's fallback of 7 comes back.
    EXPECT_EQ(file.intParam("h", 7), 7);
    EXPECT_EQ(file.source, "t.txt:4");
}

TEST(Manifest, ExpandsRangesAndNumbersEachEntry) {
    Manifest m;
    m.parse(
        "frame fish_4_{0..2}.png scene/sceneCommonFish.plist fish kind=4 frame={}\n"
        "font img/n.png - digits glyph=24x37 chars=0123456789:\n",
        "t.txt");
    ASSERT_TRUE(m.errors().empty());
    auto frames = m.framesOf("scene/sceneCommonFish.plist");
    // Both ends of {0..2} belong to the range, giving three entries, and the empty {} in a
    // parameter takes the same number as the name.
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[i]->name, "fish_4_" + std::to_string(i) + ".png");
        EXPECT_EQ(frames[i]->intParam("frame", -1), i);
        // As this range starts at 0, the number in the name, the place in framesOf and the index
        // all agree.
        EXPECT_EQ(frames[i]->index, i);
    }
    int w = 0, h = 0;
    ASSERT_TRUE(m.find(AssetType::Font, "img/n.png")->sizeParam("glyph", w, h));
    EXPECT_EQ(w, 24);
    EXPECT_EQ(h, 37);
}

TEST(Manifest, ReportsEveryBadLineWithItsPlaceAndKeepsTheGoodOnes) {
    struct Case {
        const char* line;
        const char* complaint;
    };
    const Case cases[] = {
        {"picture a.png - x", "unknown type"},
        {"file a.png -", "expected <type>"},
        {"frame a.png - fish", "needs the sheet"},
        {"sheet a.plist - pack", "needs its texture"},
        {"file a.png some.plist word", "held by no sheet"},
        {"font f.png - digits chars=0123", "glyph=WxH"},
        {"font f.png - digits glyph=24 chars=0123", "glyph=WxH"},
        {"file a.png - word text=\"open", "unterminated quote"},
        {"file a.png - word loose", "not key=value"},
        {"frame a_{3..1}.png s.plist fish", "malformed range"},
        {"frame a_{1..x}.png s.plist fish", "malformed range"},
    };
    for (const Case& c : cases) {
        Manifest m;
        m.parse(std::string("file ok.png - word\n") + c.line + "\n", "bad.txt");
        ASSERT_EQ(m.errors().size(), 1u) << c.line;
        EXPECT_NE(m.errors()[0].find("bad.txt:2"), std::string::npos) << m.errors()[0];
        EXPECT_NE(m.errors()[0].find(c.complaint), std::string::npos) << m.errors()[0];
        EXPECT_EQ(m.entries().size(), 1u) << c.line;
    }
}

TEST(Manifest, ANameTwiceInOneHolderIsAnErrorButSheetsMayShareNames) {
    Manifest m;
    m.parse(
        "frame fish_21_0.png scenefish/scenefish1.plist fish\n"
        "frame fish_21_0.png scenefish/scenefish2.plist fish\n"
        "frame fish_21_{0..1}.png scenefish/scenefish1.plist fish\n",
        "d.txt");
    ASSERT_EQ(m.errors().size(), 1u);
    EXPECT_NE(m.errors()[0].find("already listed at d.txt:1"), std::string::npos);
    EXPECT_EQ(m.entries().size(), 3u);  // the second sheet's copy and fish_21_1 stay
}
