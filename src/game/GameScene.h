#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

class AllRobot;
class BossMission;
class CannonLayer;
class Mission;
class Fish;
class FishReaches;
class FishLayer;
class FishNets;
class Gongxi;

namespace tide {
class EventCustom;
class Label;
class LabelAtlas;
class MenuItem;
class ParticleSystem;
class Ref;
class Scale9Sprite;
class Scene;
class Sprite;
}  // namespace tide

// The play scene of every way to play: it owns the fish layer and the player station, turns
// touches into aiming and shooting, runs every frame the wall and collision passes that make the
// shots hit, and hosts the effects other parts request through its statics.
class GameScene : public tide::Layer {
  public:
    static tide::Scene* createScene();
    static GameScene* create();
    bool init() override;
    ~GameScene() override;
    // However the room is left (the leave box, the end of a match or duel, the window closed),
    // a double time that has begun is settled against the prize pool.
    void onExit() override;

    void OpenTouch(float dt);
    void updateScence(float dt);
    void updateTouchLayer(float dt);
    void checkOutWall();
    void checkOutCollision();
    void checkOutCollisionBetweenFishesAndBullet();
    void checkOutCollisionBetweenFishesAndFishingNet();

    int cannonShootTo(const tide::Vec2& point, int target);
    void cannonAimAt(const tide::Vec2& point, int fired);
    // The shop on a page (0 coins, 1 diamonds) or the VIP offer (kVipOfferPage); one at a time
    // (tag 888).
    void openShop(int page, int z);
    static constexpr int kVipOfferPage = 5;

    // lockNearest: the pad's fire, which under the lock skill takes the fish nearest to
    // `location` rather than one under it.
    bool onTouchBegan(const tide::Vec2& location, bool lockNearest = false);
    void onTouchMoved(const tide::Vec2& location);
    void onTouchEnded();

    // Leaving the room: back to the hall through the return loading screen.
    void queding();
    void GameQuit();
    void GameSetox();
    void GameSet();
    // The effects switch of the fan, beside the music switch.
    void GameSoundEffects();
    // Opens the paytable at the multiplier in hand (its button, which the P key presses).
    void openPaytable();
    // The fan's help and gift items: the fan closes, the announcement or the service panel opens.
    void GameHelp();
    void GameLipin();
    void sceneVipEnd(tide::EventCustom* event);
    void removeTouch(tide::EventCustom* event);
    void suodingEndScene(tide::EventCustom* event);
    void suodingWaitScene(tide::EventCustom* event);
    void missionHavaDone(tide::EventCustom* event);
    // The single-play mission panels: the daily fish mission and the newest room's boss mission.
    void init_danji();
    // Double time, the prize plate and the shake (GameSceneDoubleTime.cpp).
    void beginDoubleTime(tide::EventCustom* event);
    void beginDoubleCalTime(float dt);
    void doubleCalTime(float dt);
    void endDoubleTime(float dt);
    void calDoubleGold(tide::EventCustom* event);
    void PlayPanZi(float dt);
    void CallPanZiOver();
    void shakeSelf(tide::EventCustom* event);
    // The prize pool after a double time in a room whose top multiplier is `topMultiplier`.
    static int settlePool(int pool, int topMultiplier);
    // Where the plate of a chain catch by `seat` is shown.
    static tide::Vec2 platePosition(int gameType, int seat, int selfPos, const tide::Size& visible);

    // Music and the online timer (GameSceneClocks.cpp).
    void sche_bgmusic(float dt);
    void beginCommonMusic(tide::EventCustom* event);
    void beginBossMusic(tide::EventCustom* event);
    void beginMatchMusic();
    void init_jishi1();
    void updateJishi(float dt);
    // Shows clockMinutes:clockSeconds on the countdown label (1) or the duel clock label (2).
    void initJishiLabel(int which);
    void AddMoney(tide::Ref* sender);
    static std::string clockText(int minutes, int seconds);
    // Builds the online reward pop-up of reward 1..3; the shop's online reward takes it over.
    static std::function<tide::Node*(int level)> onlineRewardFactory;
    void CheckRobotShoot(int seat);
    int GetRobotIQ() const;
    int RobotCannonShootTo(const tide::Vec2& point, int seat);
    void RobotcannonAimAt(const tide::Vec2& point, int seat);

