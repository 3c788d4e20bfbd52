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
    static constexpr int kMaxDuelBulletsInFlight = 20;
    static constexpr int kLevels = 49;
    static constexpr const char* kMinusName = "minus";
    // The level-up pop-up stands in the scene above its effects (their z is 1000).
    static constexpr int kLevelUpZ = 1010;
    static constexpr const char* kPlusName = "plus";
    static constexpr const char* kDuelAvatarName[2] = {"duelAvatar", "duelOpponentAvatar"};

    static CannonLayer* create();
    bool init() override;
    ~CannonLayer() override;

    int shootTo(const tide::Vec2& point, int target);
    // The player has more bullets in flight than a shot allows (20 in a duel, else 50).
    bool tooManyBulletsInFlight() const;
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
    int robotShotCost(const RobotSeat& seat, int* kind) const;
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
    // Duel results: twenty coins fly to the winner, then the panel pays a won duel.
    void ShowMatchOver1();
    void DuizhangoverAni();
    // A won duel's reward in room type 60..63 (twice the stake).
    static int duelReward(int roomType);
    // The rank reward of match kind 1..4 (ranks above 150 earn nothing).
    static Reward matchReward(int kind, int rank);
    // The wheel's share of the loss in percent for the draw r (0..99).
    static int wheelPercent(int r);
    // The wheel's prize for a loss: percent x loss / 100 in whole coins, at most the int range.
    static int wheelPrize(long long loss, int percent);
    static constexpr int kWheelLoss = 10000;
    static constexpr int kResultsTag = 666;
    static constexpr int kWheelOfferTag = 1003;
    static constexpr const char* kResultsConfirmName = "resultsConfirm";
    static constexpr const char* kWheelConfirmName = "wheelConfirm";
    int getFinalRank() const { return _finalRank; }
    long long getMatchLoss() const { return _matchLoss; }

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

    // Skills (CannonLayerSkills.cpp). The six buttons, in their order on the station.
    enum Skill { kFreeze, kSpeedUp, kLock, kAreaCannon, kLaserCannon, kVipCannon, kSkills };
    static constexpr int kSkillPrice = 10;
    static constexpr int kNoticeTag = 999;
    // Frames of the timed skills: the station's tick runs once a frame.
    static constexpr int kFreezeFrames = 600;
    static constexpr int kSpeedUpFrames = 600;
    static constexpr int kLockFrames = 900;
    static constexpr int kLockClearFrames = 90;
    static constexpr int kDuelFreezes = 2;
    static const char* const kSkillNames[kSkills];  // the buttons' names, "menuDingping", ...

    void menuDingping(tide::Ref* sender);
    void menuJiasu(tide::Ref* sender);
    void menuSuoding(tide::Ref* sender);
    void menuFanWei(tide::Ref* sender);
    void menuJiGuang(tide::Ref* sender);
    void menuVipPao(tide::Ref* sender);
    // The robot opponent froze the fish: the player's freeze without its gate, price or allowance.
    void bingfengRobot(tide::EventCustom* event);
    // Places the two skill menus for the way to play and the player's seat side (the match
    // set-up calls it again once the seat is known).
    void placeSkillMenus();

    // The skill cannons' figures for levels 1..5 (index level - 1), read from the message table
    // when the station is built; robot seats use every level.
    struct SkillLevels {
        int fwpYb[5] = {};       // area shot cost factor (multiplier x factor)
        int jgpYb[5] = {};       // laser shot cost factor
        int fwpCdtime[5] = {};   // area cool-down step, ticks
        int jgpCdtime[5] = {};   // laser cool-down step, ticks
        int fwpTime[5] = {};     // area active step, ticks
        int jgpTime[5] = {};     // laser active step, ticks
        int fwpFishNum[5] = {};  // most fish one area net or laser beam hits
        int jgpFishNum[5] = {};  // the laser's own hit limit where the table has one
        int fwpZuanshi[5] = {};  // area upgrade price
        int jgpZuanshi[5] = {};  // laser upgrade price
        static SkillLevels load();
    };
    const SkillLevels& skillLevels() const { return _skillLevels; }
    // The player's skill-cannon levels, 1..5.
    int areaLevel() const { return _areaLevel; }
    int laserLevel() const { return _laserLevel; }

    tide::MenuItem* skillButton(Skill skill) const { return _skillButtons[skill]; }
    tide::ProgressTimer* skillTimer(Skill skill) const { return _skillTimers[skill]; }
    tide::Sprite* iceOverlay() const { return _iceOverlay; }
    int freezeAllowance() const { return _freezeAllowance; }
    tide::LabelAtlas* freezeCounter() const { return _freezeCounter; }
    bool anySkillCannonUp() const {
        return areaCannonActive || laserCannonActive || vipCannonActive;
    }

    // Skill cannons in use (the skills set them).
    bool areaCannonActive = false;
    bool laserCannonActive = false;
    bool vipCannonActive = false;

    tide::Vec2 cannonPos;
    float cannonAngle = 0;
    int lockTarget = -1;
    // Set when a match or duel ends: from then on neither shots nor skills do anything.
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
    // A timed skill's countdown in frames (freeze, speed-up, lock).
    struct TimedSkill {
        int framesLeft = 0;
        int frames = 0;
    };
    // A skill cannon's two phases, advanced one tick at a time.
    struct SkillCannonTimer {
        bool active = false;
        int activeTicks = 0;
        float activeInterval = 0;
        int remainder = 100;
        bool cooling = false;
        int coolTicks = 0;
        float coolInterval = 0;
        int progress = 0;
    };

    void buildPlayerPanel();
    void buildMatchSeats();
    void buildDuelSeats();
    void dealRobotSeat(int seat);
    void placeRobotCannon(int seat, int kind);
    float seatX(int seat) const;
    void buildCannonArea();
    void buildSkills();
    void replaceCannon();
    void showLevel(int level, float fraction);
    void setMultiplierButtonsVisible(bool visible);
    // The gate of the paid skills: the diamond and the VIP checks, then the payment.
    bool skillGateOpen(int lowDiamondsZ, int notVipZ);
    bool paySkill();
    void skillNotice(const char* key, int z);
    void startTimedSkill(Skill skill, int frames);
    void endTimedSkill(Skill skill);
    void startFreeze();
    void raiseSkillCannon(Skill skill, int kind, int z);
    void advanceSkills();
    void advanceSkillCannon(Skill skill, bool* flag);

    SkillLevels _skillLevels;
    int _areaLevel = 1;
    int _laserLevel = 1;
    tide::MenuItem* _skillButtons[kSkills] = {};
    tide::ProgressTimer* _skillTimers[kSkills] = {};
    tide::Menu* _skillMenus[2] = {};
    tide::Sprite* _iceOverlay = nullptr;
    tide::LabelAtlas* _freezeCounter = nullptr;
    int _freezeAllowance = kDuelFreezes;
    TimedSkill _timed[3];
    int _lockClearFrames = 0;
    SkillCannonTimer _cannonTimers[3];  // area, laser, VIP
    // The level-up's plus press waits while a skill cannon is up.
    bool _plusHeld = false;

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
