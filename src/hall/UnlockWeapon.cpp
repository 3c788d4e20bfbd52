/*
 * Shows two cannons with three tiers each and sells the next tier of either. The index `which`
 * picks the cannon throughout, 0 for area and 1 for laser, in the file and prefix tables as well
 * as in the member arrays. Opening reads the owned levels first, since the cards and buttons are
 * drawn from them. Both upgrade buttons end in upgrade, which runs its checks, saves the level and
 * then brings the button and the cards into line with it.
 */
#include "hall/UnlockWeapon.h"

#include <algorithm>
#include <string>

#include "app/DigitLabel.h"
#include "app/GameEvents.h"
#include "data/GameData.h"
#include "data/SkillCannons.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "hall/HallPanels.h"
#include "hall/UnlockPanel.h"
#include "hall/UnlockWeaponRoom.h"
#include "shop/Gongxi.h"
#include "shop/LvUp.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "tide/ui/ScrollView.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

const Color3B kGrey(160, 160, 160);
const Color3B kWhite(255, 255, 255);
constexpr const char* kFiles[2] = {SkillCannons::kAreaFile, SkillCannons::kLaserFile};
constexpr const char* kPrefixes[2] = {"fwp", "jgp"};
constexpr int kMinimumPlayerLevel = 3;

// The level an upgrade from `level` reaches: two up, never past the top.
int nextLevel(int level) {
    // Level 1 gives 3, and the top level gives itself again.
    return std::min(level + 2, SkillCannons::kTopLevel);
}

// A price is filed under the level reached, not the one left: taking the laser from 1 to 3 reads
// "jgp_zuanshi_3".
std::string priceKey(int which, int level) {
    return std::string(kPrefixes[which]) + "_zuanshi_" + std::to_string(level);
}

// The card of the tier that `level` belongs to (levels 1, 3, 5 -> tiers 0, 1, 2).
int tierOf(int level) {
    return level / 2;
}

MenuItemSprite* pictureButton(const std::string& picture, const std::string& pressed,
                              std::function<void()> action) {
    return MenuItemSprite::create(ShotKinds::pictureOrEmpty(picture),
                                  ShotKinds::pictureOrEmpty(pressed), [action](Ref*) { action(); });
}

}  // namespace

UnlockWeapon* UnlockWeapon::create() {
    return createAutoreleased<UnlockWeapon>();
}

bool UnlockWeapon::init() {
    if (!Layer::init()) return false;
    // The levels must be loaded before openRooms, which marks the owned cards and sets the prices
    // from them.
    for (int which = 0; which < 2; ++which) _level[which] = SkillCannons::ownedLevel(kFiles[which]);
    _panel = UnlockPanel::build(this, "title_jineng.png");
    openRooms(0);
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Each touch that gets here is claimed and swallowed, and nothing else is done with it.
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow,
                                                                                          this);
    return true;
}

void UnlockWeapon::openRooms(float) {
    const Size panel = _panel->getContentSize();
    _strip = Node::create();
    _strip->setContentSize(Size(kStripWidth, kWindowHeight));
    _scroll = ui::ScrollView::create(Size(kWindowWidth, kWindowHeight), _strip);
    _scroll->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    // With dragging off, pages change only through turnPage, which keeps the arrows' enabled state
    // in step with the page shown.
    _scroll->setTouchEnabled(false);
    _scroll->setPosition(panel.width / 2 - kWindowWidth / 2, panel.height / 2 - kWindowHeight / 2);
    _panel->addChild(_scroll, 100);

    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    _strip->addChild(menu, 10);
    const float cardY = kWindowHeight * 0.6f;
    for (int which = 0; which < 2; ++which) {
        // Positions count in card widths. The area cards are centred at x 132, 396 and 660, the
        // laser cards at 924, 1188 and 1452, past the page edge at 790.
        const float first = which == 0 ? 0.5f : 3.5f;
        for (int tier = 0; tier < 3; ++tier) {
            // The kind packs cannon and level into one number: 1, 3, 5 for the area tiers and 6,
            // 8, 10 for the laser tiers. UnlockWeaponRoom::init takes it apart again.
            UnlockWeaponRoom* room = UnlockWeaponRoom::create(tier * 2 + 1 + which * 5);
            room->setPosition((tier + first) * kCardWidth, cardY);
            // Only the tier owned now is bright; tiers already passed are grey and locked just
            // like those still to come.
            const bool owned = tier == tierOf(_level[which]);
            room->setIsLock(!owned);
            if (!owned) room->setColor(kGrey);
            _strip->addChild(room, 1);
            _cards[which][tier] = room;
            if (tier < 2) {
                Sprite* arrow = ShotKinds::pictureOrEmpty("jineng_shengji.png");
                // Each arrow sits halfway between a card and the next one, so the third card has
                // none.
                arrow->setPosition((tier + first + 0.5f) * kCardWidth, cardY);
                _strip->addChild(arrow, 2);
            }
        }
        _button[which] = pictureButton("unlock_btn.png", "unlock_btn.png",
                                       [this, which] { which == 0 ? shengji1() : shengji2(); });
        _button[which]->setName(which == 0 ? kAreaButtonName : kLaserButtonName);
        // The buttons stand at x 395 and 1185, the middle of each page.
        _button[which]->setPosition(kStripWidth * (which == 0 ? 0.25f : 0.75f), 30);
        menu->addChild(_button[which]);
        _price[which] = digitLabel("0", "img/style_num_5.png", 36, 44);
        _price[which]->setScale(0.5f);
        _price[which]->setPosition(110, 35);
        _button[which]->addChild(_price[which], 2);
        // This needs both the button and its price label in place, and it replaces the picture and
        // the "0" they were created with.
        showUpgradeButton(which);
    }
    _next = pictureButton("jineng_jiantou.png", "jineng_jiantou_d.png", [this] { turnPage(true); });
    _next->setName(kNextName);
    // The two arrows lie on the strip and scroll with it: this one at x 772, near the right edge
    // of the first page, the other at 810, near the left edge of the second.
    _next->setPosition(3 * kCardWidth - 20, cardY);
    menu->addChild(_next);
    _previous =
        pictureButton("jineng_jiantou.png", "jineng_jiantou_d.png", [this] { turnPage(false); });
    _previous->setName(kPreviousName);
    // The back arrow is the same picture mirrored.
    _previous->setScaleX(-1);
    _previous->setPosition(kWindowWidth + 20, cardY);
    _previous->setEnabled(false);
    menu->addChild(_previous);
}

