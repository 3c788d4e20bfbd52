#pragma once

#include <string>
#include <vector>

#include "tide/scene/Node.h"

namespace tide {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Text in a system font (FontRenderer): an empty font name means DejaVu Sans. Without dimensions
// the label is as large as its text; with a width it wraps to it, and the text is aligned inside
// the dimensions. The glyphs are white, tinted by the text colour and the displayed colour and
// opacity. Anchor (0.5, 0.5).
class Label : public Node {
  public:
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    Label();
    bool initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return _fontName; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return _fontSize; }

    // A zero width means no wrapping, a zero height the height of the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    int getStringNumLines() const { return static_cast<int>(_lines.size()); }
    float getLineHeight() const { return _lineHeight; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    struct Line {
        std::string text;
        RefPtr<Texture2D> texture;
        Rect rect;  // where the line's picture sits in the label (y up)
    };
    const std::vector<Line>& getLines() const { return _lines; }

  private:
    void layout();

    std::string _text;
    std::string _fontName;
    float _fontSize = 12;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Color4B _textColor = Color4B::WHITE;
    float _lineHeight = 0;
    std::vector<Line> _lines;
};

}  // namespace tide
