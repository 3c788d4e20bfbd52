#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"

typedef struct _TTF_Font TTF_Font;
typedef struct _FcConfig FcConfig;

namespace tide {

class Texture2D;

// Turns UTF-8 text into textures, white on transparent, so that a label can tint them with its
// colour. Needs no display: SDL_ttf renders into memory. Main thread only.
//
// Font names: empty selects the default font; a name that is a readable .ttf/.otf file (absolute,
// or found on the search paths) is used as is; any other name (a platform font such as "Arial")
// falls back to the default font, bold when the name says "bold". The default is DejaVu Sans as
// fontconfig finds it (or the nearest family it knows), else fonts/DejaVuSans.ttf from the asset
// pack; the log says once which, and a run with neither says so on standard error too.
// A character the font lacks (a name typed in Chinese, Greek or Arabic) is drawn in a font that
// fontconfig finds for it, on the same baseline; only a character no installed font has shows as
// the font's missing-glyph box.
class FontRenderer {
  public:
    static FontRenderer& getInstance();

    // Pixel height between two baselines, and the size of one line of text.
    float getLineHeight(const std::string& fontName, float fontSize);
    Size measureLine(const std::string& text, const std::string& fontName, float fontSize);

    // Splits at '\n', then breaks every line that is wider than maxWidth: at the last space when
    // there is one, else between characters. maxWidth <= 0 means no wrapping.
    std::vector<std::string> wrapText(const std::string& text, const std::string& fontName,
                                      float fontSize, float maxWidth);

    // One line drawn white on transparent; null for empty text or when no font could be opened.
    // Results are cached by (font, size, text); callers keep a reference while they use one.
    Texture2D* renderLine(const std::string& text, const std::string& fontName, float fontSize);

    // The font file a name resolves to ("" when even the default font is missing).
    std::string resolveFontPath(const std::string& fontName);
    // The default font's file, regular or bold ("" when there is none).
    const std::string& defaultFontPath(bool bold);

    void clearCache();

    // Where the asset pack may carry a font of its own, for machines that have none.
    static constexpr const char* kPackFontFile = "fonts/DejaVuSans.ttf";
    static constexpr const char* kPackBoldFontFile = "fonts/DejaVuSans-Bold.ttf";

  private:
    FontRenderer();
    ~FontRenderer();
    TTF_Font* openFont(const std::string& fontName, float fontSize);
    TTF_Font* openFontFile(const std::string& path, int index, int size);
    // Pieces of the text, each with the font that draws it (the named font where it can).
    struct Run {
        std::string text;
        TTF_Font* font;
    };
    std::vector<Run> splitByFont(const std::string& text, TTF_Font* font, int size);
    TTF_Font* fallbackFont(uint32_t character, int size);

    bool _ready = false;
    bool _defaultsFound = false;
    std::string _defaultRegular, _defaultBold;
    std::map<std::pair<std::string, int>, TTF_Font*> _fonts;
    // Fallback font files in the order fontconfig first named them ("" index: none found).
    std::vector<std::pair<std::string, int>> _fallbackFiles;
    std::map<uint32_t, int> _fallbackOf;  // character -> entry of _fallbackFiles, -1 for none
    FcConfig* _fallbackConfig = nullptr;  // loaded on the first character the fonts lack
    std::map<std::tuple<std::string, int, std::string>, RefPtr<Texture2D>> _lines;
    std::set<std::string> _reportedMissing;
};

}  // namespace tide
