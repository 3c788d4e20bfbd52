/*
 * Turns a string into one texture per wrapped line and draws each as a tinted quad. The setters
 * that affect shape or position store their value and call layout(), which rebuilds the lines,
 * their rectangles and the content size. draw() then reads only that stored result, so a new text
 * colour needs no layout. Any new field that layout() reads needs a setter that calls it too.
 */
#include "tide/scene/Label.h"

#include <algorithm>

#include "tide/backend/Renderer.h"
#include "tide/resources/FontRenderer.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/TextureRegion.h"

namespace tide {

Label* Label::create() {
    return createAutoreleased<Label>();
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return initAutoreleased(new Label(), [&](Label& label) {
        return label.initWithSystemFont(text, fontName, fontSize, dimensions, hAlignment,
                                        vAlignment);
    });
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment,
                               TextVAlignment vAlignment) {
    if (!init()) return false;
    _text = text;
    _fontName = fontName;
    // A size of zero or less becomes 12 here, while setSystemFontSize ignores such a value and
    // keeps the old one.
    _fontSize = fontSize > 0 ? fontSize : 12;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    // Unchanged text returns early, which saves rendering every line again.
    if (text == _text) return;
    _text = text;
    layout();
}

void Label::setSystemFontName(const std::string& fontName) {
    _fontName = fontName;
    layout();
}

void Label::setSystemFontSize(float fontSize) {
    if (fontSize <= 0) return;
    _fontSize = fontSize;
    layout();
}

void Label::setDimensions(float width, float height) {
    // Negative values become 0, which layout() takes as "fit the text".
    _dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    layout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlignment = h;
    _vAlignment = v;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    _hAlignment = h;
    layout();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    _vAlignment = v;
    layout();
}

void Label::layout() {
    FontRenderer& fonts = FontRenderer::getInstance();
    _lineHeight = fonts.getLineHeight(_fontName, _fontSize);
    _lines.clear();
    float widest = 0;
    for (std::string& text : fonts.wrapText(_text, _fontName, _fontSize, _dimensions.width)) {
        Line line;
        line.texture = fonts.renderLine(text, _fontName, _fontSize);
        // A line without a texture has zero width but keeps its measured height, and draw() skips
        // it.
        Size size = line.texture ? line.texture->getContentSize()
                                 : Size(0, fonts.measureLine(text, _fontName, _fontSize).height);
        line.rect.size = size;
        // The string is moved out last, because renderLine and measureLine still read it above.
        line.text = std::move(text);
        widest = std::max(widest, size.width);
        _lines.push_back(std::move(line));
    }
    // Empty text ends with no lines, whatever wrapText returned, so the line count and the block
    // height are both 0.
    if (_text.empty()) _lines.clear();

    const float blockHeight = _lineHeight * static_cast<float>(_lines.size());
    const Size content(_dimensions.width > 0 ? _dimensions.width : widest,
                       _dimensions.height > 0 ? _dimensions.height : blockHeight);
    // top is the y of the first line's upper edge, with y up. With content height 100 and two
    // lines of 20, the block is 40 high: TOP gives 100, CENTER gives 70 (30 free above and below),
    // BOTTOM gives 40. A block taller than the content overflows instead of being cut.
    float top = content.height;
    if (_vAlignment == TextVAlignment::CENTER) top = (content.height + blockHeight) * 0.5f;
    if (_vAlignment == TextVAlignment::BOTTOM) top = blockHeight;
    for (size_t i = 0; i < _lines.size(); ++i) {
        Line& line = _lines[i];
        float x = 0;
        if (_hAlignment == TextHAlignment::CENTER)
            x = (content.width - line.rect.size.width) * 0.5f;
        if (_hAlignment == TextHAlignment::RIGHT) x = content.width - line.rect.size.width;
        const float lineTop = top - _lineHeight * static_cast<float>(i);
        // The origin is the lower left corner, so the picture's own height is taken off; lines are
        // spaced by _lineHeight even if a picture's height differs.
        line.rect.origin = Vec2(x, lineTop - line.rect.size.height);
    }
    setContentSize(content);
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color3B& shown = getDisplayedColor();
    // Each channel is the product of both colours scaled back to 0..255, rounded down: 200 and 128
    // give 200 * 128 / 255 = 100.
    const Color4B color = shadeForNode(
        *this, Color4B(static_cast<uint8_t>(shown.r * _textColor.r / 255),
                       static_cast<uint8_t>(shown.g * _textColor.g / 255),
                       static_cast<uint8_t>(shown.b * _textColor.b / 255),
                       static_cast<uint8_t>(getDisplayedOpacity() * _textColor.a / 255)));
    if (color.a == 0) return;
    for (const Line& line : _lines) {
        if (!line.texture) continue;
        const TextureRegion region = TextureRegion::ofTexture(line.texture.get());
        Vec2 uv[4];
        region.cornersOf(region.rect, uv);
        Vertex quad[4];
        makeQuad(nodeToWorld, line.rect, uv, color, quad);
        renderer.drawQuad(line.texture.get(), quad, BlendMode::Normal);
    }
}

}  // namespace tide
