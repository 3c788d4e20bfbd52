/*
 * Measures, wraps and draws UTF-8 text with SDL_ttf, taking glyphs the chosen font lacks from
 * other installed fonts. A font name resolves to a file, which is opened at a whole point size and
 * kept in a table; the text is then split into runs of one font each, and measuring and drawing
 * both work from that split. Fallback choices are remembered by character and finished lines are
 * cached as textures. The methods here take no lock around these shared tables, so calls must not
 * overlap between threads.
 */
#include "tide/resources/FontRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Texture2D.h"

namespace tide {

namespace {

// The file fontconfig gives for DejaVu Sans (or the nearest family it knows); empty when it
// knows no font SDL_ttf can open.
std::string fontconfigFile(bool bold) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return "";
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    std::string path;
    if (pattern) {
        // Both substitutions have to run before FcFontMatch: they apply the configuration's rules
        // and fill in defaults the matcher relies on.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            // The string belongs to the match pattern, so it is copied into path before the
            // pattern is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

// Rendered lines are cheap to redo; keep the cache from growing without bound when a label
// shows a ticking number.
constexpr size_t kMaxCachedLines = 512;

int pointSize(float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize)));
}

// Compares the text from the last dot without regard to case, so "Some.Bold.TTF" passes. A bare
// family name has no dot and fails, which sends resolveFontPath to the default font.
bool hasFontExtension(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// Tests only that the path names a regular file. The error_code overload makes a missing path give
// false instead of throwing.
bool isReadableFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool mentionsBold(const std::string& name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("bold") != std::string::npos;
}

// Byte length of the UTF-8 sequence that starts with c (1 for stray continuation bytes, so that
// malformed text still advances).
size_t utf8Length(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}

// Joining the pieces gives back the text byte for byte, which lets wrapText and splitByFont
// rebuild lines from them.
std::vector<std::string> splitCharacters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        // The clamp keeps a sequence cut off by the end of the text from reaching past it: a final
        // E2 82 asks for 3 bytes and gets 2.
        size_t n = std::min(utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// The code point of one UTF-8 sequence (U+FFFD for a malformed one).
uint32_t decodeCharacter(const std::string& ch) {
    const auto* b = reinterpret_cast<const unsigned char*>(ch.data());
    switch (ch.size()) {
        case 1:
            return b[0] < 0x80 ? b[0] : 0xFFFD;
        case 2:
            return ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
        case 3:
            // For example E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC, the euro sign.
            return ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
        case 4:
            return ((b[0] & 0x07u) << 18) | ((b[1] & 0x3Fu) << 12) | ((b[2] & 0x3Fu) << 6) |
                   (b[3] & 0x3Fu);
        default:
            return 0xFFFD;
    }
}

bool provides(TTF_Font* font, uint32_t character) {
    return TTF_GlyphIsProvided32(font, character) != 0;
}

// The sans-serif font fontconfig prefers for a character, if any installed font has it.
bool fontconfigFileFor(FcConfig* config, uint32_t character, std::string* path, int* index) {
    if (!config) return false;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    // FcFontMatch returns the nearest font even when that font lacks the character, so the match
    // counts only if its own charset holds it. path and index are left untouched unless the
    // function returns true.
    bool found = false;
    if (match) {
        FcCharSet* has = nullptr;
        FcChar8* file = nullptr;
        int fileIndex = 0;
        if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetHasChar(has, character) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            // A collection holds several faces in one file, and the index says which one matched;
            // 0 stands when the pattern has none.
            FcPatternGetInteger(match, FC_INDEX, 0, &fileIndex);
            *path = reinterpret_cast<const char*>(file);
            *index = fileIndex;
            found = true;
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

FontRenderer& FontRenderer::getInstance() {
    static FontRenderer instance;
    return instance;
}

// Searches once and returns the remembered path afterwards, even if that search found nothing. The
// installed fonts come first and the asset pack second; an empty result means no text can be drawn
// with a default font.
const std::string& FontRenderer::defaultFontPath(bool bold) {
    // A reference to the member, so the assignments further down show through it when it is
    // returned.
    std::string& path = bold ? _defaultBold : _defaultRegular;
    if (_defaultsFound) return path;
    _defaultsFound = true;
    const auto usable = [](const std::string& file) {
        return hasFontExtension(file) && isReadableFile(file);
    };
    _defaultRegular = fontconfigFile(false);
    _defaultBold = fontconfigFile(true);
    if (usable(_defaultRegular)) {
        // A missing bold face falls back to the regular one, so bold text still shows, in normal
        // weight.
        if (!usable(_defaultBold)) _defaultBold = _defaultRegular;
        log("text font: %s (bold: %s)", _defaultRegular.c_str(), _defaultBold.c_str());
        return path;
    }
    FileUtils* files = FileUtils::getInstance();
    _defaultRegular = files->fullPathForFilename(kPackFontFile);
    _defaultBold = files->fullPathForFilename(kPackBoldFontFile);
    if (_defaultBold.empty()) _defaultBold = _defaultRegular;
    if (!_defaultRegular.empty())
        log("text font: fontconfig knows none; using the asset pack's %s", _defaultRegular.c_str());
    else
        logError(
            "text font: fontconfig knows none and the asset pack has no %s; texts will not "
            "show (install fonts-dejavu-core)",
            kPackFontFile);
    return path;
}

FontRenderer::FontRenderer() {
    // SDL_ttf may already have been started elsewhere. If it cannot start, _ready stays false and
    // openFont returns null for every request.
    if (TTF_WasInit() || TTF_Init() == 0) {
        _ready = true;
    } else {
        log("FontRenderer: TTF_Init failed: %s", TTF_GetError());
    }
}

FontRenderer::~FontRenderer() {
    _lines.clear();
    // Fonts from openFont and openFontFile share this table, so one pass closes them all;
    // remembered failures are null entries and are skipped.
    for (auto& entry : _fonts) {
        if (entry.second) TTF_CloseFont(entry.second);
    }
    if (_fallbackConfig) FcConfigDestroy(_fallbackConfig);
    // TTF_Quit is left to process exit: other users of SDL_ttf may still hold fonts.
}

// Uses the name as it stands if it is an existing font file, otherwise the default face, bold when
// the name contains "bold". insert().second is true only the first time a name is added, so each
// missing name is logged once.
std::string FontRenderer::resolveFontPath(const std::string& fontName) {
    if (!fontName.empty() && hasFontExtension(fontName) && isReadableFile(fontName))
        return fontName;
    const std::string& fallback = defaultFontPath(mentionsBold(fontName));
    if (!fontName.empty() && !fallback.empty() && _reportedMissing.insert(fontName).second) {
        log("FontRenderer: font \"%s\" not found, using %s", fontName.c_str(), fallback.c_str());
    }
    return fallback;
}

TTF_Font* FontRenderer::openFont(const std::string& fontName, float fontSize) {
    if (!_ready) return nullptr;
    std::string path = resolveFontPath(fontName);
    if (path.empty()) return nullptr;
    auto key = std::make_pair(path, pointSize(fontSize));
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), key.second);
    if (!font) log("FontRenderer: cannot open %s: %s", path.c_str(), TTF_GetError());
    _fonts[key] = font;  // a failure is remembered too, so it is logged once
    return font;
}

TTF_Font* FontRenderer::openFontFile(const std::string& path, int index, int size) {
    // The "#index" suffix keeps the faces of one collection apart, and apart from openFont's plain
    // paths in the same table.
    auto key = std::make_pair(path + "#" + std::to_string(index), size);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, index);
    if (!font) log("FontRenderer: cannot open %s: %s", path.c_str(), TTF_GetError());
    _fonts[key] = font;
    return font;
}

// Finds a font for a character the named font lacks. The answer is an index into _fallbackFiles,
// or -1 for none, and is remembered whatever the size, so fontconfig is asked at most once for a
// character; only the opening is repeated for a new size.
TTF_Font* FontRenderer::fallbackFont(uint32_t character, int size) {
    auto known = _fallbackOf.find(character);
    int entry = known == _fallbackOf.end() ? -1 : known->second;
    if (known == _fallbackOf.end()) {
        // A font already in use that has the character saves asking fontconfig.
        for (size_t i = 0; i < _fallbackFiles.size() && entry < 0; ++i) {
            TTF_Font* font = openFontFile(_fallbackFiles[i].first, _fallbackFiles[i].second, size);
            if (font && provides(font, character)) entry = static_cast<int>(i);
        }
        std::string path;
        int index = 0;
        if (entry < 0 && !_fallbackConfig) _fallbackConfig = FcInitLoadConfigAndFonts();
        if (entry < 0 && fontconfigFileFor(_fallbackConfig, character, &path, &index)) {
            const auto file = std::make_pair(path, index);
            auto at = std::find(_fallbackFiles.begin(), _fallbackFiles.end(), file);
            // Taken before push_back, which may invalidate the iterator. When the file is new, the
            // distance equals the old size, which is the index the new entry gets. Entries are
            // only appended here, so remembered indices stay valid.
            entry = static_cast<int>(at - _fallbackFiles.begin());
            if (at == _fallbackFiles.end()) _fallbackFiles.push_back(file);
        }
        _fallbackOf[character] = entry;
    }
    if (entry < 0) return nullptr;
    TTF_Font* font = openFontFile(_fallbackFiles[entry].first, _fallbackFiles[entry].second, size);
    return font && provides(font, character) ? font : nullptr;
}

// Groups neighbouring characters drawn by the same font. If the named font lacks only the euro
// sign and a fallback has it, "A€B" becomes three runs: "A", "€", "B". A character that no font
// provides stays with the named font.
std::vector<FontRenderer::Run> FontRenderer::splitByFont(const std::string& text, TTF_Font* font,
                                                         int size) {
    std::vector<Run> runs;
    for (const std::string& ch : splitCharacters(text)) {
        const uint32_t character = decodeCharacter(ch);
        TTF_Font* drawing = font;
        if (!provides(font, character)) {
            if (TTF_Font* other = fallbackFont(character, size)) drawing = other;
        }
        if (runs.empty() || runs.back().font != drawing) runs.push_back(Run{"", drawing});
        runs.back().text += ch;
    }
    return runs;
}

float FontRenderer::getLineHeight(const std::string& fontName, float fontSize) {
    TTF_Font* font = openFont(fontName, fontSize);
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : 0.f;
}

// Adds up the run widths and takes the tallest run as the height. Empty text has no width but
// keeps the font's height.
Size FontRenderer::measureLine(const std::string& text, const std::string& fontName,
                               float fontSize) {
    TTF_Font* font = openFont(fontName, fontSize);
    if (!font) return Size();
    float height = static_cast<float>(TTF_FontHeight(font));
    if (text.empty()) return Size(0, height);
    float width = 0;
    for (const Run& run : splitByFont(text, font, pointSize(fontSize))) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) != 0) return Size(0, height);
        width += static_cast<float>(w);
        height = std::max(height, static_cast<float>(h));
    }
    return Size(width, height);
}

