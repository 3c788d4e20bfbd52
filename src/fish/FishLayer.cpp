/*
 * Moves the fish in fixed steps and decides what enters the sea and when. updateFishMove turns
 * frame time into steps that move live fish, play the lineup and groups, and spawn swatch and
 * contest fish. updateFishlayerBoss counts seconds and runs the tide, notices, bosses and special
 * fish from a plan drawn by SetRandom. Both feed fishList, where a dead fish stays until a purge
 * removes it, so movement and targeting skip fish marked dead. swatchGate, bMoveFast and bYuZheng
 * let the seconds clock hold back spawning. The lock functions at the end pick their target from
 * the same list.
 */
#include "fish/FishLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/Scale9Sprite.h"
#include "tide/scene/Sprite.h"

using namespace tide;

bool FishLayer::bDingping = false;
bool FishLayer::bSuoding = false;
bool FishLayer::bMoveFast = false;
bool FishLayer::bYuZheng = false;
bool FishLayer::Fishnodown = true;
int FishLayer::fishlayerPeriod = 1;
int FishLayer::m_fUpdateFishYuZheng = 0;

namespace {

// The movement accumulator outlives the layer, as the clock always did.
float s_moveAccumulator = 0.0f;

// What one step costs the accumulator, in seconds; stepPeriod only sets how full it must be before
// a step may start.
constexpr double kStepLength = 0.028;
constexpr const char* kTideKey = "time_fish_block";
// Not a multiple of 30, so the kind 51 rule, which updateFishlayerBoss tests first, cannot swallow
// the restart of the cycle.
constexpr int kCycleEnd = 350;
// The tide values are compared with the saved tide counter m_fUpdateFishYuZheng, not with the
// timeline's `second`.
constexpr int kTideWarning = 430;
constexpr int kTideWave = 432;
constexpr int kTideLineup = 440;
// The purge runs once the list is this long and this many of its fish are dead.
constexpr std::size_t kPurgeListSize = 100;
constexpr int kPurgeDeadCount = 40;
constexpr std::size_t kPurgePerStep = 21;
// The steps of play the sea has behind it when the swatch opens: longer than the longest
// track takes, so the sea is as full as it is minutes in (35.7 steps a second).
constexpr int kWarmUpSteps = 1000;
constexpr int kBossZ = 41;
constexpr int kBannerZ = 100;

// The cast cuts the fraction off, so with a fraction below 1 randomInt(17, 3) gives 3..19 and
// randomInt(4.99, 16) gives 16..20.
int randomInt(float scale, float base = 0.0f) {
    return static_cast<int>(Random::fraction() * scale + base);
}

bool singleMode() {
    return GameScene::cGameType == 0;
}

// A missing picture becomes an empty sprite, so the tide and boss code can use the titles without
// a null test.
Sprite* pictureOrEmpty(const std::string& name) {
    Sprite* sprite = Sprite::create(name);
    return sprite ? sprite : Sprite::create();
}

// Shows the first frame at once and then loops. An animation that is missing or has no frames
// returns false and leaves the node as it was.
bool loopAnimation(Node* node, const std::string& name) {
    Animation* animation = AnimationCache::getInstance()->getAnimation(name);
    if (!animation || animation->getFrames().empty()) return false;
    node->setDisplayFrame(animation->getFrames().front().get());
    node->runAction(RepeatForever::create(Animate::create(animation)));
    return true;
}

void logAddFishError(int kind, bool isBig, int mainId, int subId, int trackId, int startIndex) {
    tide::log("AddFishError:type[%d],bBig[%d],MainID[%d],subId[%d],track[%d] ,frame[%d]", kind,
              isBig ? 1 : 0, mainId, subId, trackId, startIndex);
}

// For a in 0..99 the five results have 14, 15, 15, 35 and 21 chances in 100, so the last two
// kinds, the larger groups, come most often. Example: a = 60 with first = 32 gives 34.
int discByThresholds(int a, int first) {
    if (a > 85) return first;
    if (a > 70) return first + 1;
    if (a > 55) return first + 2;
    if (a > 20) return first + 3;
    return first + 4;
}

}  // namespace

FishLayer* FishLayer::create() {
    return createAutoreleased<FishLayer>();
}

// The accumulator belongs to the file and init leaves it alone, so without this call a new layer
// starts with the remainder of the last one.
void FishLayer::ResetMoveAccumulator() {
    s_moveAccumulator = 0.0f;
}

FishLayer::~FishLayer() {
    // Only the layer's own listeners go with it: the layer dies after the next scene has set up
    // its own, which must survive.
    _events.removeAll();
}

