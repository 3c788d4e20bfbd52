#include "shop/Zhanji.h"

#include <algorithm>
#include <string>

#include "app/DigitLabel.h"
#include "app/InputGuards.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "hall/HallNames.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// The anchor decides how a number grows with its digits: a centred one spreads both ways around
// `at`, a left one extends only to the right of it.
void addCounter(Node* background, int value, const Vec2& anchor, float scale, const Vec2& at) {
    LabelAtlas* label = digitLabel(std::to_string(value), "img/style_num_1.png", 24, 38);
    label->setAnchorPoint(anchor);
    label->setScale(scale);
    label->setPosition(at);
    background->addChild(label);
}

// What each figure counts, so none is a bare number: a heading over each of the three tables,
// the places and the win/loss columns over theirs, and each row named by its room's own picture
// from the hall (the title ribbon of a single room or a match, the card of a duel room), scaled to
// the row. All in the coordinates of the panel, clear of its title band.
void addHeading(Node* background, const std::string& line, float size, const Vec2& at) {
    Label* label = Label::createWithSystemFont(line, HallBase::wordKind, size);
    if (!label) return;
    label->setColor(Color3B(255, 214, 90));
    label->setPosition(at);
    background->addChild(label);
}

void addRowName(Node* background, const std::string& picture, float height, const Vec2& at) {
    Sprite* name = PopupPanel::picture(picture);
    const float shown = name->getContentSize().height;
    // Scales by height and keeps the proportions: a picture 54 high asked to be 27 gets 0.5. A
    // picture without height keeps its own scale, which avoids a division by zero.
    if (shown > 0) name->setScale(height / shown);
    name->setPosition(at);
    background->addChild(name);
}

void addLabels(Node* background, const float duelY[4]) {
    const GameData* texts = GameData::sharedGameData();
    addHeading(background, texts->stringFromKey("zhanji_boss"), 18, Vec2(140, 412));
    addHeading(background, texts->stringFromKey("zhanji_podium"), 18, Vec2(369, 412));
    addHeading(background, texts->stringFromKey("zhanji_duel"), 18, Vec2(585, 412));
    for (int p = 1; p <= 3; ++p)
        addRowName(background, numberedName("bs_no%d.png", p), 20, Vec2(279 + 45 * p, 382));
    addHeading(background, texts->stringFromKey("zhanji_won"), 15, Vec2(586, 382));
    addHeading(background, texts->stringFromKey("zhanji_lost"), 15, Vec2(651, 382));
    for (int i = 0; i < 12; ++i)
        addRowName(background, numberedName("hall_title_%d.png", i + 1), 27,
                   Vec2(122, 382 - 31.5f * i));
    for (int r = 0; r < 4; ++r) {
        addRowName(background, numberedName("bs_match_title%d.png", r + 1), 28,
                   Vec2(369, 318 - 95.5f * r + 32));
        addRowName(background, numberedName("dz_bg%d.png", r + 1), 44, Vec2(505, duelY[r]));
    }
}

}  // namespace

Zhanji* Zhanji::create() {
    return createAutoreleased<Zhanji>();
}

bool Zhanji::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    // Counters are counts: a garbled negative one shows as 0.
    auto count = [](const std::string& key) { return std::max(0, PlayerPrefs::getInt(key)); };
    for (int i = 0; i < 12; ++i) bossCounts[i] = count("bag_boss_" + std::to_string(i + 1));
    for (int r = 0; r < 4; ++r) {
        for (int p = 0; p < 3; ++p)
            matchCounts[r * 3 + p] =
                count("bag_bisai_" + std::to_string(r + 1) + "_" + std::to_string(p + 1));
        for (int k = 0; k < 2; ++k)
            duelCounts[r * 2 + k] =
                count("bag_duizhan_" + std::to_string(r + 1) + "_" + std::to_string(k + 1));
    }
    background = PopupPanel::addPanel(this, "bag_xiangqing.png");
    const Vec2 centre(0.5f, 0.5f), left(0, 0.5f);
    for (int i = 0; i < 12; ++i)
        addCounter(background, bossCounts[i], centre, 0.625f, Vec2(213, 382 - 31.5f * i));
    const float duelY[4] = {337, 235, 133, 46};
    addLabels(background, duelY);
    for (int r = 0; r < 4; ++r) {
        for (int p = 1; p <= 3; ++p)
            addCounter(background, matchCounts[r * 3 + p - 1], centre, 0.625f,
                       Vec2(279 + 45 * p, 318 - 95.5f * r));
        addCounter(background, duelCounts[r * 2], left, 0.5f, Vec2(574, duelY[r]));
        addCounter(background, duelCounts[r * 2 + 1], left, 0.5f, Vec2(639, duelY[r]));
    }
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) {
        exit();
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Over the bag, the record is the topmost panel: the back key closes it and leaves the bag.
    takeBackKey(this, [this] { exit(); });
    return true;
}

void Zhanji::exit() {
    // The layer stays for the 0.3 seconds of the animation, so further touches can arrive; without
    // this flag each would start another sequence with its own removal.
    if (_closing) return;
    _closing = true;
    StaticFunc::buttonSound();
    background->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f),
                                           ScaleTo::create(0.1f, 0.01f),
                                           CallFunc::create([this] { removeFromParent(); })));
}
