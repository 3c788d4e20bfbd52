#pragma once

#include <string>

#include "tide/scene/Layer.h"

class UnlockWeaponRoom;

namespace tide {
class LabelAtlas;
class MenuItemSprite;
class Node;
namespace ui {
class ScrollView;
}
class Sprite;
}  // namespace tide

// The hall's skill-cannon screen: the area cannon's three tiers on the first page, the laser's on
// the second, and for each an upgrade button that buys the next tier (levels 1 -> 3 -> 5) for
// diamonds from player level 3 on. "typeFanWei.txt" and "typeJiGuang.txt" keep the levels.
class UnlockWeapon : public tide::Layer {
  public:
    static constexpr float kCardWidth = 264;
    static constexpr float kStripWidth = 1580;
    static constexpr float kWindowWidth = 790;
    static constexpr float kWindowHeight = 350;
    static constexpr const char* kAreaButtonName = "shengji1";
    static constexpr const char* kLaserButtonName = "shengji2";
    static constexpr const char* kNextName = "nextPage";
    static constexpr const char* kPreviousName = "previousPage";

    static UnlockWeapon* create();
    bool init() override;

    void openRooms(float dt);
    // Upgrades the area cannon (1) or the laser (2) by one tier.
    void shengji1();
    void shengji2();

    int areaLevel() const { return _level[0]; }
    int laserLevel() const { return _level[1]; }
    UnlockWeaponRoom* card(bool laser, int tier) const { return _cards[laser ? 1 : 0][tier]; }
    // The picture the upgrade button of a cannon shows, and its price label.
    const std::string& upgradePicture(bool laser) const { return _buttonPicture[laser ? 1 : 0]; }
    tide::LabelAtlas* priceLabel(bool laser) const { return _price[laser ? 1 : 0]; }
    tide::ui::ScrollView* getScrollView() const { return _scroll; }

  private:
    void upgrade(int which);
    void showUpgradeButton(int which);
    void turnPage(bool next);

    tide::Sprite* _panel = nullptr;
    tide::ui::ScrollView* _scroll = nullptr;
    tide::Node* _strip = nullptr;
    int _level[2] = {1, 1};
    UnlockWeaponRoom* _cards[2][3] = {};
    tide::MenuItemSprite* _button[2] = {};
    tide::LabelAtlas* _price[2] = {};
    std::string _buttonPicture[2];
    tide::MenuItemSprite* _next = nullptr;
    tide::MenuItemSprite* _previous = nullptr;
};
