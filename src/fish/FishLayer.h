#pragma once

// The layer of the play scene that holds every fish: it runs the movement clock, the spawn
// sources (random swatch, lineups after the fish tide, fish groups, the per-second timeline of
// bosses, formations and special fish, the extra spawns of matches and duels), retires dead
// fish, keeps the lock target and shows the boss and fish-tide banners.

#include <functional>
#include <memory>
#include <vector>

#include "app/OwnedListeners.h"
#include "fish/FishGroup.h"
#include "fish/FishLineup.h"
#include "fish/FishRandSwatch.h"
#include "tide/scene/Layer.h"

class Fish;

namespace tide {
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace tide

class FishLayer : public tide::Layer {
  public:
    static FishLayer* create();
    bool init() override;
    ~FishLayer() override;

    // Process-wide switches, reset when a fish layer is created.
    static bool bDingping;       // freeze: no movement, no spawning, timeline paused
    static bool bSuoding;        // lock skill active
    static bool bMoveFast;       // speed-up: four points per step unless a lineup runs
    static bool bYuZheng;        // a lineup runs
    static bool Fishnodown;      // vertical shift of every fish: +40 when set, else -100
    static int fishlayerPeriod;  // 1, 2 or 3: the row of the catch tables
    // The fish-tide counter in seconds, persisted under "time_fish_block" between single rooms.
    static int m_fUpdateFishYuZheng;

    // The movement clock's accumulator lives from layer to layer; tests start it afresh.
    static void ResetMoveAccumulator();

    // Timers.
    void updateFishMove(float dt);
    void updateFishlayerBoss(float);
    void updateFishlayerPeriod(float);
    // The period a room gets for a draw `a` of 0..99 (the integer part of r x 100).
    static int periodForDraw(int room, int a);
    // The fish of a formation disc of `kind` (32..36, 38..42) that swim as one group: three,
    // four for the fourth kind of each family, five for the fifth.
    static int discGroupSize(int kind);
    // One movement step of every fish and spawn source.
    void MoveStep();

    void SetRandom();
    int GetFishMainID();
    int GetRandTrack();

    // Placement; both return the fish added, or null when there was none or its track is not
    // in the store (the fish is then dropped).
    Fish* AddTrackFish(Fish* fish, int kind, bool isBig, int mainId, int subId, int trackId,
                       int startIndex, int);
    Fish* GroupAddTrackFish(int kind, bool isBig, int mainId, int subId, int trackId,
                            int startIndex, int, const tide::Vec2& offset);
    FishGroup* CreatFishGroup(int scriptId, int value, int groupId, int startArg);
    void CreatFishGroupwf(int scriptId, int value, int groupId, int startArg, int, int extra);
    void JudgeIfNeedCreatSwatchFish(bool run, std::vector<FishInSwatch>& out);

    int fishLiveNums() const;
    void clearDeadFish();

    bool checkSuoding(const tide::Vec2& p);
    // A pad has no finger to put on a fish: the lock takes the live fish whose lock point is
    // nearest to `p` within `area` (the visible sea). False when no fish is there.
    bool checkSuodingNearest(const tide::Vec2& p, const tide::Rect& area);
    void suodingEnd();
    tide::Vec2 getSuodingPoint() const;
    void bossEnd();

    // Where later parts of the game plug in. The announcement banner of a timeline second
    // (kind 1 or 3); without a factory the second passes with a log line.
    std::function<tide::Node*(int kind)> noticeFactory;

    struct Notice {
        int second;
        int kind;
    };

    int lockIndex = -1;
    std::vector<Fish*> fishList;
    std::vector<Notice> noticeSchedule;
    int bingfengSeconds[2] = {};
    int bossKinds[4] = {};
    int bossSeconds[4] = {};
    int currentBossKind = 0;
    int eventKinds[5] = {};
    int eventSeconds[5] = {};
    tide::Sprite* bossTitle = nullptr;
    tide::Scale9Sprite* bossComeBg = nullptr;
    tide::Sprite* bossSprite = nullptr;
    tide::Sprite* tideTitle = nullptr;
    Fish* robotTargets[4] = {};
    float modeSpawnTimer = 0.0f;
    int second = 0;
    // A special or double-time fish due at a boss's arrival second, spawned one second later.
    int deferredKind = kNoSpawn;
    std::vector<std::unique_ptr<FishGroup>> groupList;
    int mainIdCounter = 0;
    FishRandSwatch randSwatch;
    FishLineup lineup;
    tide::Size winSize, visibleSize;
    float stepPeriod = 0.01f;
    int swatchGate = 2;
    // Movement steps run since creation (the clock's own count, read by tests and benches).
    long long stepsRun = 0;

    static constexpr int kBannerTag = 269;
    static constexpr int kWaveTag = 113;
    static constexpr int kNoSpawn = 124;

  private:
    // Moves the lock to fishList[index] (its marker on, the old one off).
    void lockFish(int index);
    void buildBanners();
    // One second of the fish tide; true in the second that starts the lineup.
    bool runFishTide();
    void runBossEvents(int s, int& pending);
    void spawnTimelineFish(int kind);
    // A movement step's work on the fish and the spawn sources (MoveStep counts it).
    void advanceSea();
    // Fills the sea with the fish of the steps before it opened (once a layer).
    void warmUpSea();
    void spawnSwatchRecords();
    void spawnModeFish();
    void purgeDeadFish();
    void endLineup();
    // Erases dead fish from the list (at most `limit`, in list order), removing them from the
    // layer, and keeps the lock on the same fish.
    void eraseDeadFish(std::size_t limit);
    Fish* addFish(Fish* fish, int z);
    int zOrderFor(int kind) const;

    OwnedListeners _events;
    Fish* _lockedFish = nullptr;
    bool _seaWarmedUp = false;
};
