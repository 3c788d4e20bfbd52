/*
 * Checks drawing, measuring, font lookup and line wrapping through the one shared FontRenderer.
 * Expected sizes come from measureLine rather than from constants, so these tests check that the
 * methods agree with each other and do not fix a font's metrics. The lookup test is the exception:
 * it names the installed font files by path. The instance outlives each test, so lines rendered by
 * one may still be cached in the next.
 */
#include <gtest/gtest.h>

#include "tide/resources/FontRenderer.h"
#include "tide/resources/Texture2D.h"

using namespace tide;

namespace {

FontRenderer& fonts() {
    return FontRenderer::getInstance();
}

TEST(FontRendererTest, RendersWhiteTextOnTransparent) {
    Texture2D* tex = fonts().renderLine("Deep", "", 24);
    ASSERT_NE(tex, nullptr);
    Size measured = fonts().measureLine("Deep", "", 24);
    EXPECT_EQ(tex->getPixelsWide(), static_cast<int>(measured.width));
    EXPECT_EQ(tex->getPixelsHigh(), static_cast<int>(measured.height));
    // Gathered over the whole RGBA bitmap. A pixel with zero alpha is left out of the tint check,
    // so its colour does not matter; a half-transparent edge pixel must still be pure white.
    bool sawInk = false, sawClear = false, sawTint = false;
    const uint8_t* p = tex->getPixels();
    for (int i = 0; i < tex->getPixelsWide() * tex->getPixelsHigh(); ++i, p += 4) {
        if (p[3] == 0) sawClear = true;
        if (p[3] == 255) sawInk = true;
        if (p[3] > 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) sawTint = true;
    }
    EXPECT_TRUE(sawInk);
    EXPECT_TRUE(sawClear);
    EXPECT_FALSE(sawTint) << "glyph pixels must be pure white so that labels can tint them";
    EXPECT_EQ(fonts().renderLine("Deep", "", 24), tex) << "the same line is served from the cache";
    EXPECT_EQ(fonts().renderLine("", "", 24), nullptr);
}

TEST(FontRendererTest, ResolvesNamesToDejaVu) {
    // fontconfig finds Debian's DejaVu (fonts-dejavu-core, which the set-up installs).
    const std::string regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    EXPECT_EQ(fonts().resolveFontPath(""), regular);
    EXPECT_EQ(fonts().resolveFontPath("Arail"), regular);
    EXPECT_EQ(fonts().resolveFontPath("missing/Nothing.ttf"), regular);
    // Weight survives the fallback: the family is replaced, but "Bold" in the name still picks the
    // bold file.
    EXPECT_EQ(fonts().resolveFontPath("Helvetica-Bold"), bold);
    EXPECT_EQ(fonts().resolveFontPath(bold), bold);
    // A fallback measures exactly as the default font does.
    EXPECT_EQ(fonts().measureLine("Reef", "Arial", 20), fonts().measureLine("Reef", "", 20));
    EXPECT_GT(fonts().measureLine("Reef", "DejaVuSans-Bold.ttf bold", 20).width,
              fonts().measureLine("Reef", "", 20).width);
}

TEST(FontRendererTest, MeasuresGrowWithTextAndSize) {
    Size a = fonts().measureLine("ab", "", 20);
    Size b = fonts().measureLine("abab", "", 20);
    Size big = fonts().measureLine("ab", "", 40);
    EXPECT_GT(a.width, 0);
    // Doubling the text about doubles the width; the slack of 2 leaves room for rounding and for
    // the extra b-a pair in the middle.
    EXPECT_NEAR(b.width, 2 * a.width, 2.f);
    EXPECT_GT(big.height, a.height * 1.7f);
    EXPECT_EQ(fonts().measureLine("", "", 20).width, 0);
    EXPECT_GT(fonts().getLineHeight("", 20), 0);
}

TEST(FontRendererTest, WrapsAtSpacesThenBetweenCharacters) {
    const float wordWidth = fonts().measureLine("coral", "", 20).width;
    // Room for two words and the space between them, plus 1 against rounding. The third word goes
    // to the next line, and the space at the break belongs to neither line.
    const float width = fonts().measureLine("coral coral", "", 20).width + 1;

    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"coral coral coral", width, {"coral coral", "coral"}},
        {"coral coral coral", 0, {"coral coral coral"}},  // no width: no wrapping
        {"reef\nfish", 0, {"reef", "fish"}},
        {"reef\n\nfish", width, {"reef", "", "fish"}},
        {"", width, {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fonts().wrapText(c.text, "", 20, c.maxWidth), c.lines) << c.text;
    }

    // A word wider than the line is cut between characters, and no line is wider than allowed.
    auto lines = fonts().wrapText("coralcoralcoral", "", 20, wordWidth + 1);
    // The limit is one word's width plus 1, so the letters of three words need at least three
    // lines.
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(fonts().measureLine(line, "", 20).width, wordWidth + 1) << line;
        joined += line;
    }
    EXPECT_EQ(joined, "coralcoralcoral");

    // Multi-byte characters are never split.
    auto cjk = fonts().wrapText("\xe9\xb1\xbc\xe9\xb1\xbc\xe9\xb1\xbc", "", 20,
                                fonts().measureLine("\xe9\xb1\xbc", "", 20).width + 1);
    // The character takes three bytes in UTF-8, so a line length that is not a multiple of three
    // would mean a cut inside it.
    for (const auto& line : cjk) EXPECT_EQ(line.size() % 3, 0u);
}

}  // namespace