void UnlockWeapon::showUpgradeButton(int which) {
    const bool top = _level[which] >= SkillCannons::kTopLevel;
    _buttonPicture[which] = top ? "unlock_btn_h.png" : "unlock_btn.png";
    _button[which]->setNormalImage(ShotKinds::pictureOrEmpty(_buttonPicture[which]));
    _button[which]->setEnabled(!top);
    _price[which]->setVisible(!top);
    // At the top level there is no further price to look up, so the hidden label keeps its old
    // text.
    if (!top) {
        _price[which]->setString(
            GameData::sharedGameData()->stringFromKey(priceKey(which, nextLevel(_level[which]))));
    }
}

void UnlockWeapon::turnPage(bool next) {
    StaticFunc::buttonSound();
    _next->setEnabled(!next);
    _previous->setEnabled(next);
    // The offset is negative because the strip moves left to bring the second page into the
    // window.
    _scroll->setContentOffsetInDuration(Vec2(next ? -kWindowWidth : 0, 0), 0.25f);
}

void UnlockWeapon::shengji1() {
    upgrade(0);
}

void UnlockWeapon::shengji2() {
    upgrade(1);
}

// Until the checks have passed nothing is saved or changed: top level first, then player level,
// then diamonds. A balance equal to the price is enough.
void UnlockWeapon::upgrade(int which) {
    StaticFunc::buttonSound();
    const int level = _level[which];
    // The button is disabled at the top level, but shengji1 and shengji2 are public and can be
    // called without it.
    if (level >= SkillCannons::kTopLevel) return;
    const int reached = nextLevel(level);
    GameData* texts = GameData::sharedGameData();
    // This is the key showUpgradeButton uses for the label, so the price charged is the price
    // shown.
    const int price = texts->intFromKey(priceKey(which, reached));
    StaticFunc* files = StaticFunc::getInstance();
    if (files->getFileData("gamePlayerlv.txt") < kMinimumPlayerLevel) {
        addChild(Gongxi::create(2, texts->format("gamehall_level_low", kMinimumPlayerLevel)), 1000,
                 1000);
        return;
    }
    if (files->getFileData("quzopl.txt") < price) {
        Gongxi* box = Gongxi::create(2, texts->stringFromKey("gamehall_zuanshi_low"));
        // The confirm button that leads to the shop is added only if the box has its background
        // child; otherwise the notice appears without it.
        if (Node* panel = box->getChildByTag(Gongxi::kBackgroundTag)) {
            MenuItemSprite* confirm =
                pictureButton("common_queren.png", "common_queren_d.png", [this, box] {
                    StaticFunc::buttonSound();
                    HallPanels::open(getParent(), {"Shop", 1, 1});
                    // The box is removed last, because it holds the very button whose handler is
                    // running; nothing captured is used afterwards.
                    box->removeFromParent();
                });
            confirm->setName("zuanshi_low_confirm");
            Menu* menu = Menu::create();
            menu->addChild(confirm);
            menu->setPosition(panel->getContentSize().width * 0.5f,
                              panel->getContentSize().height * 0.25f);
            panel->addChild(menu, 100);
        }
        box->setPosition(0, 0);
        addChild(box, 1000, 999);
        return;
    }
    files->setFileData(kFiles[which], reached);
    // The member has to change before showUpgradeButton, which works out picture and price from
    // it.
    _level[which] = reached;
    PlayStats::current().upgrades += 1;
    showUpgradeButton(which);
    if (reached >= SkillCannons::kTopLevel) {
        // Right after reaching the top, this picture replaces the one showUpgradeButton has just
        // set. When the screen is opened again, showUpgradeButton's own choice stays.
        _buttonPicture[which] = "unlock_btn_d.png";
        _button[which]->setNormalImage(ShotKinds::pictureOrEmpty(_buttonPicture[which]));
    }
    GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, -static_cast<long long>(price));
    // Going from level 1 to 3 greys and locks card 0 and brightens and unlocks card 1.
    _cards[which][tierOf(level)]->setColor(kGrey);
    _cards[which][tierOf(level)]->setIsLock(true);
    _cards[which][tierOf(reached)]->setColor(kWhite);
    _cards[which][tierOf(reached)]->setIsLock(false);
    // The tier is passed counting from one: level 3 gives 2, level 5 gives 3.
    addChild(LvUp::create(3, reached / 2 + 1, 0, 0), 1000);
}
