#pragma once

// One swimming target: a scene node built from a fish kind, dressed with the kind's animation
// (or a composite disc), given hit geometry, placed on a track and moved one track point per
// movement step of the fish layer.

#include <cstdint>
#include <vector>

#include "fish/CoinAndAni.h"
#include "fish/FishTrack.h"
#include "tide/scene/Node.h"

namespace tide {
class LabelAtlas;
class Sprite;
}  // namespace tide

class Fish : public tide::Node {
  public:
    static Fish* create(unsigned char kind, char slot, char groupCount);
    // The spinning disc under a formation fish of `kind` (32..36, 38..42).
    static const char* discPicture(int kind);
    bool init(unsigned char kind, char slot, char groupCount);

    virtual tide::Sprite* getFishSprite() const { return fishSprite; }
    virtual tide::Sprite* getFishSpriteTwo() const { return fishSpriteTwo; }
    virtual tide::Sprite* getFishSpriteThree() const { return fishSpriteThree; }
    virtual tide::Sprite* getFishSpriteKong() const { return fishSpriteKong; }
    virtual int getType() const { return kind; }

    // Placement. Both refuse (false, fish untouched on screen) when the store does not hold the
    // track: the caller then drops the fish.
    bool SetFishInfo(int mainId, int subId, int kind, int trackId, bool isBig, int startIndex);
    bool SetGroupFishInfo(int mainId, int subId, int kind, int trackId, bool isBig,
                          const tide::Vec2& offset, int startIndex);
    // Chooses a track when trackId is 0 and aims the cursor at it; false when there is none.
    static bool CreateTrackFish(Fish* fish, int kind, bool task, int trackId);

    // One movement step.
    void UpdateFishwf(float);

    bool checkoutSize(const tide::Vec2& p) const;
    bool checkInFish(const tide::Vec2& p) const;
    bool CheckRadius(const tide::Vec2& p, float r) const;
    // The same test for a point already in the sprite's own space (the collision passes measure
    // the way there once per fish).
    bool CheckRadiusInSprite(const tide::Vec2& local, float r) const;
    tide::Vec2 getCollisionPoint() const;
    tide::Vec2 getSuodingPoint() const;

    void addZhunXin();
    void removeZhunXin();
    void NetShan(bool hard);
    void CanMove();
    void beCaught_CallFunc();

    // The catch (the play scene reports every hit here) and its reward display.
    bool beCaught(bool flash, char cannonLevel, bool forced, bool hardFlash, char seat,
                  bool bandTables);
    bool ifCatchJ(int seat, float cannonValue, bool bandTables);
    void FishBeginTexiao(float);
    void FishTeXiaoOver(float);
    void ShowBigFishFrame(int amount);
    void AddCoin(const tide::Vec2& pos, char spawnKind, char seat, bool bigFish);
    void AddCoinToVector(const tide::Vec2& pos, char count, char pattern, char seat, bool bigFish);
    void MoveOver1();

    tide::Sprite* fishSprite = nullptr;
    tide::Sprite* fishSpriteTwo = nullptr;
    tide::Sprite* fishSpriteThree = nullptr;
    tide::Sprite* fishSpriteKong = nullptr;
    tide::Sprite* zhunxin = nullptr;
    tide::Sprite* shadow = nullptr;
    // Kind 51's "x2" mark: a child of fishSprite that does not turn with it.
    tide::Sprite* doubleMark = nullptr;
    static constexpr float kDoubleMarkDrop = 30.0f;
    // The tracks are drawn for a screen 576 points high. A taller screen (4:3, 9:16) stretches
    // them over its height: `pos` (after the mode's shift) is scaled in y by height / 576 and the
    // heading `angle` (degrees, clockwise) turned to follow the stretched path; a screen 576 or
    // less high (16:9, 21:9) keeps them as they are.
    static void spreadOverHeight(float height, tide::Vec2* pos, float* angle);
    tide::Vec2 shadowOffset;
    float shadowDistance = 30.0f;
    int kind = 0;
    tide::Size visibleSize, winSize;
    bool bossDying = false;
    int payout = 0;
    int groupCount = 1;
    int bonusValue = 0;
    std::vector<tide::Node*> hitNodes;
    std::vector<int> hitRadii;
    int catcherSeat = 5;
    bool flashLocked = false;
    bool stopped = false;
    bool chainAll = false;
    bool chainGroup = false;
    float radius = 0.0f;
    int trackId = 0;
    FishTrack track{0, true};
    int mainId = 0, subId = 0;
    float startX = 0.0f;
    tide::Vec2 offset;
    int8_t lapCount = 0;
    bool dead = false;
    bool composite = false;
    int spawnKind = 0;
    int subFishA = 0, subFishB = 0;
    int roomAtBirth = 0;
    // The coins this fish's catch launched, and its payout label.
    std::vector<tide::RefPtr<CoinAndAni>> coins;
    tide::LabelAtlas* payoutLabel = nullptr;
    // The short red flash of a net's touch, made once and restarted by every later net.
    tide::RefPtr<tide::Action> softFlash;

    // Action tags.
    static constexpr int kSwimTag = 88;
    static constexpr int kSoftFlashTag = 33;

  private:
    void buildLook(char slot);
    void buildHitGeometry();
    bool placeOnTrack(int mainId, int subId, int trackId, bool isBig, int startIndex,
                      int replacements);
    bool tooCloseToPlayer(const TrackPoint& point) const;
    void moveTo(const TrackPoint& point);
    void hideMarkerAndWait();
};
