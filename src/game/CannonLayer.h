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

    // Robot seats of a match (0..3) or a duel (the opponent at 0): CannonLayerRobots.cpp.
    struct RobotSeat {
        int8_t cannonIndex = 0;
        Cannon* cannon = nullptr;
        bool areaUp = false;
        bool laserUp = false;
        bool vipUp = false;
        int areaLevel = 0;  // 0..4 into the per-level skill tables
        int laserLevel = 0;
        bool broke = false;
        bool waitingTopUp = false;
        bool paused = false;  // set by the scene's robot driver
        tide::Sprite* brokeMarker = nullptr;
    };
    static constexpr int kRobotTopUp[6] = {60000, 200000, 350000, 800000, 1800000, 5000000};

    int RobotshootTo(const tide::Vec2& point, char seat);
    void aimAtRobot(const tide::Vec2& point, char seat);
    void changeRobotBase(char seat);
    void changeRobotEx(char seat, bool on, int which);
    void preAddMoney(char seat);
    void AddRobotMoney(char seat);
    void initRobot(int seat, bool isPlayer);
    void initRobotDZ(int which);
    // The price of a seat's next shot and the bullet kind it fires.
    static int robotShotCost(const RobotSeat& seat, int* kind);
    // Match results (CannonLayerResults.cpp): the closing banner, the mermaid, the results panel
    // that pays the rank reward, the wheel offer and the wheel.
    void ShowMatchOver();
    void Match_meirenyu();
    void MatchoverAni();
    void tishizuanpan();
    void jinruzuanpan();
    struct Reward {
        int coins = 0;
        int diamonds = 0;
    };
    // The rank reward of match kind 1..4 (ranks above 150 earn nothing).
    static Reward matchReward(int kind, int rank);
    // The wheel's share of the loss for the draw r (0..99).
    static float wheelShare(int r);
    // The wheel's prize for a loss: a share of it, at most the int range.
    static int wheelPrize(long long loss, float share);
    static constexpr int kWheelLoss = 10000;
    static constexpr int kResultsTag = 666;
    static constexpr int kWheelOfferTag = 1003;
    static constexpr const char* kResultsConfirmName = "resultsConfirm";
    static constexpr const char* kWheelConfirmName = "wheelConfirm";
    int getFinalRank() const { return _finalRank; }
    long long getMatchLoss() const { return _matchLoss; }

    // A per-level value of a skill cannon for a robot seat ("fwp" area, "jgp" laser; level 0..4).
    static int robotSkillValue(const char* prefix, const char* what, int level);
    // Seconds before a broke seat is refilled (0: never).
    static float refillDelay(int gameType, int iq);
    RobotSeat& robotSeat(int seat) { return robotSeats[seat & 3]; }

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
    void buildMatchSeats();
    void buildDuelSeats();
    void dealRobotSeat(int seat);
    void placeRobotCannon(int seat, int kind);
    float seatX(int seat) const;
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
    RobotSeat robotSeats[4];
    // Results, paid once.
    int _finalRank = 0;
    Reward _reward;
    long long _matchLoss = 0;
    bool _resultsShown = false;
    bool _resultsConfirmed = false;
    bool _wheelOffered = false;
    bool _wheelPaid = false;
    bool _leaving = false;
    OwnedListeners _events;
};
