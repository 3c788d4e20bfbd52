#pragma once

#include <functional>
#include <string>

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

class GameHallLayer1;
class HallBisai;
class HallDuizhan;
class HallRoom;

namespace tide {
class EventCustom;
class LabelAtlas;
class Label;
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace tide

// The hall: the player's home between games. A top bar (avatar, level, name, coins, diamonds,
// free gold, settings), a bottom bar (start button and eight feature buttons) and four stacked
// pages: the play-mode carousel, the single rooms, the match rooms and the duel rooms. Outside
// the play scene it is the hall that turns the wallet events into stored balances.
class HallBase : public tide::Layer {
  public:
    static tide::Scene* createScene(int from);
    static HallBase* create();
    bool init() override;

    // Bottom items, in the order the refresh handlers use.
    enum BottomItem {
        kShop = 0,
        kSkillCannons,
        kUnlock,
        kBag,
        kVipPower,
        kVipPack,
        kStarterPack,
        kRedeemCode,
        kBottomItemCount
    };
    static constexpr int kPopupZ = 1000;
    // The coins the store rating pays (the next coin event after the store page opened).
    static constexpr int kRatingCoins = 888;
    static constexpr int kBottomMenuTag = 6;

    // Button handlers.
    void shop();
    void jineng();
    void unlock();
    void vip();
    void yiyuan();
    void duihuama();
    void gonggao();
    void guanyu();
    void shezhi();
    void shengyin();
    // The effects switch beside the music switch.
    void soundEffects();
    // The next language: remembered in the settings, and the hall built anew in it.
    void switchLanguage();
    void startGame();
    void exit();
    void openBag();
    void openVipPower();
    void openFreeGold();
    void openDiamondShop();
    void openExternalLink();

    // Event handlers.
    void refreshCoin(tide::EventCustom* event);
    void refreshDiamond(tide::EventCustom* event);
    void refreshYiyuan(tide::EventCustom* event);
    void refreshVIP(tide::EventCustom* event);
    void refreshPeople(tide::EventCustom* event);
    void refreshScene(tide::EventCustom* event);

    // The cross-scene statics of single room `index` (0..11): its number and cannon range.
    static void chooseSingleRoom(int index);
    // Straight into single room `index`, past the list's gates (locks, cannon floor).
    void enterSingleRoom(int index);

    int getCurrentPage() const { return _page; }
    static int clampPage(int n);
    // The avatar number shown for a stored "player_touxiang" (outside 1..8: 1).
    static int avatarNumber(int stored);
    // The VIP level the badges show: the level of the recharge total, at least 1.
    static int badgeVipLevel();

    tide::MenuItem* bottomItem(int index) const { return _bottom[index]; }
    tide::MenuItem* dropDownItem(int index) const { return _dropDown[index]; }
    tide::MenuItem* settingsToggle() const { return _toggle; }
    tide::MenuItemSprite* startButton() const { return _start; }
    HallRoom* getHallRoom() const { return _room; }
    GameHallLayer1* getRoomList() const { return _list; }
    HallBisai* getMatchPage() const { return _bisai; }
    HallDuizhan* getDuelPage() const { return _duizhan; }
    tide::LabelAtlas* coinLabel() const { return _coinLabel; }
    tide::LabelAtlas* diamondLabel() const { return _diamondLabel; }
    tide::Sprite* topLight() const { return _topLight; }
    tide::MenuItemSprite* avatarButton() const { return _avatar; }
    tide::Label* nameLabel() const { return _nameLabel; }
    tide::ProgressTimer* levelRing() const { return _levelRing; }

    // Cross-scene statics.
    static int RoomType;
    static int bs_moshi;
    static int sceneLowPao;
    static int sceneHighPao;
    static int player_pos;
    static int robot1[4];
    static int robot2[4];
    static int robot3[4];
    static bool exitIsCun;
    static bool isMoveing;
    static std::string wordKind;

  private:
    void initBackground();
    void initLamps();
    void initTopBar();
    void initSettings();
    void initBottomBar();
    void initScene1();
    void firstShow();
    void initEvents();
    void openPanel(const std::string& panel, int mode = 0, int flag = 0);
    void leaveFor(const std::function<tide::Scene*()>& next);
    void setStartFrames(bool quickPlay);
    void setAvatar(bool vipFrame);

    OwnedListeners _events;
    tide::Size _size;
    int _page = 1;
    HallRoom* _room = nullptr;
    GameHallLayer1* _list = nullptr;
    HallBisai* _bisai = nullptr;
    HallDuizhan* _duizhan = nullptr;
    tide::MenuItemSprite* _start = nullptr;
    tide::Sprite* _topLight = nullptr;
    tide::MenuItem* _toggle = nullptr;
    // announcement, music, about, exit, effects, language
    static constexpr int kDropDownItems = 6;
    tide::MenuItem* _dropDown[kDropDownItems] = {};
    float _dropDownScale = 1;  // below 1 where the screen is too short for the items (21:9)
    tide::MenuItemSprite* _effectsItem = nullptr;
    tide::MenuItemSprite* _soundItem = nullptr;
    tide::LabelAtlas* _coinLabel = nullptr;
    tide::LabelAtlas* _diamondLabel = nullptr;
    tide::LabelAtlas* _levelLabel = nullptr;
    tide::Label* _nameLabel = nullptr;
    tide::MenuItemSprite* _avatar = nullptr;
    tide::Sprite* _vipBadge = nullptr;
    tide::ProgressTimer* _levelRing = nullptr;
    tide::MenuItem* _bottom[kBottomItemCount] = {};
};