    // A match (GameSceneMatch.cpp): seats, scoreboard, rank, the 299-second clock.
    void init_bisai();
    void init_jishi();
    void updateBossTime(float dt);
    static void bs_jiafen(int row, int amount);
    void bs_jifenban_hs();
    void paimingAni(int rank);
    void changeRank();
    void first_match_reward(float dt);
    void suiji_jiafen();
    static constexpr int kMatchSeconds = 299;
    static constexpr int kWarningSeconds = 60;
    // Entrants when the stored count is unusable.
    static constexpr int kDefaultEntrants = 500;
    AllRobot* getField() const { return _field.get(); }
    int getMatchSeconds() const { return onlineSeconds; }
    bool isBoardShown() const { return boardShown; }
    tide::MenuItem* getScoreboard() const { return scoreboard; }
    tide::LabelAtlas* getRankLabel() const { return rankLabel; }
    tide::LabelAtlas* getClockLabel() const { return jishiLabel; }
    // A duel (GameSceneDuel.cpp): stakes, the two-row board, the 120-second clock, the
    // opponent's skills.
    void init_duizhan();
    void dz_naqian(float dt);
    void updateDuiZhanTime(float dt);
    static void dz_jiafen(int row, int amount);
    static void dz_jiaohuan(bool playerLeads);
    void dz_jifenban_hs();
    void jisuanPao(int seat);
    void jisuanJineng(int seat);
    // The stake of duel room type 60..63.
    static int duelStake(int roomType);
    static constexpr int kDuelSeconds = 120;
    bool areStakesPaid() const { return _stakesPaid; }
    int getFreezeLeft() const { return freezeLeft; }
    tide::MenuItem* getDuelBoard() const { return duelBoard; }
    tide::Sprite* getStakeChip(int i) const { return stakeChips[i]; }
    // A match or duel has run out of time: input, the back key and the settings fan are done.
    bool isGameOver() const { return _gameOver; }

    // What made a catch: the prize plate follows only bullet catches.
    enum class CatchCause { Bullet, Laser, AreaNet };
    // The scene's bookkeeping of a catch: robot targets, the lock, chain catches, the plate.
    void onFishCaught(Fish* fish, int seat, int cannonIndex, CatchCause cause);

    // Whether a finger is held down on the scene (REMOVETOUCH forgets it).
    bool isFingerDown() const { return holdFire; }
    bool isPlaying() const { return _playing; }

    FishLayer* getFishLayer() const { return fishLayer; }
    CannonLayer* getCannonLayer() const { return cannonLayer; }
    FishNets* getNets() const { return nets; }

    // Cross-scene statics.
    static int8_t cGameType;
    static int8_t cSelfPos;
    static bool bRobotPos[4];
    static int bRobotVip[4];
    static int8_t cRobotIQ[4];
    static int houtaiTime;
    static int qiantaiTime;
    static bool isduankai;
    static bool lingjiangflag;
    static bool bSaJingbi;
    static bool bSajinlong;
    static bool bBaoZha;
    static tide::Vec2 DeadFishPos;
    static bool musicLock;
    static bool islingxian;
    // The match scoreboard: values (entry 3 the player's score), value labels, names.
    static int64_t bs_jfb_num[4];
    static tide::LabelAtlas* bs_jfb_l[4];
    static tide::Label* bs_jfb_n[3];
    // The duel board: scores (row 0 the player, 1 the opponent), their labels, the badges, and
    // the opponent's speed skill.
    static int64_t dz_jfb_num[2];
    static tide::LabelAtlas* dz_jfb_l[2];
    static tide::Label* dz_jfb_n[2];
    static tide::Sprite* dz_lingxian;
    static tide::Sprite* dz_luohou;
    static bool dz_isjisu;
    // The server's catch tables for matches and duels.
    static float gailv_jian[33];
    static float gailv_jia[33];
    static float jian_gailv;
    static float jia_gailv;
    static int gailv_shijian;
    static bool is_success_load;
    static bool is_jiafen;

    // The confirmation or notice box whose button leaves the room.
    static constexpr int kLeaveBoxTag = 1000;
    static constexpr int kShopTag = 888;
    // The pad's aim marker: over the fish and the station, under the pop-ups.
    static constexpr int kPadSeatZ = 900;
    // The name of the leave box's confirm button.
    static constexpr const char* kConfirmName = "queding";
    // The names of the settings button and of the quit button in its fan.
    static constexpr const char* kSettingsName = "GameSetox";
    static constexpr const char* kQuitName = "GameQuit";
    static constexpr const char* kPaytableName = "Paytable";
    static constexpr const char* kHelpName = "GameHelp";
    static constexpr const char* kGiftName = "GameLipin";
    static constexpr const char* kMusicName = "GameSet";
    static constexpr const char* kEffectsName = "GameSoundEffects";
    static constexpr const char* kOnlineName = "AddMoney";
    static constexpr float kOpenTouchDelay = 0.5f;