// Splits at newlines first, then breaks each paragraph that is too wide, at a space where it can.
// Empty paragraphs are kept, so "a\n\nb" gives three lines and empty text gives one empty line. A
// maxWidth of 0 or less turns off wrapping.
std::vector<std::string> FontRenderer::wrapText(const std::string& text,
                                                const std::string& fontName, float fontSize,
                                                float maxWidth) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string paragraph = text.substr(start, nl == std::string::npos ? nl : nl - start);
        // Drops the carriage return of a CRLF line end, so it is neither measured nor drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth <= 0 || measureLine(paragraph, fontName, fontSize).width <= maxWidth) {
            lines.push_back(paragraph);
        } else {
            std::string line;
            for (const std::string& ch : splitCharacters(paragraph)) {
                std::string candidate = line + ch;
                // An empty line accepts any character, even one wider than maxWidth, so each line
                // makes progress.
                if (line.empty() || measureLine(candidate, fontName, fontSize).width <= maxWidth) {
                    line = candidate;
                    continue;
                }
                if (ch == " ") {  // the break falls on a space: drop it
                    lines.push_back(line);
                    line.clear();
                    continue;
                }
                // Breaks at the last space and carries the unfinished word over. With room for
                // four equal characters, "aa bb" overflows at the second "b": "aa" is stored and
                // "b" + "b" starts the next line. Without a usable space the word itself is cut,
                // "abcdef" into "abcd" and "ef"; a space at position 0 is not used, as it would
                // leave an empty line.
                size_t space = line.rfind(' ');
                if (space != std::string::npos && space > 0) {
                    lines.push_back(line.substr(0, space));
                    line = line.substr(space + 1) + ch;
                } else {
                    lines.push_back(line);
                    line = ch;
                }
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Returns the cached texture, or null for empty text or on failure. The cache owns the reference,
// and a later call may empty it, so a caller that keeps the pointer must hold its own reference.
Texture2D* FontRenderer::renderLine(const std::string& text, const std::string& fontName,
                                    float fontSize) {
    if (text.empty()) return nullptr;
    TTF_Font* font = openFont(fontName, fontSize);
    if (!font) return nullptr;
    auto key = std::make_tuple(resolveFontPath(fontName), pointSize(fontSize), text);
    auto it = _lines.find(key);
    if (it != _lines.end()) return it->second.get();

    // Each run in its own font, side by side on the named font's baseline.
    struct Piece {
        SDL_Surface* rgba;
        int ascent;
    };
    std::vector<Piece> pieces;
    int w = 0, ascent = 0, below = 0;
    bool ok = true;
    for (const Run& run : splitByFont(text, font, pointSize(fontSize))) {
        // Drawn in white with the glyph shapes in the alpha channel, which is why the cache key
        // carries no colour.
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) {
            log("FontRenderer: cannot render \"%s\": %s", text.c_str(), TTF_GetError());
            ok = false;
            break;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) {
            ok = false;
            break;
        }
        const int runAscent = TTF_FontAscent(run.font);
        pieces.push_back(Piece{rgba, runAscent});
        w += rgba->w;
        // Ascent and depth are maximised separately, because the tallest run need not reach
        // lowest. Runs with ascent 15 and height 20, and ascent 18 and height 22, give 18 + 5 = 23
        // rows, and the first starts at row 3.
        ascent = std::max(ascent, runAscent);
        below = std::max(below, rgba->h - runAscent);
    }
    const int h = ascent + below;
    std::vector<uint8_t> pixels(ok ? static_cast<size_t>(w) * h * 4 : 0);
    int left = 0;
    // Runs after a failure too, since the surfaces collected so far must still be freed; `ok` then
    // skips the copying, as pixels is empty.
    for (const Piece& piece : pieces) {
        SDL_Surface* rgba = piece.rgba;
        const int top = ascent - piece.ascent;
        SDL_LockSurface(rgba);
        for (int row = 0; ok && row < rgba->h; ++row) {
            const auto* src =
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
            std::copy(src, src + rgba->w * 4,
                      pixels.begin() + (static_cast<size_t>(top + row) * w + left) * 4);
        }
        SDL_UnlockSurface(rgba);
        left += rgba->w;
        SDL_FreeSurface(rgba);
    }
    if (!ok || w <= 0 || h <= 0) return nullptr;

    auto* texture = new Texture2D();
    const bool made = texture->initWithRawData(pixels.data(), w, h);
    RefPtr<Texture2D> held(texture);
    texture->release();  // `held` keeps the only reference
    if (!made) return nullptr;
    // Emptied before the new line goes in, so the texture returned now is still held by the cache.
    if (_lines.size() >= kMaxCachedLines) _lines.clear();
    _lines[key] = held;
    return texture;
}

// Drops only the line textures; open fonts and fallback choices stay, so the next renderLine draws
// again without searching for them.
void FontRenderer::clearCache() {
    _lines.clear();
}

}  // namespace tide
