#pragma once

#include <cstdint>
#include <vector>

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

class CannonLayer;
class Fish;
class FishReaches;
class FishLayer;
class FishNets;
class Gongxi;

namespace tide {
class EventCustom;
class MenuItem;
class ParticleSystem;
class Scene;
}  // namespace tide

// The play scene of every way to play: it owns the fish layer and the player station, turns
// touches into aiming and shooting, runs every frame the wall and collision passes that make the
// shots hit, and hosts the effects other parts request through its statics.
class GameScene : public tide::Layer {
  public:
    static tide::Scene* createScene();
    static GameScene* create();
    bool init() override;

    void OpenTouch(float dt);
    void updateScence(float dt);
    void updateTouchLayer(float dt);
    void checkOutWall();
    void checkOutCollision();
    void checkOutCollisionBetweenFishesAndBullet();
    void checkOutCollisionBetweenFishesAndFishingNet();

    int cannonShootTo(const tide::Vec2& point, int target);
    void cannonAimAt(const tide::Vec2& point, int fired);
    // The shop on a page (0 coins, 1 diamonds); one at a time (tag 888).
    void openShop(int page, int z);

    bool onTouchBegan(const tide::Vec2& location);
    void onTouchMoved(const tide::Vec2& location);
    void onTouchEnded();

    // Leaving the room: back to the hall through the return loading screen.
    void queding();
    void GameQuit();
    void GameSetox();
    void GameSet();
    // The fan's help and gift items: the fan closes, the announcement or the service panel opens.
    void GameHelp();
    void GameLipin();
    void sceneVipEnd(tide::EventCustom* event);
    void removeTouch(tide::EventCustom* event);
    void suodingEndScene(tide::EventCustom* event);
    void suodingWaitScene(tide::EventCustom* event);
    void missionHavaDone(tide::EventCustom* event);
    void PlayPanZi(float dt);
    void CheckRobotShoot(int seat);
    int GetRobotIQ() const;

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
    // The name of the leave box's confirm button.
    static constexpr const char* kConfirmName = "queding";
    // The names of the settings button and of the quit button in its fan.
    static constexpr const char* kSettingsName = "GameSetox";
    static constexpr const char* kQuitName = "GameQuit";
    static constexpr float kOpenTouchDelay = 0.5f;

    // Per-scene state.
    int roomNumber = 0;
    tide::Size visibleSize;
    FishLayer* fishLayer = nullptr;
    CannonLayer* cannonLayer = nullptr;
    FishNets* nets = nullptr;
    tide::Node* mission = nullptr;
    tide::Node* bossMission = nullptr;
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
    // The prize plate of a chain catch.
    int plateAmount = 0;
    int plateFactor = 1;
    int plateSeat = 4;

  private:
    void showLeaveBox(Gongxi* box, int z);
    void registerListeners();
    void initMenu();
    // The seats the passes visit: occupied robot seats, then the player.
    std::vector<int> visitedSeats() const;
    // The two collision passes over one measure of the fish.
    void collideBullets(FishReaches& reaches);
    void collideNets(FishReaches& reaches);

    static tide::Vec2 fanOffset(int i);

    OwnedListeners _events;
    bool _playing = false;
    tide::MenuItem* _vipButton = nullptr;
    tide::Node* _vipGlow = nullptr;
    tide::MenuItem* _settingsButton = nullptr;
    tide::MenuItem* _fan[4] = {};  // quit, help, music, gift
    bool _fanMoving = false;
    tide::ParticleSystem* coinBurst = nullptr;
    tide::ParticleSystem* explosionA = nullptr;
    tide::ParticleSystem* explosionB = nullptr;
};
