/*
 * A modal profile card. init reads the saved values, stacks dimmer, touch blocker, panel and card,
 * fills in the texts and buttons, and lets buildItems add the grid of owned cannons. The editor
 * and the battle record open as children of the bag and lie over it, while the shop goes to the
 * bag's parent because the bag closes at that moment. After init the name and avatar change
 * through one event, whose listener lives in _events until exit drops it.
 */
#include "shop/Bag.h"

#include <algorithm>
#include <string>

#include "account/InitPlayer.h"
#include "app/GameEvents.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "shop/Shop.h"
#include "shop/Zhanji.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/Label.h"
#include "tide/scene/Layer.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "tide/ui/ScrollView.h"

using namespace tide;

namespace {

const Color3B kVipYellow(255, 220, 0);

std::string avatarPicture(bool vip) {
    const int n = HallBase::avatarNumber(PlayerPrefs::getInt("player_touxiang"));
    return (vip ? "scene_tou_v" : "scene_tou_") + std::to_string(n) + ".png";
}

// The result can be null, so callers test it before placing or colouring the label.
Label* text(const std::string& line, float size) {
    return Label::createWithSystemFont(line, HallBase::wordKind, size);
}

}  // namespace

Bag* Bag::create() {
    return createAutoreleased<Bag>();
}

// Five levels share a title: 1 to 5 give 1, 6 gives 5 / 5 + 1 = 2, and 46 to 50 give 10. Without
// the cut above 50, level 51 would ask for picture 11. Zero and negative levels are raised to 1.
int Bag::titleForLevel(int level) {
    if (level > 50) return 10;
    return std::max(1, (level - 1) / 5 + 1);
}

// It only shrinks, never enlarges, and one factor serves both sides so the picture keeps its
// shape. 150 x 100 gives 0.5 and 0.75, so 0.5 is used. A size of zero gives 1 without dividing.
float Bag::cellScale(float width, float height) {
    const float sx = width > 75 ? 75 / width : 1;
    const float sy = height > 75 ? 75 / height : 1;
    return std::min(sx, sy);
}

// Both pointers must be valid, as they are written at once. A negative stored count adds nothing,
// so one bad entry cannot lower the sum. First, second and third places go into the same total.
void Bag::battleSummary(int* bosses, int* podiums) {
    *bosses = *podiums = 0;
    for (int room = 1; room <= 12; ++room)
        *bosses += std::max(0, PlayerPrefs::getInt("bag_boss_" + std::to_string(room)));
    for (int room = 1; room <= 4; ++room)
        for (int place = 1; place <= 3; ++place)
            *podiums += std::max(0, PlayerPrefs::getInt("bag_bisai_" + std::to_string(room) + "_" +
                                                        std::to_string(place)));
}

bool Bag::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    // Only the value 1 counts as VIP in this class; other values show the plain card.
    vip = PlayerPrefs::getInt("player_vip");
    PopupPanel::addDimmer(this);
    PopupPanel::swallowTouches(this);
    panel = PopupPanel::addPanel(this, "common_bg_style_1.png");
    PopupPanel::addTitle(panel, "title_beibao.png");
    PopupPanel::addClose(panel, 68, 22, [this] { exit(); });
    const Size ps = panel->getContentSize();
    Sprite* card = PopupPanel::picture("bag_bg.png");
    card->setPosition(ps.width / 2, ps.height / 2);
    panel->addChild(card, 1);

    // The menu item shows this very sprite, and the pointer is kept so that refreshPeople can
    // change the picture in place.
    avatar = PopupPanel::picture(avatarPicture(vip == 1));
    avatar->setScale(0.65f);
    _avatarButton = MenuItemSprite::create(avatar, nullptr, [this](Ref*) { openEditor(); });
    _avatarButton->setName("avatar");
    Menu* avatarMenu = Menu::create();
    avatarMenu->addChild(_avatarButton);
    avatarMenu->setPosition(76, 260);
    card->addChild(avatarMenu);
    if (vip == 1) {
        // The level is raised to at least 1, so a VIP with a computed level of 0 still gets the
        // first badge.
        Sprite* badge = PopupPanel::picture(
            "vip_logo_" + std::to_string(std::max(1, StaticFunc::calVipLevel())) + ".png");
        badge->setPosition(98, 213);
        badge->setScale(0.65f);
        card->addChild(badge, 1);
    }

    nameLabel = text(PlayerPrefs::getString("player_name"), 24);
    // Gathers the labels that were really created, so that the VIP colour can be applied in one
    // pass at the end.
    std::vector<Label*> yellow;
    if (nameLabel) {
        MenuItemLabel* name = MenuItemLabel::create(nameLabel, [this](Ref*) { openEditor(); });
        name->setName("name");
        Menu* nameMenu = Menu::create();
        nameMenu->addChild(name);
        nameMenu->setPosition(194, 237);
        card->addChild(nameMenu);
        yellow.push_back(nameLabel);
    }

    const int level = StaticFunc::getInstance()->getFileData("gamePlayerlv.txt");
    titleSprite = PopupPanel::picture("chenghao" + std::to_string(titleForLevel(level)) + ".png");
    titleSprite->setPosition(98, 262);
    card->addChild(titleSprite);

    GameData* texts = GameData::sharedGameData();
    int bosses = 0, podiums = 0;
    battleSummary(&bosses, &podiums);
    // The four lines are, from top to bottom, two saved balances, the VIP status and the battle
    // summary. They share the x of 171, and their y values line up with the card's picture.
    const struct {
        std::string line;
        float size;
        Vec2 at;
    } lines[] = {
        {std::to_string(StaticFunc::getInstance()->getFileData("quzer.txt")), 24, Vec2(171, 168)},
        {std::to_string(StaticFunc::getInstance()->getFileData("quzopl.txt")), 24, Vec2(171, 130)},
        {vip == 1 ? texts->format("bag_leibie_2", StaticFunc::calVipLevel())
                  : std::string(texts->stringFromKey("bag_leibie_1")),
         20, Vec2(171, 89)},
        {texts->format("bag_zhanji", bosses, podiums), 18, Vec2(171, 48)},
    };
    for (const auto& l : lines) {
        if (Label* label = text(l.line, l.size)) {
            label->setAnchorPoint(Vec2(0.5f, 0.5f));
            label->setPosition(l.at);
            card->addChild(label, 2);
            yellow.push_back(label);
        }
    }
    if (vip == 1)
        for (Label* label : yellow) label->setColor(kVipYellow);

    MenuItemSprite* upgradeButton =
        PopupPanel::button("bag_shengji.png", "bag_shengji_d.png", [this] { upgrade(); });
    upgradeButton->setName("upgrade");
    PopupPanel::addButton(card, upgradeButton, Vec2(285, 89), 3);
    MenuItemSprite* record = PopupPanel::button("bag_chakan.png", "bag_chakan_d.png", [this] {
        StaticFunc::buttonSound();
        addChild(Zhanji::create(), 1000);
    });
    record->setName("record");
    PopupPanel::addButton(card, record, Vec2(285, 48), 3);

    buildItems(card);
    // The callback holds a bare `this`, so the listener must not outlive the bag.
    _events.add(GameEvents::BAGFRESHNAME, [this](EventCustom*) { refreshPeople(); });
    return true;
}

