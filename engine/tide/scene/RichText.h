#pragma once

#include <string>
#include <vector>

#include "tide/base/Color.h"
#include "tide/base/Ref.h"
#include "tide/scene/Node.h"
#include "tide/scene/TextureRegion.h"

namespace tide {

class Texture2D;

// One piece of a RichText line: text in a system font, or a picture.
class RichElement : public Ref {
  public:
    enum class Type { TEXT, IMAGE };
    Type getType() const { return _type; }
    int getTag() const { return _tag; }
    const Color3B& getColor() const { return _color; }
    uint8_t getOpacity() const { return _opacity; }

  protected:
    explicit RichElement(Type type) : _type(type) {}
    Type _type;
    int _tag = 0;
    Color3B _color;
    uint8_t _opacity = 255;
};

class RichElementText : public RichElement {
  public:
    static RichElementText* create(int tag, const Color3B& color, uint8_t opacity,
                                   const std::string& text, const std::string& fontName,
                                   float fontSize);
    RichElementText() : RichElement(Type::TEXT) {}
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
              const std::string& fontName, float fontSize);

    const std::string& getText() const { return _text; }
    const std::string& getFontName() const { return _fontName; }
    float getFontSize() const { return _fontSize; }

  private:
    std::string _text;
    std::string _fontName;
    float _fontSize = 12;
};

class RichElementImage : public RichElement {
  public:
    // A picture file, or a sheet frame of that name.
    static RichElementImage* create(int tag, const Color3B& color, uint8_t opacity,
                                    const std::string& filePath);
    RichElementImage() : RichElement(Type::IMAGE) {}
    bool init(int tag, const Color3B& color, uint8_t opacity, const std::string& filePath);

    const std::string& getFilePath() const { return _filePath; }

  private:
    std::string _filePath;
};

// A line of mixed text and pictures, laid out left to right. By default it is as wide as its
// elements (breaking only at '\n'); after ignoreContentAdaptWithSize(false) it wraps to the width
// of its content size and grows downwards to fit. Anchor (0.5, 0.5).
class RichText : public Node {
  public:
    static RichText* create();
    RichText();

    void pushBackElement(RichElement* element);
    void insertElement(RichElement* element, int index);
    void removeElement(int index);
    void removeElement(RichElement* element);
    const std::vector<RefPtr<RichElement>>& getElements() const { return _elements; }

    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _adaptToContent; }
    void setContentSize(const Size& size) override;
    void setVerticalSpace(float space);

    // Lays the elements out now; every change does this already.
    void formatText();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    struct Run {
        RefPtr<Texture2D> texture;  // keeps region.texture alive
        TextureRegion region;
        Rect rect;  // where it sits in the RichText (y up)
        Color4B color;
    };
    const std::vector<Run>& getRuns() const { return _runs; }
    int getLineCount() const { return _lineCount; }

  private:
    std::vector<RefPtr<RichElement>> _elements;
    std::vector<Run> _runs;
    bool _adaptToContent = true;
    Size _requestedSize;
    float _verticalSpace = 0;
    int _lineCount = 0;
};

}  // namespace tide
