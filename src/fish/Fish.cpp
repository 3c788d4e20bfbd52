/*
 * Builds a fish from its kind number, walks it along a track, tests it for hits and ends it when
 * it is caught or its track runs out. create runs init, which builds the sprites and then the hit
 * geometry; a track must then be set through SetFishInfo, SetGroupFishInfo or CreateTrackFish
 * before UpdateFishwf can move the fish. moveTo positions fishSprite and its companions, not the
 * Fish node itself, so hit tests, marker and flashes all work from fishSprite. The dead and
 * stopped flags halt the walk, and changes that concern the rest of the game go out through
 * GameEvents.
 */
#include "fish/Fish.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/StaticData.h"
#include "data/StaticFunc.h"
#include "fish/FishLayer.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/NodeGrid.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

constexpr float kPi = 3.14159265358979f;
// Track points past this x lie beyond the right edge: the fish enters from the right.
constexpr float kRightEntry = 1024.0f;
// A fish put on a corner-crossing track tries again on a kind 12 track; this bounds the tries
// so that a track set with no safe kind 12 track cannot recurse for ever.
constexpr int kMaxReplacements = 8;
// Children of the fish with these tags are reward display leftovers.
constexpr int kFirstRewardTag = 40;
constexpr int kLastRewardTag = 47;
constexpr int kMarkerZ = 1000;

// Text beyond 63 characters is cut off, so patterns must stay short.
std::string format(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// A picture, or an empty sprite when the pack lacks it, so the fish's layout never holds null.
Sprite* pictureOrEmpty(const std::string& name) {
    Sprite* sprite = Sprite::create(name);
    return sprite ? sprite : Sprite::create();
}

// Loops the named animation on the sprite forever, showing its first frame at once so the
// sprite has its size before the first frame is drawn. Missing animations leave it empty.
void loopAnimation(Sprite* sprite, const std::string& name, int tag = Action::INVALID_TAG) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(name);
    if (!animation || animation->getFrames().empty()) return;
    sprite->setSpriteFrame(animation->getFrames().front().get());
    Action* loop = RepeatForever::create(Animate::create(animation));
    loop->setTag(tag);
    sprite->runAction(loop);
}

void spinForever(Node* node, float seconds, float degrees) {
    node->runAction(RepeatForever::create(RotateBy::create(seconds, degrees)));
}

bool isDisc(int kind) {
    return (kind >= 32 && kind <= 36) || (kind >= 38 && kind <= 42);
}

// The offset of a formation member by its slot (formations of one track, kinds 32 to 36).
Vec2 formationOffset(int kind, int slot) {
    // Slot 0 swims 150 above the shared track, slot 2 the same distance below, and other slots on
    // the track itself.
    if (kind >= 32 && kind <= 34) {
        if (slot == 0) return Vec2(0, 150);
        if (slot == 2) return Vec2(0, -150);
        return Vec2(0, 0);
    }
    if (kind == 35) {
        static const Vec2 corners[] = {Vec2(150, 150), Vec2(150, -150), Vec2(-150, -150),
                                       Vec2(-150, 150)};
        return slot >= 0 && slot < 4 ? corners[slot] : Vec2(0, 0);
    }
    if (kind == 36) {
        static const Vec2 cross[] = {Vec2(0, 0), Vec2(0, 150), Vec2(0, -150), Vec2(150, 0),
                                     Vec2(-150, 0)};
        return slot >= 0 && slot < 5 ? cross[slot] : Vec2(0, 0);
    }
    return Vec2(0, 0);
}

}  // namespace

const char* Fish::discPicture(int kind) {
    if (kind == 35 || kind == 41) return "bigfour.png";
    if (kind == 36 || kind == 42) return "allcatch.png";
    return "smallthree.png";
}

// A new fish starts with one reference: on success it goes to the autorelease pool, so a caller
// that wants to keep it must add it to a parent or retain it; on failure it is released here and
// the caller gets null.
Fish* Fish::create(unsigned char kind, char slot, char groupCount) {
    auto* fish = new Fish();
    if (fish->init(kind, slot, groupCount)) {
        fish->autorelease();
        return fish;
    }
    fish->release();
    return nullptr;
}