bool FishLayer::init() {
    if (!Layer::init()) return false;
    randSwatch.Reset();
    Fishnodown = true;
    stepPeriod = 0.01f;
    // These flags are static and keep the values of the previous layer; a leftover bYuZheng or
    // bDingping would hold the new timeline from its first second.
    bDingping = bSuoding = bMoveFast = bYuZheng = false;
    lockIndex = -1;
    mainIdCounter = 0;
    swatchGate = 2;
    modeSpawnTimer = 0.0f;
    second = 0;
    // The tide counter carries on from the last visit: a player who left at 200 meets the warning
    // 230 counted seconds later.
    m_fUpdateFishYuZheng = PlayerPrefs::getInt(kTideKey);
    // A counter saved at or past the tide's last step (the player left during the lineup) would
    // never meet the tide's seconds again: the cycle starts over.
    if (m_fUpdateFishYuZheng >= kTideLineup || m_fUpdateFishYuZheng < 0) m_fUpdateFishYuZheng = 0;
    deferredKind = kNoSpawn;
    SetRandom();
    winSize = Director::getInstance()->getWinSize();
    visibleSize = Director::getInstance()->getVisibleSize();
    buildBanners();
    std::fill(std::begin(robotTargets), std::end(robotTargets), nullptr);
    // The lineup reports its end here. Without it bYuZheng would stay set and a single room's
    // timeline would not resume.
    lineup.onLineupOver = [this] { endLineup(); };

    // Draws a period right away, so the layer does not wait for the 60 second timer to have one.
    updateFishlayerPeriod(0);
    schedule([this](float dt) { updateFishMove(dt); }, 0.01f, "updateFishMove");
    schedule([this](float dt) { updateFishlayerBoss(dt); }, 1.0f, "updateFishlayerBoss");
    schedule([this](float dt) { updateFishlayerPeriod(dt); }, 60.0f, "updateFishlayerPeriod");
    _events.add(GameEvents::BOSSEND, [this](EventCustom*) { bossEnd(); });
    _events.add(GameEvents::CLEARDEADFISH, [this](EventCustom*) { clearDeadFish(); });
    return true;
}

void FishLayer::buildBanners() {
    const Vec2 centre(visibleSize.width * 0.5f, visibleSize.height * 0.5f);
    tideTitle = pictureOrEmpty("yuchao.png");
    tideTitle->setPosition(visibleSize.width * 0.5f, visibleSize.height * 0.77f);
    tideTitle->setVisible(false);
    addChild(tideTitle, kBannerZ);

    // The band may be missing; later code finds it by tag and tests the result, so no pointer is
    // kept.
    if (Scale9Sprite* band = Scale9Sprite::create("fontbgwf.png", Rect(10, 10, 10, 10))) {
        band->setContentSize(Size(1300, 274));
        band->setPosition(centre);
        band->setVisible(false);
        addChild(band, kBannerZ, kBannerTag);
    }
    bossTitle = pictureOrEmpty("bigfontwf.png");
    bossTitle->setPosition(winSize.width * 0.65f, winSize.height * 0.5f);
    bossTitle->setScale(0.9f);
    bossTitle->setVisible(false);
    addChild(bossTitle, kBannerZ);

    bossComeBg = Scale9Sprite::create("boss_come_bg.png", Rect(70, 70, 20, 20));
    if (bossComeBg) {
        bossComeBg->setContentSize(visibleSize);
        bossComeBg->setPosition(centre);
        bossComeBg->setVisible(false);
        addChild(bossComeBg, kBannerZ);
    }
    bossSprite = Sprite::create();
    bossSprite->setPosition(winSize.width * 0.3f, winSize.height * 0.5f);
    addChild(bossSprite, kBannerZ);

    if (Sprite* water = Sprite::create("wave_frame_1.png")) {
        water->setPosition(centre);
        const Size& size = water->getContentSize();
        // Stretches width and height separately to cover the visible area; the size test keeps an
        // empty picture from causing a division by zero.
        if (size.width > 0 && size.height > 0)
            water->setScale(visibleSize.width / size.width, visibleSize.height / size.height);
        addChild(water, 101);
        loopAnimation(water, "shuibo");
    }
}

// --- movement clock ---------------------------------------------------------------------------

