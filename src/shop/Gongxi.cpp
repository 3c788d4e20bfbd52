#include "shop/Gongxi.h"

#include <cmath>
#include <functional>

#include "app/InputGuards.h"
#include "app/PopupPanel.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/Label.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// A raised title sits 35 units above the background's top edge, a plain one right on the edge. If
// the picture can't be loaded, the box simply goes without a title.
void addTitle(Sprite* background, const char* picture, bool raised) {
    Sprite* title = Sprite::create(picture);
    if (!title) return;
    const Size& bg = background->getContentSize();
    title->setPosition(bg.width / 2, raised ? bg.height + 35 : bg.height);
    background->addChild(title, 100);
}

}  // namespace

Gongxi* Gongxi::create(int kind, const std::string& text) {
    return createAutoreleased<Gongxi>(kind, text);
}

// Each line sits 0.12 of the height below the one before, and the first line starts higher as
// lines are added. For kind 1 with one '#', k is 0 and the lines stand at 0.65 and 0.53 of the
// height; with three, k is 1 and they start at 0.75. Integer division drops the fraction, so kind
// 1 without '#' also has k = 0, while a tall box without '#' gets k = -1 and starts at 0.65.
float Gongxi::lineY(int kind, int hashCount, int line, float height) {
    const bool tall = kind == 3 || kind == 7;
    const int k = tall ? (hashCount - 2) / 2 : (hashCount - 1) / 2;
    const double base = tall ? 0.75 : 0.65;
    return static_cast<float>(height * (base + k * 0.1 - line * 0.12));
}

bool Gongxi::init(int kind_, const std::string& text) {
    if (!Layer::init()) return false;
    visibleSize = Director::getInstance()->getVisibleSize();
    kind = kind_;
    // The layer covers the screen; it grows from and shrinks to the screen's centre, where the
    // panel stands, instead of its bottom-left corner (it pops in once the panel is there).
    setAnchorPoint(Vec2(0.5f, 0.5f));
    closeTicks = 2;

    auto* listener = EventListenerTouchOneByOne::create();
    // Swallowing keeps touches from reaching the screen below while the box is up.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
    // The back key closes what a tap closes; a box that only its caller's buttons close keeps
    // the key from the screen behind all the same.
    takeBackKey(this, closesByTap(kind) ? std::function<void()>([this] { exit(); }) : nullptr);

    // The code below uses the background without checking it, so a missing picture is replaced by
    // an empty sprite.
    Sprite* background = Sprite::create("common_bg_style_3.png");
    if (!background) background = Sprite::create();
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(background, kPanelZ, kBackgroundTag);
    const Size bg = background->getContentSize();
    _fit = PopupPanel::screenFit(bg.height, 60);  // the congratulation ribbon stands high
    // Opens from a tenth of the size, overshoots by 5% and settles at _fit, which has to be known
    // by now; close uses the same factor on the way out.
    setScale(0.1f);
    runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f * _fit), ScaleTo::create(0.1f, _fit)));

    if (!text.empty()) {
        int hashes = 0;
        for (char c : text) hashes += c == '#';
        size_t start = 0;
        for (int j = 0; j <= hashes; ++j) {
            size_t end = text.find('#', start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            if (line.empty()) continue;
            Label* label = Label::createWithSystemFont(line, HallBase::wordKind, 30);
            label->setHorizontalAlignment(TextHAlignment::CENTER);
            label->setVerticalAlignment(TextVAlignment::TOP);
            // Anchored at the top centre, so lineY gives the top of the line and a label that
            // wraps grows downwards.
            label->setAnchorPoint(Vec2(0.5f, 1.0f));
            label->setPosition(bg.width / 2, lineY(kind, hashes, j, bg.height));
            background->addChild(label, 1000);
            // Ends up as the last line that isn't empty, and stays null when the text has none.
            lineLabel = label;
        }
    }

    switch (kind) {
        case 1:
        case 4:
            addTitle(background, "title_gongxi.png", true);
            StaticFunc::playSound("common_shop_suc");
            if (kind == 1) {
                // Thrown up from behind the panel's top edge, under the ribbon: the coins fly
                // round the ribbon and fall back behind the panel, never over the message.
                if (ParticleSystem* coins = ParticleSystem::create("jinbi.plist")) {
                    // This is 20 units below the panel's top edge: on a screen 640 high with a
                    // panel 400 high, the edge is at 520 and the coins start at 500.
                    coins->setPosition(visibleSize.width / 2,
                                       (visibleSize.height + bg.height) / 2 - 20);
                    coins->setAutoRemoveOnFinish(true);
                    addChild(coins, kCoinsZ);
                }
            }
            break;
        case 8:
            addTitle(background, "title_gongxi.png", true);
            break;
        default:
            addTitle(background, "title_tishi.png", false);
            break;
    }
    if (kind == 3) {
        auto* close = MenuItemImage::create("common_exit.png", "common_exit_d.png",
                                            "common_exit.png", [this](Ref*) { exit(); });
        Menu* menu = Menu::create();
        menu->addChild(close);
        menu->setPosition(bg.width - 60, bg.height - 13);
        background->addChild(menu, 100);
    }
    if (closesByItself(kind)) {
        // Two ticks of 1.5 s, counted by closeTicks, make up the 3 s.
        schedule([this](float dt) { gongxiCD(dt); }, 1.5f, "gongxiCD");
    }
    return true;
}

void Gongxi::onEnter() {
    Layer::onEnter();
    if (getChildByTag(kDimmerTag) || !PopupPanel::anotherPopupShown(this)) return;
    // Ten screens wide and high around the centre the layer grows from: it covers the screen at
    // every scale of the pop-in (from 0.1) and at the panel's fit on a short screen.
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, kDimmerOpacity), visibleSize.width * 10,
                                         visibleSize.height * 10);
    dim->setPosition(-visibleSize.width * 4.5f, -visibleSize.height * 4.5f);
    addChild(dim, kDimmerZ, kDimmerTag);
}

bool Gongxi::onTouchBegan(Touch* touch, Event*) {
    touchBegin = touch->getLocation();
    return true;
}

// The finger may drift less than 4 units sideways and still close the box: from x = 100 to 103
// does, to 104 doesn't.
void Gongxi::onTouchEnded(Touch* touch, Event*) {
    touchEnd = touch->getLocation();
    if (std::fabs(touchEnd.x - touchBegin.x) < 4 && closesByTap(kind)) exit();
}

void Gongxi::gongxiCD(float) {
    closeTicks -= 1;
    if (closeTicks > 0) return;
    unschedule("gongxiCD");
    close();
}

// The way out for a player's own action: it adds the click sound and clears the hall's flag, which
// the timer's route through close doesn't do.
void Gongxi::exit() {
    StaticFunc::buttonSound();
    HallBase::exitIsCun = false;
    close();
}

void Gongxi::close() {
    // A tap during the automatic close (or a second tap) must not start a second removal.
    if (_closing) return;
    _closing = true;
    unschedule("gongxiCD");
    // RemoveSelf has to come last, because it takes the layer out of its parent.
    runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f * _fit), ScaleTo::create(0.2f, 0.1f),
                               RemoveSelf::create()));
}
