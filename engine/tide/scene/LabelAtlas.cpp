/*
 * Draws a string as a row of fixed-size cells cut from one texture. setString only stores the text
 * and derives the content size; the quads are built anew on each draw and sent as a single
 * triangle batch. initWithTexture must succeed first, since draw divides by the glyph size it
 * sets.
 */
#include "tide/scene/LabelAtlas.h"

#include <vector>

#include "tide/backend/Renderer.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/ResourceLookup.h"
#include "tide/scene/TextureRegion.h"

namespace tide {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int glyphWidth, int glyphHeight, int firstChar) {
    return createWithTexture(text, findTexture(charMapFile), glyphWidth, glyphHeight, firstChar);
}

LabelAtlas* LabelAtlas::createWithTexture(const std::string& text, Texture2D* charMap,
                                          int glyphWidth, int glyphHeight, int firstChar) {
    return initAutoreleased(new LabelAtlas(), [&](LabelAtlas& label) {
        return label.initWithTexture(text, charMap, glyphWidth, glyphHeight, firstChar);
    });
}

LabelAtlas::LabelAtlas() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

bool LabelAtlas::initWithTexture(const std::string& text, Texture2D* charMap, int glyphWidth,
                                 int glyphHeight, int firstChar) {
    // Positive glyph sizes are required here because draw() divides by them.
    if (!init() || !charMap || glyphWidth <= 0 || glyphHeight <= 0) return false;
    _texture = charMap;
    _glyphWidth = glyphWidth;
    _glyphHeight = glyphHeight;
    _firstChar = firstChar;
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    _text = text;
    // The width counts bytes, including those with no cell in the map, so a multi-byte UTF-8
    // character takes several cell widths.
    setContentSize(
        Size(static_cast<float>(_glyphWidth) * text.size(), static_cast<float>(_glyphHeight)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_texture || _text.empty()) return;
    const int columns = _texture->getPixelsWide() / _glyphWidth;
    const int rows = _texture->getPixelsHigh() / _glyphHeight;
    // A map smaller than one cell has nothing to show.
    if (columns <= 0 || rows <= 0) return;

    const Color4B color = nodeVertexColor(*this);
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(_text.size() * 4);
    indices.reserve(_text.size() * 6);
    const TextureRegion map = TextureRegion::ofTexture(_texture.get());
    const float gw = static_cast<float>(_glyphWidth), gh = static_cast<float>(_glyphHeight);
    const float mapHeight = static_cast<float>(_texture->getPixelsHigh());
    for (size_t i = 0; i < _text.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. With _firstChar 48, the character
        // '7' (55) gives glyph 7.
        const int glyph = static_cast<unsigned char>(_text[i]) - _firstChar;
        // Skipping adds no quad, yet the gap stays because the x position below comes from i.
        if (glyph < 0 || glyph >= columns * rows) continue;
        // Stops at 65532 vertices, which is 16383 drawn glyphs; the rest of the text is left out.
        if (vertices.size() + 4 > 65535) break;  // 16-bit indices
        // With 4 columns, cells of 16 x 16 and a map 64 high, glyph 6 is in column 2, row 1: cellX
        // is 32 and cellY is 64 - 2 * 16 = 32.
        const float cellX = static_cast<float>(glyph % columns) * gw;
        // Rows count from the top of the map; the region measures y up from its bottom.
        const float cellY = mapHeight - static_cast<float>(glyph / columns + 1) * gh;
        Vec2 uv[4];
        map.cornersOf(Rect(cellX, cellY, gw, gh), uv);
        Vertex quad[4];
        makeQuad(nodeToWorld, Rect(gw * static_cast<float>(i), 0, gw, gh), uv, color, quad);
        const auto base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), quad, quad + 4);
        // Two triangles share the diagonal from corner 0 to corner 2; base shifts them to this
        // glyph's vertices.
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
    }
    if (!indices.empty()) {
        renderer.drawTriangles(_texture.get(), vertices.data(), vertices.size(), indices.data(),
                               indices.size(), BlendMode::Normal);
    }
}

}  // namespace tide
