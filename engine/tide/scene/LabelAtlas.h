#pragma once

#include <string>

#include "tide/scene/Node.h"

namespace tide {

class Texture2D;

// Text drawn from a character map: a picture of equal glyph cells, read left to right and then
// row by row, where cell i shows the character firstChar + i. Every character takes one cell
// width; characters the map does not have leave a gap. Anchor (0.5, 0.5).
class LabelAtlas : public Node {
  public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile,
                              int glyphWidth, int glyphHeight, int firstChar);
    static LabelAtlas* createWithTexture(const std::string& text, Texture2D* charMap,
                                         int glyphWidth, int glyphHeight, int firstChar);

    LabelAtlas();
    bool initWithTexture(const std::string& text, Texture2D* charMap, int glyphWidth,
                         int glyphHeight, int firstChar);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    Texture2D* getTexture() const { return _texture.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    RefPtr<Texture2D> _texture;
    std::string _text;
    int _glyphWidth = 0;
    int _glyphHeight = 0;
    int _firstChar = 0;
};

}  // namespace tide