bool Fish::init(unsigned char kind_, char slot, char groupCount_) {
    if (!Node::init()) return false;
    shadowDistance = 30.0f;
    roomAtBirth = HallBase::RoomType;
    catcherSeat = 5;
    offset = Vec2(0, 0);
    // The slot does double duty: 10 marks chainAll, 0 to 5 mark chainGroup, and for kinds 32 to 36
    // buildLook also turns it into a formation offset.
    chainAll = slot == 10;
    chainGroup = !chainAll && slot >= 0 && slot <= 5;
    visibleSize = Director::getInstance()->getVisibleSize();
    groupCount = groupCount_;
    kind = subFishA = spawnKind = kind_;
    // The order matters: buildLook needs kind and creates fishSprite, to which buildHitGeometry
    // attaches the hit circles. The latter may also rewrite kind, so the look has to be chosen
    // before it runs.
    buildLook(slot);
    buildHitGeometry();
    // Parks the sprite outside the visible area until moveTo puts it on its track.
    fishSprite->setPosition(-200, -200);
    winSize = Director::getInstance()->getWinSize();
    lapCount = 0;
    dead = stopped = false;
    return true;
}

void Fish::buildLook(char slot) {
    if (kind == 30 || kind == 31) {
        // Each of the two fish is drawn separately, so both may be the same; a draw of 0.37 gives
        // animation 3.
        subFishA = static_cast<int>(Random::fraction() * 10.0f);
        subFishB = static_cast<int>(Random::fraction() * 10.0f);
        fishSprite = pictureOrEmpty("shuangdiao.png");
        spinForever(fishSprite, 3.5f, 200.0f);
        addChild(fishSprite);
        // This empty sprite carries the two fish side by side, 23 to either side of its centre.
        // Turning it steers the pair while the disc behind keeps its own spin; its position here
        // lasts until the first moveTo.
        fishSpriteKong = Sprite::create();
        fishSpriteKong->setPosition(500, 500);
        addChild(fishSpriteKong);
        fishSpriteThree = Sprite::create();
        fishSpriteThree->setPosition(-23, 0);
        loopAnimation(fishSpriteThree, format("fish_animation_%d", subFishA));
        fishSpriteKong->addChild(fishSpriteThree);
        fishSpriteTwo = Sprite::create();
        fishSpriteTwo->setPosition(23, 0);
        loopAnimation(fishSpriteTwo, format("fish_animation_%d", subFishB));
        fishSpriteKong->addChild(fishSpriteTwo);
        return;
    }
    if (isDisc(kind)) {
        // Kinds 38 to 42 look like formation discs but keep the zero offset set by init.
        if (kind <= 36) offset = formationOffset(kind, slot);
        fishSprite = pictureOrEmpty(discPicture(kind));
        spinForever(fishSprite, 6.0f, 720.0f);
        addChild(fishSprite);
        // Picks the fish shown on the disc from 10 upwards: a draw of 0.5 gives 14.5, cut to 14.
        subFishA = static_cast<int>(Random::fraction() * 9.0f + 10.0f);
        composite = true;
        fishSpriteTwo = Sprite::create();
        loopAnimation(fishSpriteTwo, format("fish_animation_%d", subFishA));
        addChild(fishSpriteTwo);
        return;
    }
    if (kind == 51) {
        // fishSprite has no picture of its own for this kind; the picture hangs below it in the
        // grid. checkInFish therefore tests a fixed box instead of the sprite's size.
        fishSprite = Sprite::create();
        NodeGrid* grid = NodeGrid::create();
        grid->setAnchorPoint(Vec2(0.5f, 0.5f));
        if (Sprite* picture = Sprite::create("double_fish.png")) grid->addChild(picture);
        fishSprite->addChild(grid);
        // The "x2" rides with the fish (its fade and flashes) but is kept upright by moveTo.
        doubleMark = Sprite::create("double_fish_x2.png");
        if (doubleMark) fishSprite->addChild(doubleMark, 1);
        addChild(fishSprite);
        return;
    }
    // Kinds from 61 up are numbered afresh for their animations, so 61 plays boss_0 and 62 plays
    // boss_1.
    const std::string animation =
        kind < 61 ? format("fish_animation_%d", kind) : format("boss_%d", kind - 61);
    fishSprite = Sprite::create();
    loopAnimation(fishSprite, animation, kSwimTag);
    addChild(fishSprite);
    // The shadow loops the same animation as the body and is a child at z -1, so it turns with the
    // fish and is drawn behind it. moveTo corrects its position for that turn.
    shadow = Sprite::create();
    shadow->setScale(0.8f);
    shadow->setShaderName("shadow");
    loopAnimation(shadow, animation);
    fishSprite->addChild(shadow, -1);
}

