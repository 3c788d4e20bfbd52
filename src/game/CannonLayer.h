#pragma once

#include <cstdint>

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

class Cannon;
class Weapon;

namespace tide {
class EventCustom;
class LabelAtlas;
class Menu;
class MenuItem;
class ProgressTimer;
class Ref;
class Sprite;
}  // namespace tide

// The player station: the player's cannon and multiplier buttons, the coin and diamond counters,
// experience bar, level and title, the weapon with every bullet in flight, and the wallet
// operations through which the play scene changes coins and diamonds.
class CannonLayer : public tide::Layer {
  public:
    static constexpr int kWeaponZ = 89;
    static constexpr int kCannonZ = 90;
    static constexpr int kMaxBulletsInFlight = 50;
    static constexpr int kLevels = 49;

    static CannonLayer* create();
    bool init() override;
    ~CannonLayer() override;

    int shootTo(const tide::Vec2& point, int target);
    void aimAt(const tide::Vec2& point, bool fired);
    void switchCannon(tide::Ref* sender);
    // The plus (true) or minus (false) button, as switchCannon does for the pressed button.
    void switchCannonBy(bool plus);
    void ShowGuangAni(char seat, bool matchSeat);
    void updateCannonLayer(float dt);
    void Match_exit();
    void GameExpRefresh(tide::EventCustom* event);
    void addExperience(int amount);

    static void GameCoinRefresh(int amount, bool addExp, bool flag, char seat);
    static void GameCoinZuanshi(int amount, char seat);

    // Robot seats (filled by the robot players): forwarders kept here so the scene has one door.
    int RobotshootTo(const tide::Vec2& point, char seat);
    void aimAtRobot(const tide::Vec2& point, char seat);

    // The level reached with `totalExp` experience from level 1, and the fraction of that level
    // done; beyond the whole table the fraction is 0 and the level is `current`.
    static int levelForExperience(long long totalExp, int current, float* fraction);
    static int titleIndexForLevel(int level);
    static const int kExpTable[kLevels];

    Weapon* getWeapon() const { return _weapon; }
    Cannon* getCannon() const { return _cannon; }

    // Skill cannons in use (the skills set them).
    bool areaCannonActive = false;
    bool laserCannonActive = false;
    bool vipCannonActive = false;

    tide::Vec2 cannonPos;
    float cannonAngle = 0;
    int lockTarget = -1;
    bool stopShooting = false;

    static int cBeiShu[20];
    static int cNowMaxPao;
    static int _type;
    static int GameLv;
    static int RobotMoney[4];
    static int RobotDiamond[4];
    static tide::LabelAtlas* GameCoinLabel[5];
    static tide::LabelAtlas* GameDiamondLabel[5];
    static tide::LabelAtlas* GameZuanshiLabel;
    static char cConinNum[14];
    static int iMoneyJiangchi;
    static float robotPos1;
    static float robotPos2;

  private:
    void buildPlayerPanel();
    void buildCannonArea();
    void replaceCannon();
    void showLevel(int level, float fraction);

    Weapon* _weapon = nullptr;
    Cannon* _cannon = nullptr;
    tide::MenuItem* _minusButton = nullptr;
    tide::MenuItem* _plusButton = nullptr;
    tide::ProgressTimer* _expBar = nullptr;
    tide::LabelAtlas* _levelLabel = nullptr;
    tide::Sprite* _title = nullptr;
    tide::Sprite* _switchFlash = nullptr;
    tide::Sprite* _lockIndicator = nullptr;
    OwnedListeners _events;
};
