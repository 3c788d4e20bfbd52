/*
 * Builds a one-line ticker and sends it once across a strip. Random draws choose a name and, in
 * mode 1, a level whose row supplies the amounts and the colour. The pieces are joined into one
 * rich-text line inside a clipping node, so the line shows only where it passes over the strip.
 * One action moves the line and then removes the whole node, so the owner needs only to add it to
 * a parent.
 */
#include "account/Gonggao.h"

#include <cstdio>

#include "app/Random.h"
#include "data/GameData.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/scene/ClippingNode.h"
#include "tide/scene/RichText.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// A double makes the division below a fraction; in whole numbers each draw below 2^31 would give
// 0.
constexpr double kDrawRange = 2147483648.0;  // 2^31

std::string numbered(const char* format, int n) {
    // snprintf cuts a longer key at 47 characters and still ends it with a null byte.
    char key[48];
    std::snprintf(key, sizeof(key), format, n);
    return key;
}

RichElementText* text(const Color3B& colour, const std::string& words, const std::string& font,
                      float size) {
    return RichElementText::create(0, colour, 255, words, font, size);
}

}  // namespace

const Gonggao::LevelRow& Gonggao::levelRow(int level) {
    static const LevelRow rows[4] = {
        {"  30000  ", "  500  ", Color3B(0, 255, 0)},
        {"  200000  ", "  2000  ", Color3B(107, 138, 246)},
        {"  300000  ", "  3000  ", Color3B(163, 75, 177)},
        {"  600000  ", "  6000  ", Color3B(255, 168, 45)},
    };
    // Levels outside 1..4 are clamped, so 0 reads the first row and 9 the last. The table is
    // static, so the returned reference stays valid.
    return rows[(level < 1 ? 1 : level > 4 ? 4 : level) - 1];
}

int Gonggao::levelForDraw(long raw) {
    // Each level gets a quarter of the range: 1073741824 is half of it, and 0.5 x 4 + 1 gives
    // level 3.
    const int level = static_cast<int>(raw / kDrawRange * 4 + 1.0);
    return level >= 5 ? 4 : level;
}

int Gonggao::nameForDraw(long raw) {
    // Draws from 0 up to 2^31 - 1 give 0..2998; 1073741824 gives 1499.5, cut to 1499.
    return static_cast<int>(raw / kDrawRange * 2999);
}

Gonggao* Gonggao::create(int mode) {
    return createAutoreleased<Gonggao>(mode);
}

bool Gonggao::init(int mode) {
    if (!Node::init()) return false;
    Sprite* strip = Sprite::create("gonggao_bg.png");
    // An empty sprite stands in for a picture that fails to load, so the size can still be read
    // below.
    if (!strip) strip = Sprite::create();
    addChild(strip);
    const Size size = strip->getContentSize();

    // The stencil needs a sprite of its own, since `strip` already has a parent.
    Sprite* stencil = Sprite::create("gonggao_bg.png");
    if (!stencil) stencil = Sprite::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    clip->setInverted(false);
    addChild(clip, 1);

    if (Sprite* speaker = Sprite::create("gonggao_laba.png")) {
        // The strip is centred on the node's origin. With a strip 600 wide and a speaker 40 wide,
        // x is -300 + 20 = -280, which puts the speaker flush with the left edge.
        speaker->setPosition(-size.width / 2 + speaker->getContentSize().width / 2, 0);
        speaker->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.4f, 1.15f), ScaleTo::create(0.4f, 1.0f))));
        addChild(speaker, 2);
    }

    GameData* messages = GameData::sharedGameData();
    const std::string name =
        messages->stringFromKey(numbered("robotNName%d", nameForDraw(Random::raw())));
    _line = RichText::create();
    _line->setAnchorPoint(Vec2(0.5f, 0.5f));
    const std::string& font = HallBase::wordKind;
    const Color3B white(255, 255, 255), yellow(255, 255, 0);
    if (mode == 1) {
        _level = levelForDraw(Random::raw());
        const LevelRow& row = levelRow(_level);
        _line->pushBackElement(text(Color3B(131, 255, 240), name, font, 28));
        _line->pushBackElement(text(white, messages->stringFromKey("gonggao_zkh_3"), font, 28));
        _line->pushBackElement(text(
            row.colour, messages->stringFromKey(numbered("gonggao_balx_%d", _level)), font, 28));
        _line->pushBackElement(text(white, messages->stringFromKey("gonggao_zkh_4"), font, 28));
        _line->pushBackElement(RichElementImage::create(0, white, 255, "yubi.png"));
        _line->pushBackElement(text(yellow, row.coins, "Arial", 30));
        _line->pushBackElement(RichElementImage::create(0, white, 255, "diamond.png"));
        _line->pushBackElement(text(yellow, row.diamonds, "Arial", 30));
    } else {
        _line->pushBackElement(text(white, name, font, 28));
        _line->pushBackElement(text(yellow, messages->stringFromKey("gonggao_zkh_6"), font, 28));
    }
    // The line is placed by its centre. On a strip 600 wide it goes from 720 to 720 - 1320 = -600,
    // while the strip spans -300 to 300, so a line no wider than the strip is out of sight at both
    // ends.
    _line->setPosition(size.width * 1.2f, 0);
    clip->addChild(_line);
    // The repeat never starts a second pass, because the first one ends by removing the ticker.
    // The action runs on a child of this node, so the captured `this` is there while the line
    // moves.
    _line->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(kCrossingSeconds, Vec2(-size.width * 2.2f, 0)),
                         CallFunc::create([this] { removeFromParent(); }), nullptr)));
    return true;
}