// Hit circles are child nodes of fishSprite, so they follow its position and rotation by
// themselves. hitNodes and hitRadii are filled together and must stay the same length, as
// CheckRadiusInSprite pairs them by index. When no circle is added, CheckRadius falls back to the
// single radius around the sprite's position.
void Fish::buildHitGeometry() {
    const int created = kind;
    auto addCircle = [this](float x, float y, int r) {
        Node* centre = Node::create();
        centre->setPosition(x, y);
        fishSprite->addChild(centre);
        hitNodes.push_back(centre);
        hitRadii.push_back(r);
    };
    if (created < 21 || created >= 61) {
        GameData* table = GameData::sharedGameData();
        const int n = table->intFromKey(format("QuanNum%d", created));
        const int w = table->intFromKey(format("weight%d", created));
        const int h = table->intFromKey(format("height%d", created));
        // The table gives circle centres relative to the middle of the picture; adding half the
        // size moves them to the sprite's own origin. With a width of 120, an x of -20 becomes 40.
        for (int i = 1; i <= n; ++i)
            addCircle(static_cast<float>(table->intFromKey(format("Dian%dx%d", created, i))) +
                          static_cast<float>(w) * 0.5f,
                      static_cast<float>(table->intFromKey(format("Dian%dy%d", created, i))) +
                          static_cast<float>(h) * 0.5f,
                      table->intFromKey(format("Radius%d_%d", created, i)));
        // Without circles, kinds below 21 take half the longer side and kinds from 61 half the
        // diagonal: an 80 by 60 picture gives 40 or 50.
        if (n <= 0) {
            if (created < 21)
                radius = static_cast<float>(std::max(w, h)) * 0.5f;
            else
                radius = std::hypot(static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f);
        }
        // From here on a kind of 61 or more counts as 24 (even) or 25 (odd), so 61 becomes 25 and
        // 62 becomes 24. The extra lap and the boss ending test these numbers. It has to come
        // after the table lookups, which use the created kind.
        if (created >= 61) kind = spawnKind = created % 2 == 0 ? 24 : 25;
        return;
    }
    if (created <= 23) {
        StaticData* table = StaticData::sharedStaticData();
        const int n = table->intFromKey(format("QuanNum%d", created));
        // Kinds 21 to 23 come from the scene's own table, and the halving is in whole numbers: a
        // width of 75 adds 37, not 37.5.
        const int w = table->intFromKey(format("weight%d", created)) / 2;
        const int h = table->intFromKey(format("height%d", created)) / 2;
        for (int i = 1; i <= n; ++i)
            addCircle(static_cast<float>(table->intFromKey(format("Dian%dx%d", created, i)) + w),
                      static_cast<float>(table->intFromKey(format("Dian%dy%d", created, i)) + h),
                      table->intFromKey(format("Radius%d_%d", created, i)));
        return;
    }
    if (created == 51) {
        // About 70.7. spawnKind becomes 25 while kind stays 51, so tests on kind still tell this
        // fish from a boss.
        radius = std::hypot(50.0f, 50.0f);
        spawnKind = 25;
        return;
    }
    // The remaining kinds share one radius of about 106.1 and need no table.
    radius = std::hypot(75.0f, 75.0f);
}

// The third argument is ignored. False means that the track, or a replacement for it, had no
// starting point, and the fish should not be used.
bool Fish::SetFishInfo(int mainId_, int subId_, int, int trackId_, bool isBig, int startIndex) {
    return placeOnTrack(mainId_, subId_, trackId_, isBig, startIndex, 0);
}

// Tests the raw track point, before moveTo adds its shifts and scaling. With cSelfPos 0 the zone
// is the left half below 300, otherwise the right half below 200: at a width of 1024, (400, 250)
// is too close in the first case, while (700, 250) is clear in the second.
bool Fish::tooCloseToPlayer(const TrackPoint& point) const {
    const float x = point.pos.x, y = point.pos.y, half = visibleSize.width * 0.5f;
    if (GameScene::cSelfPos == 0) return x > 0 && x < half && y < 300;
    return x > half && x < visibleSize.width && y < 200;
}