// Lays out nine cells in a scrolling grid, of which the first three can hold a picture. The
// content is 285 high in a view of 260, which leaves 25 points to scroll.
void Bag::buildItems(Node* card) {
    Layer* grid = Layer::create();
    grid->setPosition(0, 0);
    grid->setContentSize(Size(285, 285));
    grid->runAction(MoveBy::create(0.1f, Vec2(0, -20)));
    auto* scroll = ui::ScrollView::create(Size(285, 260), grid);
    scroll->setDirection(ui::ScrollView::Direction::VERTICAL);
    scroll->setInnerContainerSize(Size(285, 285));
    scroll->setAnchorPoint(Vec2(0.5f, 0.5f));
    scroll->setPosition(516, 156);
    card->addChild(scroll, 4);
    // Skill-cannon levels 1, 3, 5 show pictures 1, 2, 3; a garbled level the nearest of them.
    auto grade = [](const char* file) {
        // Integer division sends the even levels down: 2 gives 3 / 2 = 1 and 4 gives 5 / 2 = 2.
        // Level 0 is raised to 1, and 7 or more is cut to 3.
        const int level = StaticFunc::getInstance()->getFileData(file);
        return std::to_string(std::min(3, std::max(1, (level + 1) / 2)));
    };
    // An empty name leaves the cell bare, as the third one is without VIP.
    const std::string pictures[3] = {
        "paofanwei" + grade("typeFanWei.txt") + ".png",
        "paojiguang" + grade("typeJiGuang.txt") + ".png",
        vip == 1 ? "paovip.png" : "",
    };
    for (int i = 0; i < 9; ++i) {
        Sprite* cell = PopupPanel::picture("bag_item_bg.png");
        // Cells are 95 points apart and 47.5 is half of that. Rows fill from the top: cell 0 is at
        // (47.5, 237.5), cell 4 at (142.5, 142.5) and cell 8 at (237.5, 47.5).
        cell->setPosition((2 * (i % 3) + 1) * 47.5f, (5 - 2 * (i / 3)) * 47.5f);
        grid->addChild(cell);
        itemCells.push_back(cell);
        // itemCells holds plain pointers; this second list holds references that keep the cells
        // alive as long as the bag.
        _retainedCells.emplace_back(cell);
        if (i >= 3 || pictures[i].empty()) continue;
        Sprite* item = Sprite::create(pictures[i]);
        if (!item) continue;
        const Size s = item->getContentSize();
        const Size c = cell->getContentSize();
        item->setPosition(c.width / 2, c.height / 2);
        item->setScale(cellScale(s.width, s.height));
        // itemPicture finds the picture by this name.
        item->setName("item");
        cell->addChild(item);
    }
}

// Gives null for a cell without a picture. The index must be 0 to 8, and only after init has
// filled itemCells.
Sprite* Bag::itemPicture(int cell) const {
    return dynamic_cast<Sprite*>(itemCells[static_cast<size_t>(cell)]->getChildByName("item"));
}

void Bag::openEditor() {
    addChild(InitPlayer::create(), 1000);
}

void Bag::upgrade() {
    StaticFunc::buttonSound();
    // The shop must hang on the parent, since a child of the bag would vanish with it in exit.
    // Page 4 is the VIP offer.
    if (Node* parent = getParent()) parent->addChild(Shop::create(vip == 1 ? 1 : 4, false), 1000);
    exit();
}

void Bag::refreshPeople() {
    if (nameLabel) nameLabel->setString(PlayerPrefs::getString("player_name"));
    // The plain picture even for a VIP, as the profile editor hands it back.
    avatar->setSpriteFrame(avatarPicture(false));
}

// Removal comes last because it can free the bag, after which no member may be touched. Callers
// such as upgrade likewise do nothing after it.
void Bag::exit() {
    StaticFunc::buttonSound();
    _events.removeAll();
    removeFromParent();
}
