/*
 * Builds the whole panel once in init from the recharge total and the VIP level read at that
 * moment; nothing here refreshes it afterwards, so a later purchase shows only in a newly created
 * panel. Level n belongs to card n - 1 and is reached at kVipThresholds[n - 1], which makes
 * kVipThresholds[_level] the next goal for the label and the bar as long as the level is below 6.
 * The recharge button puts a shop on the panel's parent and then closes the panel.
 */
#include "shop/VIPPower.h"

#include <algorithm>
#include <string>

#include "app/DigitLabel.h"
#include "app/PopupPanel.h"
#include "data/StaticFunc.h"
#include "shop/Shop.h"
#include "tide/core/Director.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Sprite.h"
#include "tide/ui/ScrollView.h"

using namespace tide;

namespace {

const Color3B kGrey(150, 150, 150);

LabelAtlas* number(const std::string& text, float scale) {
    LabelAtlas* label = digitLabel(text, "img/style_num_4.png", 24, 37);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setScale(scale);
    return label;
}

void addAt(Node* parent, Node* child, const Vec2& at, int z = 0) {
    child->setPosition(at);
    parent->addChild(child, z);
}

}  // namespace

VIPPower* VIPPower::create() {
    return createAutoreleased<VIPPower>();
}

std::string VIPPower::progressText(int level, int total) {
    // Level 6 has no next threshold to index, so the total stands alone. Below it the goal follows
    // the colon: level 2 with total 7 gives "7:" and kVipThresholds[2].
    if (level >= 6) return std::to_string(total);
    return std::to_string(total) + ":" + std::to_string(StaticFunc::kVipThresholds[level]);
}

bool VIPPower::init() {
    if (!Layer::init()) return false;
    // A negative stored total counts as 0, which also keeps the bar's fraction from going below
    // zero.
    _total = std::max(0, StaticFunc::getInstance()->getFileData("wflei.txt"));
    _level = StaticFunc::calVipLevel();
    PopupPanel::addDimmer(this, 150, 2);
    PopupPanel::swallowTouches(this);
    Sprite* panel = PopupPanel::addPanel(this, "common_bg_style_1.png", 10);
    PopupPanel::addTitle(panel, "tequan_vip_title.png");
    PopupPanel::addClose(panel, 68, 22, [this] {
        StaticFunc::buttonSound();
        exit();
    });
    const Size ps = panel->getContentSize();

    // The strip reaches 40 points lower than the cards' own 300 (the cards keep their place),
    // so that the TOTAL plate under each card shows whole.
    constexpr float kPlateRoom = 40;
    const Size view(790, 300 + kPlateRoom);
    Node* strip = Node::create();
    strip->setContentSize(Size(6 * 220, view.height));
    auto* scroll = ui::ScrollView::create(view, strip);
    scroll->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    scroll->setInnerContainerSize(Size(6 * 220, view.height));
    scroll->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The view is 40 taller and centred on its anchor, so moving it down by 20 keeps its top edge
    // where a 300 high view would have it. Its bottom drops by 40, and the 40 added to each card's
    // height in the strip makes up for that.
    scroll->setPosition(ps.width / 2, ps.height * 0.57f - kPlateRoom / 2);
    panel->addChild(scroll, 5);
    for (int i = 0; i < 6; ++i) {
        Sprite* card = PopupPanel::picture("tequan_vip_bg.png");
        card->setPosition((i + 0.5f) * 220, 170 + kPlateRoom);
        strip->addChild(card);
        _cards[i] = card;
        const std::string n = std::to_string(i + 1);
        addAt(card, PopupPanel::picture("vip_title_" + n + ".png"), Vec2(92, 223));
        addAt(card, PopupPanel::picture("shop_jinbi_" + n + ".png"), Vec2(92, 125));
        addAt(card, PopupPanel::picture("tequan_sm_" + n + ".png"), Vec2(92, 23));
        Sprite* needed = PopupPanel::picture("tequan_ljcz_bg.png");
        addAt(card, needed, Vec2(92, -30));
        addAt(needed, number(std::to_string(StaticFunc::kVipThresholds[i]), 0.8f), Vec2(122, 15));
        // At level 2, cards 0 and 1 carry no lock, but only card 1, the current level, keeps its
        // full colour; passed levels are grey like the locked ones. At level 0 all six are grey
        // and locked.
        if (i >= _level) {
            Sprite* lock = PopupPanel::picture("hall_room_lock.png");
            lock->setScale(0.3f);
            lock->setColor(kGrey);
            addAt(card, lock, Vec2(14, 231), 5);
        }
        if (i < 5) addAt(card, PopupPanel::picture("jineng_jiantou.png"), Vec2(203, 125));
        if (i + 1 != _level) card->setColor(kGrey);
    }

    addAt(panel, PopupPanel::picture("vip_title_" + std::to_string(_level) + ".png"), Vec2(120, 68),
          5);
    addAt(panel,
          PopupPanel::picture("vip_title_" + std::to_string(std::min(6, _level + 1)) + ".png"),
          Vec2(590, 68), 5);
    addAt(panel, PopupPanel::picture("tequan_jdt_d.png"), Vec2(354, 68), 5);
    // Without the fill picture _bar stays null, and getBar returns null.
    if (Sprite* fill = Sprite::create("tequan_jdt_t.png")) {
        _bar = ProgressTimer::create(fill);
        _bar->setType(ProgressTimer::Type::BAR);
        // Midpoint at the left edge and change along x only: the bar fills from left to right at
        // full height.
        _bar->setMidpoint(Vec2(0, 0.5f));
        _bar->setBarChangeRate(Vec2(1, 0));
        // Measured from zero, not from the previous threshold. The cap at 1 matters for a player
        // without the VIP flag, whose level is 0 even when the total is already past the first
        // threshold.
        const float fraction =
            _level >= 6
                ? 1.0f
                : std::min(1.0f, static_cast<float>(_total) /
                                     static_cast<float>(StaticFunc::kVipThresholds[_level]));
        _bar->setPercentage(fraction * 100);
        addAt(panel, _bar, Vec2(354, 68), 6);
    }
    _progress = number(progressText(_level, _total), 0.9f);
    addAt(panel, _progress, Vec2(346, 67), 7);

    MenuItemSprite* rechargeButton =
        PopupPanel::button("tequan_vip_cz.png", "tequan_vip_cz_d.png", [this] { recharge(); });
    rechargeButton->setName("recharge");
    PopupPanel::addButton(panel, rechargeButton, Vec2(750, 67), 8);
    return true;
}

void VIPPower::recharge() {
    StaticFunc::buttonSound();
    // The parent is fetched while the panel is still attached, and the shop is added there so that
    // it outlives the panel. exit comes last because removal may destroy this object.
    if (Node* parent = getParent())
        parent->addChild(Shop::create(_level >= 1 ? 1 : 4, false), 1000);
    exit();
}

void VIPPower::exit() {
    removeFromParent();
}