bool Fish::placeOnTrack(int mainId_, int subId_, int trackId_, bool isBig, int startIndex,
                        int replacements) {
    mainId = mainId_;
    subId = subId_;
    // A fish can come back here for a replacement track or an extra lap, so a mirroring left by an
    // earlier placement is cleared first.
    fishSprite->setFlippedX(false);
    fishSprite->setFlippedY(false);
    trackId = trackId_;
    track.Reset(trackId_, isBig, startIndex);
    const TrackPoint* start = track.GetNextTrackPoint(true);
    if (!start) return false;
    startX = start->pos.x;
    if (startX > kRightEntry) {
        if (kind == 30 || kind == 31) {
            fishSpriteTwo->setFlippedX(true);
            fishSpriteThree->setFlippedX(true);
            fishSpriteKong->setFlippedX(true);
        } else if (kind >= 32 && kind <= 44 && fishSpriteTwo) {
            fishSpriteTwo->setFlippedX(true);
        }
    }
    // In a match the player's cannon sits in a bottom corner: a fish that would enter right over
    // it is moved to a random kind 12 track.
    if (GameScene::cGameType != 1 || kind <= 8 || replacements >= kMaxReplacements) return true;
    // Looks at the two points after the start; these calls advance the track, so the walk goes on
    // from behind them. A replacement resets this same track and is checked inside the recursive
    // call, after which the loop continues on the new track. If a replacement has no starting
    // point, the whole placement fails.
    for (int check = 0; check < 2; ++check) {
        const TrackPoint* point = track.GetNextTrackPoint(false);
        if (point && tooCloseToPlayer(*point) &&
            !placeOnTrack(0, 0, FishTrack::GetRandTrackID(12), true, -1, replacements + 1))
            return false;
    }
    return true;
}

// Unlike placeOnTrack, this takes the offset from the caller, mirrors fishSprite itself when the
// fish enters from the right, and does not move the fish away from the player's cannon.
bool Fish::SetGroupFishInfo(int mainId_, int subId_, int, int trackId_, bool isBig,
                            const Vec2& offset_, int startIndex) {
    mainId = mainId_;
    subId = subId_;
    offset = offset_;
    trackId = trackId_;
    track.Reset(trackId_, isBig, startIndex);
    const TrackPoint* start = track.GetNextTrackPoint(true);
    if (!start) return false;
    startX = start->pos.x;
    fishSprite->setFlippedX(startX > kRightEntry);
    return true;
}

bool Fish::CreateTrackFish(Fish* fish, int kind, bool task, int trackId) {
    if (!fish) return false;
    // A trackId of 0 asks for a track to be chosen here, and -1 stands for none. Task fish below
    // kind 15 thus get no track and the call returns false. A trackId passed in by the caller is
    // used without this check.
    if (trackId == 0) {
        if (task)
            trackId = kind < 15 ? -1 : FishTrack::GetTrackIDByFishTaskType(12);
        else
            trackId = FishTrack::GetRandTrackID(kind);
        if (trackId == -1) return false;
    }
    fish->trackId = trackId;
    // The task table only picks the ID: the fish walks the big track of that ID.
    return fish->track.Reset(trackId, true, -1);
}

void Fish::UpdateFishwf(float) {
    if (dead || stopped) return;
    const TrackPoint* point = track.GetNextTrackPoint(false);
    // Fast mode uses up four track points per call, the one above and three more, and a fish that
    // runs out leaves at once without the extra lap. While bYuZheng is set, the normal pace
    // applies.
    if (FishLayer::bMoveFast && !FishLayer::bYuZheng) {
        for (int extra = 0; point && extra < 3; ++extra) point = track.GetNextTrackPoint(false);
        if (!point) {
            beCaught_CallFunc();
            return;
        }
    } else if (!point) {
        // The big fish take one more lap on a kind 12 track before they leave.
        if (kind >= 18 && kind <= 29 && ++lapCount <= 1 &&
            placeOnTrack(0, 0, FishTrack::GetRandTrackID(12), true, -1, 0))
            point = track.GetNextTrackPoint(true);
        // Reached with no point when the kind has no extra lap, the lap is used up or no new track
        // could be set.
        if (!point) {
            beCaught_CallFunc();
            return;
        }
    }
    moveTo(*point);
}