void FishLayer::updateFishMove(float dt) {
    // Time spent frozen is not added to the accumulator, so releasing the freeze brings no burst
    // of catch-up steps.
    if (bDingping) return;
    s_moveAccumulator += dt;
    // With stepPeriod 0.028 an accumulator of 0.06 runs two steps and keeps 0.004. With 0.01 a
    // step may start early and leave a negative rest, 0.01 - 0.028 = -0.018, which later frames
    // must fill first, so the average speed is the same.
    while (s_moveAccumulator >= stepPeriod) {
        MoveStep();
        s_moveAccumulator =
            static_cast<float>(static_cast<double>(s_moveAccumulator) - kStepLength);
    }
}

void FishLayer::MoveStep() {
    // Counts clocked steps; the warm-up calls advanceSea directly and is left out of the count.
    ++stepsRun;
    advanceSea();
}

// The 1000 steps stand for 28 seconds of movement. swatchGate has to be open before the call, or
// advanceSea would skip the swatch fish during the whole warm-up.
void FishLayer::warmUpSea() {
    // Every fish enters along its track from beyond an edge, so a sea that opens only now
    // would stay thin for its first twenty seconds; the steps run here undrawn, at once.
    for (int i = 0; i < kWarmUpSteps; ++i) advanceSea();
}

