/*
 * Turns a list of text and picture elements into positioned runs, then draws those runs. Each
 * change to the elements, the size, the spacing or the wrap mode calls formatText, which rebuilds
 * the runs from nothing, so draw only mixes colours and emits quads. Layout takes two passes: the
 * first fills lines from left to right and records where each line's runs begin, the second sets
 * the vertical positions once the total height is known. The requested size is kept apart from the
 * node's content size, which formatText works out and writes.
 */
#include "tide/scene/RichText.h"

#include <algorithm>
#include <limits>

#include "tide/backend/Renderer.h"
#include "tide/resources/FontRenderer.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/ResourceLookup.h"

namespace tide {

RichElementText* RichElementText::create(int tag, const Color3B& color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName,
                                         float fontSize) {
    return createAutoreleased<RichElementText>(tag, color, opacity, text, fontName, fontSize);
}

bool RichElementText::init(int tag, const Color3B& color, uint8_t opacity, const std::string& text,
                           const std::string& fontName, float fontSize) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    _text = text;
    _fontName = fontName;
    // A size of zero or less becomes 12.
    _fontSize = fontSize > 0 ? fontSize : 12;
    return true;
}

RichElementImage* RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                           const std::string& filePath) {
    return createAutoreleased<RichElementImage>(tag, color, opacity, filePath);
}

bool RichElementImage::init(int tag, const Color3B& color, uint8_t opacity,
                            const std::string& filePath) {
    _tag = tag;
    _color = color;
    _opacity = opacity;
    _filePath = filePath;
    return true;
}

RichText* RichText::create() {
    return createAutoreleased<RichText>();
}

RichText::RichText() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

void RichText::pushBackElement(RichElement* element) {
    if (!element) return;
    _elements.emplace_back(element);
    formatText();
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    // A position out of range is clamped, not refused: with 3 elements, -1 inserts at the front
    // and 9 appends.
    index = std::max(0, std::min(index, static_cast<int>(_elements.size())));
    _elements.emplace(_elements.begin() + index, element);
    formatText();
}

void RichText::removeElement(int index) {
    if (index < 0 || index >= static_cast<int>(_elements.size())) return;
    _elements.erase(_elements.begin() + index);
    formatText();
}

void RichText::removeElement(RichElement* element) {
    // Compares pointers and stops at the first match, so an element that was added twice stays in
    // the list once.
    auto it = std::find_if(_elements.begin(), _elements.end(),
                           [element](const RefPtr<RichElement>& e) { return e.get() == element; });
    if (it == _elements.end()) return;
    _elements.erase(it);
    formatText();
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    _adaptToContent = ignore;
    formatText();
}

void RichText::setContentSize(const Size& size) {
    _requestedSize = size;
    formatText();
}

void RichText::setVerticalSpace(float space) {
    _verticalSpace = space;
    formatText();
}

namespace {
Color4B runColor(const RichElement& e) {
    return Color4B(e.getColor(), e.getOpacity());
}
}  // namespace

