/*
 * Builds a character-map label and, when its picture gives none, builds it over a fully
 * transparent texture of matching size, so the text is kept and nothing is drawn.
 */
#include "app/DigitLabel.h"

#include <vector>

#include "tide/base/Ref.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/LabelAtlas.h"

tide::LabelAtlas* digitLabel(const std::string& text, const std::string& charMapFile,
                             int glyphWidth, int glyphHeight, int firstChar) {
    if (tide::LabelAtlas* label =
            tide::LabelAtlas::create(text, charMapFile, glyphWidth, glyphHeight, firstChar)) {
        return label;
    }
    // A clear char map of sixteen glyphs, one per glyph size, kept for the process.
    static auto* blanks = new std::vector<tide::RefPtr<tide::Texture2D>>();
    const int w = glyphWidth * 16, h = glyphHeight;
    tide::Texture2D* blank = nullptr;
    for (auto& t : *blanks) {
        if (t->getPixelsWide() == w && t->getPixelsHigh() == h) blank = t.get();
    }
    if (!blank) {
        // Labels of one glyph size share one map: glyphs of 20 by 30 make it 320 by 30, which
        // takes 38400 zero bytes at four per pixel.
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        tide::RefPtr<tide::Texture2D> texture(new tide::Texture2D());
        // The RefPtr holds its own reference, so the one from new is given up; the list's copy
        // then keeps the texture alive.
        texture->release();
        texture->initWithRawData(pixels.data(), w, h);
        blanks->push_back(texture);
        blank = texture.get();
    }
    return tide::LabelAtlas::createWithTexture(text, blank, glyphWidth, glyphHeight, firstChar);
}