void Fish::moveTo(const TrackPoint& point) {
    // The offset and the vertical shift are added before the stretch, so they grow with the screen
    // too. With Fishnodown set and no offset, a y of 300 becomes 340, and at a height of 768 about
    // 453.
    Vec2 pos = point.pos + offset;
    pos.y += FishLayer::Fishnodown ? 40.0f : -100.0f;
    float angle = static_cast<float>(point.angle);
    spreadOverHeight(visibleSize.height, &pos, &angle);
    if (kind == 30 || kind == 31) {
        // The disc only follows the position, because its rotation belongs to its endless spin;
        // the travel angle goes to the fish carried on it. The same holds for the next branch.
        fishSprite->setPosition(pos);
        fishSpriteKong->setPosition(pos);
        fishSpriteKong->setRotation(angle);
    } else if (kind >= 32 && kind <= 44) {
        fishSprite->setPosition(pos);
        fishSpriteTwo->setPosition(pos);
        fishSpriteTwo->setRotation(angle);
    } else {
        fishSprite->setPosition(pos);
        fishSprite->setRotation(angle);
        if (doubleMark) {
            // Undo the fish's turn: the mark stays upright, a little below the fish's centre.
            const float a = angle * kPi / 180.0f;
            const Size& size = fishSprite->getContentSize();
            doubleMark->setRotation(-angle);
            doubleMark->setPosition(
                Vec2(size.width * 0.5f, size.height * 0.5f) +
                Vec2(kDoubleMarkDrop * std::sin(a), -kDoubleMarkDrop * std::cos(a)));
        }
        if (shadow) {
            const float a = angle * kPi / 180.0f;
            // The shadow sits in the fish's turned space, so the offset is turned the other way to
            // keep it straight below on screen. At 90 degrees and a distance of 30 the local
            // offset is (30, 0), which the fish's rotation points downwards.
            shadowOffset = Vec2(shadowDistance * std::sin(a), -shadowDistance * std::cos(a));
            const Size& size = fishSprite->getContentSize();
            shadow->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f) + shadowOffset);
        }
    }
    // A locked fish that leaves the screen loses its marker. Testing the visibility keeps the
    // event from being sent again on each step outside.
    if (checkoutSize(pos) && zhunxin && zhunxin->isVisible()) hideMarkerAndWait();
}

void Fish::spreadOverHeight(float height, Vec2* pos, float* angle) {
    // Track heights are stretched from 576 to the actual height; screens of 576 or less are left
    // alone. The stretch makes slopes steeper, so the angle is worked out again: at a height of
    // 1152 k is 2, a y of 100 becomes 200 and 45 degrees becomes about 63.4.
    const float k = height / 576.0f;
    if (k <= 1.0f) return;
    pos->y *= k;
    const float a = *angle * kPi / 180.0f;
    *angle = std::atan2(k * std::sin(a), std::cos(a)) * 180.0f / kPi;
}

// The marker must exist; both callers check that first. It is hidden before the event goes out, so
// a handler already finds it invisible.
void Fish::hideMarkerAndWait() {
    zhunxin->setVisible(false);
    GameEvents::dispatch(GameEvents::SUODINGWAITSCENE);
}

bool Fish::checkoutSize(const Vec2& p) const {
    // Points exactly on an edge still count as inside.
    return p.x < 0 || p.y < 0 || p.x > visibleSize.width || p.y > visibleSize.height;
}

bool Fish::checkInFish(const Vec2& p) const {
    // The point is brought into the sprite's own space, so the box turns with the fish.
    const Vec2 local = fishSprite->convertToNodeSpace(p);
    const Rect box = kind == 51 ? Rect(-70, -70, 140, 140)
                                : Rect(0, 0, fishSprite->getContentSize().width,
                                       fishSprite->getContentSize().height);
    return box.containsPoint(local);
}

bool Fish::CheckRadius(const Vec2& p, float r) const {
    // Compares p with the sprite's position directly, which holds only while the Fish node and its
    // parents add no shift of their own. Touching is not a hit: with a radius of 40 and r of 10, a
    // distance of exactly 50 misses.
    if (hitNodes.empty()) return fishSprite->getPosition().distance(p) < r + radius;
    return CheckRadiusInSprite(fishSprite->convertToNodeSpace(p), r);
}

bool Fish::CheckRadiusInSprite(const Vec2& local, float r) const {
    for (std::size_t i = 0; i < hitNodes.size(); ++i)
        if (hitNodes[i]->getPosition().distance(local) < r + static_cast<float>(hitRadii[i]))
            return true;
    return false;
}

Vec2 Fish::getCollisionPoint() const {
    return fishSprite->getPosition();
}

Vec2 Fish::getSuodingPoint() const {
    return fishSprite->getPosition();
}