void RichText::formatText() {
    _runs.clear();
    // A requested width of zero or less turns wrapping off even in fixed-size mode; only newlines
    // then break lines.
    const bool wrap = !_adaptToContent && _requestedSize.width > 0;
    const float width = wrap ? _requestedSize.width : std::numeric_limits<float>::max();
    FontRenderer& fonts = FontRenderer::getInstance();

    struct Line {
        // Index into _runs of the line's first run. A line ends where the next one begins, so an
        // empty line has the same index as its successor.
        size_t firstRun = 0;
        float width = 0;
        float height = 0;
    };
    std::vector<Line> lines(1);
    // Closes the current line at no less than minHeight, which gives a blank line between two
    // newlines the height of its font instead of zero.
    auto newLine = [&](float minHeight) {
        lines.back().height = std::max(lines.back().height, minHeight);
        Line next;
        next.firstRun = _runs.size();
        lines.push_back(next);
    };
    // Appends a run at the right edge of the current line. Its y stays open until the heights of
    // all lines are known.
    auto place = [&](Run run) {
        run.rect.origin.x = lines.back().width;
        lines.back().width += run.rect.size.width;
        lines.back().height = std::max(lines.back().height, run.rect.size.height);
        _runs.push_back(std::move(run));
    };
    auto textRun = [&](const RichElementText& e, const std::string& text) {
        Run run;
        run.color = runColor(e);
        // If no texture comes back, the run still takes its measured width, so later pieces keep
        // their places while draw skips this one.
        run.texture = fonts.renderLine(text, e.getFontName(), e.getFontSize());
        run.region = TextureRegion::ofTexture(run.texture.get());
        run.rect.size = run.texture ? run.texture->getContentSize()
                                    : fonts.measureLine(text, e.getFontName(), e.getFontSize());
        place(std::move(run));
    };

    for (const RefPtr<RichElement>& element : _elements) {
        if (element->getType() == RichElement::Type::IMAGE) {
            const auto& e = static_cast<const RichElementImage&>(*element);
            SpriteFrame* frame = findPicture(e.getFilePath());
            if (!frame) continue;
            Run run;
            run.color = runColor(e);
            run.texture = frame->getTexture();
            run.region = TextureRegion::ofFrame(frame);
            run.rect.size = frame->getRect().size;
            // A picture too wide for the rest of the line moves down, but on an empty line it is
            // placed even if it overflows, since another line would offer no more room.
            if (lines.back().width > 0 && lines.back().width + run.rect.size.width > width) {
                newLine(0);
            }
            place(std::move(run));
            continue;
        }
        const auto& e = static_cast<const RichElementText&>(*element);
        const float lineHeight = fonts.getLineHeight(e.getFontName(), e.getFontSize());
        size_t start = 0;
        bool firstParagraph = true;
        while (true) {
            const size_t nl = e.getText().find('\n', start);
            std::string rest = e.getText().substr(start, nl == std::string::npos ? nl : nl - start);
            // The first paragraph carries on the line that the previous element left open; each
            // later one starts a new line.
            if (!firstParagraph) newLine(lineHeight);
            firstParagraph = false;
            // Each pass finishes the rest, moves to a fresh line or cuts off a non-empty piece. A
            // fresh line has zero width, so the move can't happen twice in a row, and that is what
            // ends the loop.
            while (!rest.empty()) {
                const float available = width - lines.back().width;
                if (fonts.measureLine(rest, e.getFontName(), e.getFontSize()).width <= available) {
                    textRun(e, rest);
                    break;
                }
                const std::string piece =
                    fonts.wrapText(rest, e.getFontName(), e.getFontSize(), available).front();
                if (piece.empty()) {  // nothing to break at: keep the rest whole
                    textRun(e, rest);
                    break;
                }
                const bool fits =
                    fonts.measureLine(piece, e.getFontName(), e.getFontSize()).width <= available;
                // A word cut in two only when it is wider than a whole line.
                const bool cutsWord =
                    piece.size() < rest.size() && rest[piece.size()] != ' ' && piece.back() != ' ';
                // For "hello world", the piece "hello" is followed by a space and cuts nothing.
                // The piece "hel" is followed by "l", so it goes to a fresh line unless this one
                // is still empty.
                if ((!fits || cutsWord) && lines.back().width > 0) {
                    newLine(lineHeight);  // try again on a fresh line
                    continue;
                }
                textRun(e, piece);
                rest = rest.substr(piece.size());
                // Drops one space at the break so that the next line doesn't start with it;
                // further spaces are kept.
                if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
                newLine(lineHeight);
            }
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
    }
    // A wrap that ended exactly at the end of the text leaves an empty last line.
    if (lines.size() > 1 && lines.back().firstRun == _runs.size()) lines.pop_back();

    // One empty last line is already gone here, so "abc" with a single newline after it counts as
    // one line.
    float textHeight = 0, widest = 0;
    for (const Line& line : lines) {
        textHeight += line.height;
        widest = std::max(widest, line.width);
    }
    // Spacing goes between lines only: three lines of 20 with a space of 5 give 60 + 2 * 5 = 70.
    // There is always at least one line, so size() - 1 can't wrap around.
    textHeight += _verticalSpace * static_cast<float>(lines.size() - 1);
    Size content(widest, textHeight);
    if (!_adaptToContent) {
        content.width = _requestedSize.width;
        content.height = _requestedSize.height > 0 ? _requestedSize.height : textHeight;
    }

    // Lines run down from the top; the pieces of a line stand on its bottom.
    float top = content.height;
    for (size_t i = 0; i < lines.size(); ++i) {
        // With a content height of 70, lines of 20 and a space of 5, the bottoms are 50, 25 and 0.
        // A requested height smaller than the text pushes the last lines below zero, outside the
        // node's box.
        const float bottom = top - lines[i].height;
        const size_t end = i + 1 < lines.size() ? lines[i + 1].firstRun : _runs.size();
        for (size_t r = lines[i].firstRun; r < end; ++r) _runs[r].rect.origin.y = bottom;
        top = bottom - _verticalSpace;
    }
    // An empty list still leaves one empty line in the vector, so zero is set by hand.
    _lineCount = _elements.empty() ? 0 : static_cast<int>(lines.size());
    // Must be the base version: the override would store this result as the requested size and
    // format again without end.
    Node::setContentSize(content);
}

void RichText::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color3B& tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    for (const Run& run : _runs) {
        if (!run.region.texture) continue;
        // The element's colour is scaled by the node's, so 200 under a tint of 128 gives 200 * 128
        // / 255 = 100. Shading comes last, so a shadow uses the alpha already reduced by the
        // node's opacity.
        const Color4B color =
            shadeForNode(*this, Color4B(static_cast<uint8_t>(run.color.r * tint.r / 255),
                                        static_cast<uint8_t>(run.color.g * tint.g / 255),
                                        static_cast<uint8_t>(run.color.b * tint.b / 255),
                                        static_cast<uint8_t>(run.color.a * opacity / 255)));
        Vec2 uv[4];
        run.region.cornersOf(Rect(Vec2(), run.region.rect.size), uv);
        Vertex quad[4];
        makeQuad(nodeToWorld, run.rect, uv, color, quad);
        renderer.drawQuad(run.region.texture, quad, BlendMode::Normal);
    }
}

}  // namespace tide