void FishLayer::advanceSea() {
    // Index loop: spawns below may append to the list.
    for (std::size_t i = 0; i < fishList.size(); ++i)
        if (!fishList[i]->dead) fishList[i]->UpdateFishwf(0);

    if (!bDingping) {
        std::vector<int> ids;
        // Each lineup script gets a fresh main ID, because CreatFishGroup refuses an ID that a
        // running group already uses.
        if (lineup.Update(ids))
            for (int id : ids) CreatFishGroup(id, 0, GetFishMainID(), 0);
    }
    // Nets (more than 50 open) are cleared here once the net layer exists.
    purgeDeadFish();

    // A finished group is erased and the index stays put, since the next group has moved into its
    // place.
    for (std::size_t i = 0; i < groupList.size();) {
        if (groupList[i]->Update(-1, 0))
            ++i;
        else
            groupList.erase(groupList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Gate value 2 means shut: set by init and by the tide warning, lifted at timeline second 1.
    if (swatchGate != 2) spawnSwatchRecords();
    spawnModeFish();
}

// Removal is spread out: nothing happens up to 100 fish or up to 40 dead ones, then at most 21 go
// per step. suodingClear puts the purge off altogether.
void FishLayer::purgeDeadFish() {
    if (StaticFunc::suodingClear || fishList.size() <= kPurgeListSize) return;
    int deadCount = 0;
    for (Fish* fish : fishList) {
        if (!fish->dead) continue;
        ++deadCount;
        // Robot targets are dropped for every dead fish counted here, even when too few are dead
        // for a removal to follow.
        for (Fish*& target : robotTargets)
            if (target == fish) target = nullptr;
    }
    if (deadCount > kPurgeDeadCount) eraseDeadFish(kPurgePerStep);
}

// Compacts the list in place: survivors are copied down to `keep` in their old order, and dead
// fish beyond `limit` survive until a later call.
void FishLayer::eraseDeadFish(std::size_t limit) {
    std::size_t removed = 0;
    auto keep = fishList.begin();
    for (auto it = fishList.begin(); it != fishList.end(); ++it) {
        Fish* fish = *it;
        if (fish->dead && removed < limit) {
            ++removed;
            // Robot targets and the lock must let go before removeChild, which may free the fish
            // and leave them dangling.
            for (Fish*& target : robotTargets)
                if (target == fish) target = nullptr;
            if (fish == _lockedFish) _lockedFish = nullptr;
            removeChild(fish, true);
            continue;
        }
        *keep++ = fish;
    }
    fishList.erase(keep, fishList.end());
    // The lock follows its fish to its new place in the list.
    lockIndex = -1;
    if (_lockedFish) {
        // The locked fish was not removed, or _lockedFish would be null by now, so the search
        // finds it. Example: two dead fish erased ahead of index 7 move the lock to 5.
        auto found = std::find(fishList.begin(), fishList.end(), _lockedFish);
        lockIndex = static_cast<int>(found - fishList.begin());
    }
}

// Takes out all dead fish at once, without the thresholds and the suodingClear test of
// purgeDeadFish.
void FishLayer::clearDeadFish() {
    eraseDeadFish(fishList.size());
}

void FishLayer::spawnSwatchRecords() {
    std::vector<FishInSwatch> records;
    JudgeIfNeedCreatSwatchFish(true, records);
    for (const FishInSwatch& record : records) {
        if (record.fishKind == FishRandSwatch::kGroupKind) {
            // In a group record the trackId field carries the script ID and extra the group's
            // value; the group ID is 0.
            CreatFishGroupwf(record.trackId, record.extra, 0, 0, 0, 0);
            continue;
        }
        if (record.extra != 0) continue;
        int kind = record.fishKind;
        // Kinds above 23 are replaced by a fresh draw: 3..19 in single rooms, 16..20 in contests.
        if (kind > 23) kind = singleMode() ? randomInt(17.0f, 3.0f) : randomInt(4.99f, 16.0f);
        Fish* fish = Fish::create(static_cast<unsigned char>(kind), -1, 1);
        // A fish whose track is refused is not added to the layer or the list.
        if (fish && fish->SetFishInfo(0, 0, kind, record.trackId, true, 0))
            addFish(fish, 40 - kind);
    }
}

void FishLayer::spawnModeFish() {
    if (GameScene::cGameType != 1 && GameScene::cGameType != 2) return;
    const bool match = GameScene::cGameType == 1;
    modeSpawnTimer += 1.0f;
    // The timer counts movement steps, not seconds: a match sends a fish every 201 steps (about
    // 5.6 s), a duel every 51 (about 1.4 s).
    if (modeSpawnTimer <= (match ? 200.0f : 50.0f)) return;
    modeSpawnTimer = 0.0f;
    const int drawn = randomInt(18.99f, 5.0f);
    const int kind = match ? drawn : 13;  // a duel always sends kind 13
    Fish* fish = Fish::create(static_cast<unsigned char>(kind), -1, 1);
    // The z order comes from the drawn number even in a duel, so its kind 13 fish lie at varying
    // depths, 17..35.
    if (fish && fish->SetFishInfo(0, 0, kind, GetRandTrack(), true, 0)) addFish(fish, 40 - drawn);
}

// --- timeline ---------------------------------------------------------------------------------

void FishLayer::updateFishlayerBoss(float) {
    // A freeze or double time stops the whole seconds clock, the tide counter included.
    if (bDingping || StaticFunc::isDoubleTime) return;
    if (singleMode()) {
        // The rest of the timeline waits while the tide or a lineup runs.
        const bool lineupSecond = !bYuZheng && runFishTide();
        // lineupSecond is needed for a tide without a lineup: endLineup has then cleared both
        // flags already, yet this second still belongs to the tide.
        if (lineupSecond || bMoveFast || bYuZheng) return;
    }
    const int s = ++second;
    // A special fish that met a boss's arrival last second comes now, on its own.
    if (deferredKind != kNoSpawn) {
        spawnTimelineFish(deferredKind);
        deferredKind = kNoSpawn;
    }
    if (GameScene::cGameType == 1 && !bDingping &&
        (s == bingfengSeconds[0] || s == bingfengSeconds[1]))
        GameEvents::dispatch(GameEvents::CANNONBINGFENG);

    // Without a factory, banner or parent the notice is logged and dropped; it is not tried again.
    for (const Notice& notice : noticeSchedule) {
        if (notice.second != s) continue;
        Node* banner = noticeFactory ? noticeFactory(notice.kind) : nullptr;
        if (!banner || !getParent()) {
            tide::log("notice %d at second %d: no announcement banner", notice.kind, s);
            continue;
        }
        banner->setPosition(visibleSize.width * 0.5f,
                            visibleSize.height - (singleMode() ? 40.0f : 140.0f));
        banner->setScale(0.8f);
        getParent()->addChild(banner, 100);
    }

    int boss = kNoSpawn;
    runBossEvents(s, boss);
    int pending = kNoSpawn;
    // When several events share a second, the one with the highest index wins.
    for (int j = 0; j < 5; ++j)
        if (eventSeconds[j] == s) pending = eventKinds[j];

    bool xinshouCheck = true;
    if (s == 1) {
        // Opens the gate before the warm-up. Second 1 comes round again after every tide, because
        // the lineup sets `second` to 0, but the warm-up runs once per layer.
        Fishnodown = false;
        swatchGate = 1;
        // The sea opens full. (Contests used to rush their first fish in at four times the
        // speed from here to second 3, which swept a full sea out again.)
        if (!_seaWarmedUp) {
            _seaWarmedUp = true;
            warmUpSea();
        }
    } else if (s == 3) {
        xinshouCheck = false;
    } else if (s == 15) {
        stepPeriod = 0.028f;
        xinshouCheck = false;
    }
    if (xinshouCheck) {
        // Kind 51 replaces the event drawn for this second. It comes every 30 seconds while
        // "firstxinshou" is 1, otherwise every 60, and in rooms up to 11 only.
        if (s % 30 == 0 && HallBase::RoomType <= 11) {
            if (PlayerPrefs::getInt("firstxinshou") == 1 || s % 60 == 0) pending = 51;
        } else if (s == kCycleEnd) {
            // The next tick counts 3, so a new cycle skips the opening at second 1 and goes on
            // with a newly drawn plan.
            second = 2;
            SetRandom();
            return;
        }
    }
    // The announced boss keeps its second; what else was due then waits one second.
    if (boss != kNoSpawn) {
        // Kind 37 is not worth deferring, since spawnTimelineFish ignores it.
        if (pending != kNoSpawn && pending != 37) deferredKind = pending;
        pending = boss;
    }
    spawnTimelineFish(pending);
}

// Advances the tide by one second and returns true only in the second that starts the lineup. It
// is not called while bYuZheng is set, so the counter rests at 440 until endLineup puts it back to
// 0.
bool FishLayer::runFishTide() {
    // The first second of a new tide cycle drops the groups still running from before.
    if (m_fUpdateFishYuZheng == 0 && !bMoveFast) groupList.clear();
    ++m_fUpdateFishYuZheng;
    // Saved every second, so leaving the room does not restart the wait for the tide.
    PlayerPrefs::setInt(kTideKey, m_fUpdateFishYuZheng);
    if (m_fUpdateFishYuZheng == kTideWarning) {
        GameEvents::dispatch(GameEvents::COMMONMUSIC);
        swatchGate = 2;
        tideTitle->setVisible(true);
        bossTitle->setVisible(false);
        if (Node* band = getChildByTag(kBannerTag)) band->setVisible(false);
        bossSprite->stopAllActions();
        bossSprite->setVisible(false);
    } else if (m_fUpdateFishYuZheng == kTideWave) {
        // From here the rest of the timeline waits, but the caller still runs this function, which
        // lets the counter climb from 432 to 440.
        bMoveFast = true;
        StaticFunc::playSound("yuchao");
        Sprite* wave = Sprite::create();
        wave->setAnchorPoint(Vec2(0.2f, 0.5f));
        wave->setPosition(visibleSize.width, visibleSize.height * 0.5f);
        addChild(wave, 10, kWaveTag);
        loopAnimation(wave, "hailang");
        wave->runAction(Sequence::create(
            MoveTo::create(3.5f, Vec2(-200.0f, visibleSize.height * 0.5f)), RemoveSelf::create()));
    } else if (m_fUpdateFishYuZheng == kTideLineup) {
        const int id = FishLineup::GetOneRandFixedLineupID();
        lineup.Reset(id, 0);
        bYuZheng = true;
        tideTitle->setVisible(false);
        // The first timeline second after the lineup is then 1, which reopens swatchGate and
        // clears Fishnodown. The drawn plan is kept and starts over.
        second = 0;
        Fishnodown = true;
        // No lineup to play: end the tide now, or spawning would wait for ever.
        if (id == 0) endLineup();
        return true;
    }
    return false;
}

// Called by the lineup when it is over, or directly when there is none. Clearing both flags lets
// the timeline run again.
void FishLayer::endLineup() {
    m_fUpdateFishYuZheng = 0;
    PlayerPrefs::setInt(kTideKey, 0);
    bYuZheng = false;
    bMoveFast = false;
    GameEvents::dispatch(GameEvents::COMMONMUSIC);
}

// Each boss has three moments around its second t: the announcement at t - 1, the fish itself at t
// through `pending`, and the end of the title at t + 3. The pulsing frame stays on until bossEnd.
void FishLayer::runBossEvents(int s, int& pending) {
    const int events = HallBase::RoomType <= 11 ? 4 : 2;
    const int room = HallBase::RoomType;
    for (int d = 0; d < events; ++d) {
        const int t = bossSeconds[d];
        if (s == t - 1) {
            bossSprite->stopAllActions();
            if (singleMode()) {
                // A single room has its own pair of kinds: in room 3 the first boss is 68 and the
                // later ones are 69.
                currentBossKind = (d == 0 ? 62 : 63) + 2 * room;
            } else {
                currentBossKind = bossKinds[d];
                bossSprite->setScale(0.9f);
            }
            char name[32];
            std::snprintf(name, sizeof name, "boss_%d", currentBossKind - 61);
            loopAnimation(bossSprite, name);
            bossTitle->setVisible(true);
            if (Node* band = getChildByTag(kBannerTag)) band->setVisible(true);
            if (bossComeBg) {
                bossComeBg->stopAllActions();
                bossComeBg->setVisible(true);
                bossComeBg->runAction(RepeatForever::create(
                    Sequence::create(FadeTo::create(0.5f, 100), FadeTo::create(0.5f, 255))));
            }
            bossSprite->setVisible(true);
            StaticFunc::isBossing = true;
            // Odd kinds also play a room sound: 69 gives (69 - 61) / 2 = "hall_room_4".
            if (currentBossKind % 2 != 0) {
                std::snprintf(name, sizeof name, "hall_room_%d", (currentBossKind - 61) / 2);
                StaticFunc::playSound(name);
            }
            StaticFunc::playSound("boss_come_tishi");
            GameEvents::dispatch(GameEvents::BOSSMUSIC);
        } else if (s == t) {
            // Contests read bossKinds[d] because their bosses can be one second apart: in a duel
            // with bosses at 59 and 60, second 59 already sets currentBossKind for the second one.
            pending = singleMode() ? currentBossKind : bossKinds[d];
        } else if (s == t + 3) {
            bossTitle->setVisible(false);
            if (Node* band = getChildByTag(kBannerTag)) band->setVisible(false);
            bossSprite->stopAllActions();
            bossSprite->setVisible(false);
        }
    }
}

// Gives 3 for kinds 32..34 and 38..40, 4 for 35 and 41, 5 for 36 and 42.
int FishLayer::discGroupSize(int kind) {
    const int first = kind <= 36 ? 32 : 38;
    return kind < first + 3 ? 3 : (kind == first + 3 ? 4 : 5);
}

void FishLayer::spawnTimelineFish(int kind) {
    if (kind == kNoSpawn || kind == 37) return;
    if (kind >= 32 && kind <= 42) {
        const int count = discGroupSize(kind);
        const bool oneTrack = kind <= 36;
        // Kinds 32..36 swim together, one track for all and the index as slot; kinds 38..42 draw a
        // track for each fish and pass slot 10.
        const int shared = oneTrack ? FishTrack::GetRandTrackID(8) : 0;
        for (int i = 0; i < count; ++i) {
            const int t = oneTrack ? shared : FishTrack::GetRandTrackID(8);
            Fish* fish =
                Fish::create(static_cast<unsigned char>(kind), static_cast<char>(oneTrack ? i : 10),
                             static_cast<char>(count));
            // A drawn -1 (no kind 8 track) is no track at all, not "choose one".
            if (t != -1 && Fish::CreateTrackFish(fish, kind, false, t))
                AddTrackFish(fish, fish->spawnKind, true, GetFishMainID(), 0, fish->trackId, 0, 0);
        }
        return;
    }
    Fish* fish = Fish::create(static_cast<unsigned char>(kind), -1, 1);
    // Track 0 asks CreateTrackFish to choose; the choice is read back from fish->trackId, and
    // spawnKind rather than kind is passed on.
    if (Fish::CreateTrackFish(fish, kind, true, 0))
        AddTrackFish(fish, fish->spawnKind, true, GetFishMainID(), 0, fish->trackId, 0, 0);
}

// For a draw of 0..99, room 0 gets period 1 in 30 cases of 100 and period 2 in 70. Other rooms get
// periods 1, 2 and 3 in 15, 45 and 40.
int FishLayer::periodForDraw(int room, int a) {
    if (room == 0) return a <= 29 ? 1 : 2;
    return a < 15 ? 1 : (a < 60 ? 2 : 3);
}

void FishLayer::updateFishlayerPeriod(float) {
    const int a = randomInt(100.0f);
    fishlayerPeriod = periodForDraw(HallBase::RoomType, a);
    if (HallBase::RoomType == 0) {
        // The first visit to room 0 moves the marker from 0 to 1 and starts the novice time; the
        // flush stores it at once, so this happens a single time.
        if (PlayerPrefs::getInt("firstxinshou") == 0) {
            PlayerPrefs::setInt("firstxinshou", 1);
            PlayerPrefs::flush();
            StaticFunc::isXinshouTime = true;
        }
    }
}

// Draws the whole plan of a cycle: boss kinds and seconds, notices and special fish. Called by
// init and at second 350.
void FishLayer::SetRandom() {
    // Clearing the lowest bit makes the first kind even, 62..84; the second is made odd, 63..85;
    // the last two may be either.
    bossKinds[0] = 62 + (randomInt(23.999f) & ~1);
    int odd = randomInt(23.999f);
    if (odd % 2 == 0) ++odd;
    bossKinds[1] = 62 + odd;
    bossKinds[2] = 62 + randomInt(23.999f);
    bossKinds[3] = 62 + randomInt(23.999f);

    const bool duel = GameScene::cGameType == 2;
    // Each boss falls within 40 seconds of its base: 110..149, 210..249, 31..70 and 310..349
    // outside duels.
    const float bases[4] = {duel ? 20.0f : 110.0f, duel ? 60.0f : 210.0f, duel ? 100.0f : 31.0f,
                            310.0f};
    for (int i = 0; i < 4; ++i) bossSeconds[i] = randomInt(40.0f, bases[i]);

    const float q = static_cast<float>(Random::raw()) * (1.0f / 2147483648.0f);
    // The formula comes down to 240 * q: a q of 0.5 gives second 120. The second value is drawn
    // from 240..299, so the two do not crowd together.
    bingfengSeconds[0] = static_cast<int>((2.0f * q - 1.0f) * 120.0f + 120.0f);
    bingfengSeconds[1] = randomInt(60.0f, 240.0f);

    noticeSchedule.clear();
    const int n = randomInt(4.0f, 4.0f);
    // Each notice gets its own slice of the time, which keeps them apart. With n = 4 a slice is 66
    // seconds, so they fall in 0..65, 66..131, 132..197 and 198..263.
    const int b = 265 / n;
    for (int i = 0; i < n; ++i) {
        const int at = static_cast<int>(Random::fraction() * static_cast<float>(b) +
                                        static_cast<float>(i * b));
        noticeSchedule.push_back({at, randomInt(100.0f) <= 69 ? 1 : 3});
    }

    // Events 0 and 1 fall in 7..114, events 2 and 3 in 115..219, and event 4 anywhere in 7..219.
    eventSeconds[0] = randomInt(108.0f, 7.0f);
    eventSeconds[1] = randomInt(108.0f, 7.0f);
    eventSeconds[2] = randomInt(105.0f, 115.0f);
    eventSeconds[3] = randomInt(105.0f, 115.0f);
    eventSeconds[4] = randomInt(213.0f, 7.0f);

    eventKinds[1] = randomInt(100.0f) <= 50 ? 31 : 30;
    eventKinds[2] = randomInt(100.0f) <= 50 ? 31 : 30;
    eventKinds[0] = discByThresholds(randomInt(100.0f), 32);
    eventKinds[3] = discByThresholds(randomInt(100.0f), 38);
    if (randomInt(100.0f) <= 50) {
        const int a = randomInt(100.0f);
        // This table leans further to the large groups than discByThresholds: for a draw of 0..99,
        // kind 42 takes 0..35 and kind 41 takes 36..70.
        eventKinds[4] = a > 90 ? 38 : a > 80 ? 39 : a > 70 ? 40 : a > 35 ? 41 : 42;
    } else {
        eventKinds[4] = discByThresholds(randomInt(100.0f), 32);
    }
    tide::log("fish timeline: bosses at %d %d %d %d; kinds %d %d %d %d %d at %d %d %d %d %d",
              bossSeconds[0], bossSeconds[1], bossSeconds[2], bossSeconds[3], eventKinds[0],
              eventKinds[1], eventKinds[2], eventKinds[3], eventKinds[4], eventSeconds[0],
              eventSeconds[1], eventSeconds[2], eventSeconds[3], eventSeconds[4]);
}

int FishLayer::GetFishMainID() {
    return ++mainIdCounter;
}

int FishLayer::GetRandTrack() {
    const int a = randomInt(100.0f);
    // Contest tracks have IDs 4000..4019 or 4500..4519, each range about half the time.
    return a > 50 ? randomInt(20.0f, 4000.0f) : randomInt(20.0f, 4500.0f);
}

// --- placement --------------------------------------------------------------------------------

int FishLayer::zOrderFor(int kind) const {
    // Higher kinds lie deeper (kind 3 at 37, kind 62 at -22), while 24 and 25 are lifted above
    // them all.
    return kind == 24 || kind == 25 ? kBossZ : 40 - kind;
}

// The fish must be placed on its track before it comes here, since the next movement step already
// moves it.
Fish* FishLayer::addFish(Fish* fish, int z) {
    addChild(fish, z);
    fishList.push_back(fish);
    PlayStats::current().fishSpawned += 1;
    return fish;
}

Fish* FishLayer::AddTrackFish(Fish* fish, int kind, bool isBig, int mainId, int subId, int trackId,
                              int startIndex, int) {
    if (!fish) {
        logAddFishError(kind, isBig, mainId, subId, trackId, startIndex);
        return nullptr;
    }
    // A refused track returns null before addFish, so the fish is neither listed nor counted as
    // spawned.
    if (!fish->SetFishInfo(mainId, subId, kind, trackId, isBig, startIndex)) return nullptr;
    return addFish(fish, zOrderFor(kind));
}

Fish* FishLayer::GroupAddTrackFish(int kind, bool isBig, int mainId, int subId, int trackId,
                                   int startIndex, int, const Vec2& offset) {
    Fish* fish = Fish::create(static_cast<unsigned char>(kind), -1, 1);
    if (!fish) {
        logAddFishError(kind, isBig, mainId, subId, trackId, startIndex);
        return nullptr;
    }
    if (!fish->SetGroupFishInfo(mainId, subId, kind, trackId, isBig, offset, startIndex))
        return nullptr;
    return addFish(fish, 40 - kind);
}

FishGroup* FishLayer::CreatFishGroup(int scriptId, int value, int groupId, int startArg) {
    // One running group per ID. Swatch groups all use ID 0, so a second one is dropped while the
    // first still plays.
    for (const auto& group : groupList)
        if (group->groupId == groupId) return nullptr;
    // The constructor takes the group ID before the script ID, the reverse of this function's own
    // order.
    groupList.push_back(std::make_unique<FishGroup>(this, groupId, scriptId, value, startArg));
    return groupList.back().get();
}

void FishLayer::CreatFishGroupwf(int scriptId, int value, int groupId, int startArg, int,
                                 int extra) {
    if (FishGroup* group = CreatFishGroup(scriptId, value, groupId, startArg)) group->extra = extra;
}

void FishLayer::JudgeIfNeedCreatSwatchFish(bool run, std::vector<FishInSwatch>& out) {
    randSwatch.update(run, out);
}

int FishLayer::fishLiveNums() const {
    return static_cast<int>(
        std::count_if(fishList.begin(), fishList.end(), [](Fish* f) { return !f->dead; }));
}

// --- lock target ------------------------------------------------------------------------------

bool FishLayer::checkSuoding(const Vec2& p) {
    int best = -1;
    for (std::size_t i = 0; i < fishList.size(); ++i) {
        Fish* fish = fishList[i];
        if (fish->dead || !fish->checkInFish(p)) continue;
        // Where fish overlap at the point, the highest kind wins; among equals the first in the
        // list is kept.
        if (best == -1 || fish->getType() > fishList[static_cast<std::size_t>(best)]->getType())
            best = static_cast<int>(i);
    }
    if (best == -1) return false;
    lockFish(best);
    return true;
}

void FishLayer::lockFish(int index) {
    if (index == lockIndex) return;
    // The old target must lose its marker before lockIndex changes, because suodingEnd finds it
    // through lockIndex.
    if (lockIndex != -1) suodingEnd();
    lockIndex = index;
    _lockedFish = fishList[static_cast<std::size_t>(index)];
    _lockedFish->addZhunXin();
}

// Locks the live fish nearest to p among those whose lock point lies inside area. Squared
// distances are enough for comparing. With no candidate it returns false and leaves the present
// lock alone.
bool FishLayer::checkSuodingNearest(const Vec2& p, const Rect& area) {
    int nearest = -1;
    float best = 0;
    for (std::size_t i = 0; i < fishList.size(); ++i) {
        const Fish* fish = fishList[i];
        if (fish->dead) continue;
        const Vec2 at = fish->getSuodingPoint();
        if (!area.containsPoint(at)) continue;
        const float d = at.distanceSquared(p);
        if (nearest == -1 || d < best) {
            nearest = static_cast<int>(i);
            best = d;
        }
    }
    if (nearest == -1) return false;
    lockFish(nearest);
    return true;
}

void FishLayer::suodingEnd() {
    if (lockIndex < 0 || lockIndex >= static_cast<int>(fishList.size())) return;
    Fish* fish = fishList[static_cast<std::size_t>(lockIndex)];
    // A dead target keeps the lock fields; eraseDeadFish clears them when the fish leaves the
    // list.
    if (fish->dead) return;
    fish->removeZhunXin();
    lockIndex = -1;
    _lockedFish = nullptr;
}

Vec2 FishLayer::getSuodingPoint() const {
    // Without a valid lock the result is (0, 0), which does not differ from a real point there;
    // callers need lockIndex to tell.
    if (lockIndex < 0 || lockIndex >= static_cast<int>(fishList.size())) return Vec2(0, 0);
    return fishList[static_cast<std::size_t>(lockIndex)]->getSuodingPoint();
}

void FishLayer::bossEnd() {
    if (!bossComeBg) return;
    bossComeBg->stopAllActions();
    bossComeBg->setVisible(false);
}