// The marker is built at the first lock and afterwards only shown and hidden. As a child of
// fishSprite it travels with the fish, and its high z keeps it above the other children.
void Fish::addZhunXin() {
    if (zhunxin) {
        zhunxin->setVisible(true);
        return;
    }
    tide::log("_type : %d", kind);
    zhunxin = pictureOrEmpty("jineng_suoding.png");
    const Size& size = fishSprite->getContentSize();
    zhunxin->setPosition(size.width * 0.5f, size.height * 0.5f);
    fishSprite->addChild(zhunxin, kMarkerZ);
    spinForever(zhunxin, 1.0f, -180.0f);
}

// Hides the marker but keeps it for the next lock. No event is sent, unlike in hideMarkerAndWait,
// so this suits a lock that the caller itself gives up.
void Fish::removeZhunXin() {
    tide::log("_type : %d", kind);
    if (!zhunxin) {
        tide::log("zhunxin is null");
        return;
    }
    tide::log("zhunxin is not null");
    if (zhunxin->isVisible()) zhunxin->setVisible(false);
}

void Fish::NetShan(bool hard) {
    if (hard) {
        // The fish stands still for the 0.6 seconds of the two tints, until the last step of the
        // sequence calls CanMove. Stopping the sprite's actions earlier would drop that step and
        // leave stopped set.
        stopped = true;
        fishSprite->runAction(Sequence::create(TintTo::create(0.3f, 200, 20, 20),
                                               TintTo::create(0.3f, 255, 255, 255),
                                               CallFunc::create([this] { CanMove(); })));
        return;
    }
    if (flashLocked) return;
    // A fish under many nets flashes from the start again at every touch; the flash is built
    // once per fish, since a busy reef touches dozens of fish every frame.
    if (!softFlash) {
        softFlash = Sequence::create(TintTo::create(0.1f, 200, 20, 20),
                                     TintTo::create(0.1f, 255, 255, 255));
        softFlash->setTag(kSoftFlashTag);
    }
    // A target means the flash is still running, so it is rewound in place rather than added to
    // the sprite a second time. Without one it has finished or was stopped and can be run anew.
    if (softFlash->getTarget()) {
        softFlash->stop();
        softFlash->startWithTarget(fishSprite);
    } else {
        fishSprite->runAction(softFlash.get());
    }
}

void Fish::CanMove() {
    stopped = false;
}

// Ends the fish both when it is caught and when UpdateFishwf finds its track used up. Setting dead
// first stops further movement; the fish is faded out but not removed from its parent here.
void Fish::beCaught_CallFunc() {
    dead = true;
    if (zhunxin && zhunxin->isVisible()) hideMarkerAndWait();
    // Covers kinds from 61 up too, since buildHitGeometry turned them into 24 or 25. Clearing
    // isBossing before the event makes a second boss ending right after skip this block.
    if ((kind == 24 || kind == 25) && StaticFunc::isBossing) {
        StaticFunc::isBossing = false;
        GameEvents::dispatch(GameEvents::BOSSEND);
        if (!GameScene::musicLock) {
            // The index is set before COMMONMUSIC is sent, so that a handler reading it finds the
            // new value. While musicLock is set, neither happens.
            if (GameScene::cGameType == 0) StaticFunc::musicIndex = 1;
            GameEvents::dispatch(GameEvents::COMMONMUSIC);
        }
    }
    // The two fish vanish at once and the disc is left to fade; for kinds 32 to 36 the disc is
    // hidden as well.
    if (kind == 30 || kind == 31) {
        for (Sprite* part : {fishSpriteTwo, fishSpriteThree, fishSpriteKong}) {
            part->setVisible(false);
            part->stopAllActions();
        }
    } else if (kind >= 32 && kind <= 36) {
        fishSpriteTwo->setVisible(false);
        fishSprite->setVisible(false);
        fishSpriteTwo->stopAllActions();
    }
    for (Node* child : getChildren())
        if (child->getTag() >= kFirstRewardTag && child->getTag() <= kLastRewardTag)
            child->setVisible(false);
    // Has to come before the fade, which it would otherwise cancel. It ends the swim loop or spin,
    // any flash and a pending CanMove.
    fishSprite->stopAllActions();
    fishSprite->runAction(FadeOut::create(1.0f));
    if (shadow) {
        shadow->stopAllActions();
        shadow->setVisible(false);
    }
}