    // Per-scene state.
    int roomNumber = 0;
    tide::Size visibleSize;
    FishLayer* fishLayer = nullptr;
    CannonLayer* cannonLayer = nullptr;
    FishNets* nets = nullptr;
    Mission* mission = nullptr;
    BossMission* bossMission = nullptr;
    tide::Vec2 touchPoint;
    bool touchReady = true;
    bool leaving = false;
    bool holdFire = false;
    int holdTimer = 0;
    bool fireReady = true;
    int tapSteps = 0;
    int tapStepsNeeded = 3;
    bool lockFiring = false;
    float lockTimer = 0;
    int frameParity = 0;
    int8_t robotCheckCount = 0;
    int duelFireCount = 0;
    int matchFireSteps = 0;
    int robotStep = 0;
    // The robot driver's per-seat pauses and skill cannons, counted in driver steps.
    int robotPauseTimer[4] = {};
    int robotPauseAt[4] = {};
    int robotSkillTimer[4] = {};
    int robotSkillAt[4] = {};
    int robotSkillEnd[4] = {};
    // The duel opponent's skill cool-downs, in driver steps.
    float areaCooldown = 0;
    float laserCooldown = 0;
    float vipCooldown = 0;
    float speedCooldown = 0;
    float freezeCooldown = 0;
    // The prize plate of a chain catch.
    int plateAmount = 0;
    int plateFactor = 1;
    int plateSeat = 4;
    tide::Sprite* plateSprite = nullptr;
    tide::LabelAtlas* plateLabel = nullptr;
    // Double time.
    tide::Scale9Sprite* doubleFrame = nullptr;
    tide::LabelAtlas* doubleGoldLabel = nullptr;
    int doubleGold = 0;
    int doubleCount = -1;
    // Music and the online timer. In a match onlineSeconds is the match clock's seconds left.
    int musicSeconds = 0;
    int onlineSeconds = 0;
    int clockMinutes = 0;
    int clockSeconds = 0;
    int rewardReady = 0;
    tide::LabelAtlas* jishiLabel = nullptr;      // the right-hand menu's countdown (match clock)
    tide::LabelAtlas* duelClockLabel = nullptr;  // set by the duel's scoreboard

  private:
    void showLeaveBox(Gongxi* box, int z);
    void registerListeners();
    void initMenu();
    void initDoubleTime();
    // The settlement against the prize pool, once per double time begun.
    void settleDoubleTime();
    void initOnlineWidgets(tide::MenuItem* onlineButton);
    void rewardIsReady();
    void showCountdown();
    void onlineRewardTaken();
    bool lastMinuteOfMatch() const;
    // The seats the passes visit: occupied robot seats, then the player.
    std::vector<int> visitedSeats() const;
    // The two collision passes over one measure of the fish.
    void collideBullets(FishReaches& reaches);
    void collideNets(FishReaches& reaches);

    tide::Vec2 fanOffset(int i) const;
    // The robot driver's match branch (GameSceneRobots.cpp).
    void driveMatchRobots();
    void fireMatchRobots();
    void resetRobotTimers();
    // Match and duel set-up shared by both modes.
    void prepareContest();
    void showTopThree();
    void showOneMinuteWarning();
    void endMatch();
    // The end of a match or duel: input, clocks and music stop, and any leave box closes.
    void stopContest();
    void driveDuelRobot();

    // A double time has begun and its settlement against the prize pool is still to come.
    bool _doubleTimeUnsettled = false;
    // Match state.
    std::unique_ptr<AllRobot> _field;
    int rankTicks = 0;
    bool boardShown = true;
    float boardTimer = 0;
    int chanceTicks = -1;
    tide::MenuItem* scoreboard = nullptr;
    tide::Sprite* rankBackground = nullptr;
    tide::Sprite* rankTitle = nullptr;
    tide::LabelAtlas* rankLabel = nullptr;
    tide::Sprite* rankTitleBig = nullptr;
    tide::LabelAtlas* rankLabelBig = nullptr;
    tide::MenuItem* _shopButton = nullptr;
    tide::Node* _shopGlow = nullptr;
    bool _gameOver = false;
    // Duel state.
    tide::MenuItem* duelBoard = nullptr;
    bool duelBoardShown = true;
    tide::Sprite* stakeChips[2] = {};
    int freezeLeft = 2;
    int skillCheckSteps = 0;
    bool _stakesPaid = false;

    OwnedListeners _events;
    bool _playing = false;
    tide::MenuItem* _vipButton = nullptr;
    tide::Node* _vipGlow = nullptr;
    tide::MenuItem* _settingsButton = nullptr;
    static constexpr int kFanItems = 5;
    tide::MenuItem* _fan[kFanItems] = {};  // quit, help, music, gift, effects
    bool _fanMoving = false;
    bool _fanInRow = false;  // the edge is too short for the fan's arc (21:9): a row instead
    tide::MenuItem* _onlineButton = nullptr;
    tide::Sprite* _rewardGlow = nullptr;
    tide::ParticleSystem* coinBurst = nullptr;
    tide::ParticleSystem* explosionA = nullptr;
    tide::ParticleSystem* explosionB = nullptr;
};
