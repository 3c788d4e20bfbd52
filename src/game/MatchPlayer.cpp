/*
 * Shows the waiting lobby before a match or a duel and loads the game's art behind it. init fixes
 * when each seat joins, starts the texture loads and lays out the cards; delRes then starts
 * loadRes, which runs every 0.03 seconds. The tick counter drives the joins, tips, counter and
 * progress bar, so what the player sees follows time, not loading. GameScene replaces the lobby
 * only when the counter has passed the threshold and enough loads have reported back.
 */
#include "game/MatchPlayer.h"

#include <algorithm>
#include <cstdio>

#include "app/LoadRes1.h"
#include "app/Random.h"
#include "app/ResourceSets.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "game/MatchRoom.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/AudioEngine.h"
#include "weapons/ShotKinds.h"

using namespace tide;

// showProgress works with fixed counts of 500 ticks for a match and 100 for a duel, so changing
// those numbers here needs the same change there.
const MatchPlayer::Rules MatchPlayer::kMatchRules{false, 4, 150, 20, 500, true};
const MatchPlayer::Rules MatchPlayer::kDuelRules{true, 2, 90, 10, 100, false};
// When set, these two replace the random timing and the asynchronous texture loading. Both are
// read during init, so they must be set before the lobby is created.
std::function<MatchPlayer::Timing(const MatchPlayer::Rules&)> MatchPlayer::timingSource;
std::function<void(const std::string&, MatchPlayer::LoadDone)> MatchPlayer::loadSource;

namespace {

// The effects preloaded one per tick (empty entries are skipped).
constexpr const char* kLobbySounds[63] = {
    "boss_come_tishi", "changecannon", "coin1",        "boom",         "die_big_0",   "die_big_1",
    "die_big_2",       "die_big_3",    "die_big_4",    "die_big_5",    "die_big_6",   "die_big_7",
    "die_big_8",       "die_big_9",    "die_boss_1",   "die_boss_2",   "die_boss_3",  "die_boss_4",
    "die_little_1",    "die_little_2", "die_little_3", "die_little_4", "shootok3",    "shootok21",
    "shootok22",       "shootpia",     "shootok23",    "threekill_1",  "threekill_2", "wfcoin3",
    "wfcoin4",         "yuchao",       "ice",          "boom1",        "shootok11"};

// Card slots from the visible centre, by seat.
const Vec2 kMatchSlots[4] = {{-200, -90}, {200, -90}, {-200, 130}, {200, 130}};
const Vec2 kDuelSlots[2] = {{-300, 20}, {300, 20}};

float rnd() {
    return Random::uniform01();
}

}  // namespace

// Entry 0 is the wait itself; the others are drawn per seat, from 0 to about 400 for a match and
// from 50 to about 100 for a duel. The numbers are values of loadRes's tick counter, not seconds.
MatchPlayer::Timing MatchPlayer::drawTiming(const Rules& rules) {
    Timing t;
    t.wait = static_cast<int>(rnd() * rules.waitSpan + rules.waitBase);
    t.joins.push_back(t.wait);
    for (int robot = 1; robot < rules.seats; ++robot) {
        t.joins.push_back(rules.duel ? static_cast<int>(rnd() * 50 + 50)
                                     : static_cast<int>(rnd() * 400));
    }
    return t;
}

Scene* MatchPlayer::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(MatchPlayer::create());
    return scene;
}

MatchPlayer* MatchPlayer::create() {
    return createAutoreleased<MatchPlayer>();
}

// A texture load can finish after the lobby is gone; the cleared flag makes the guards in
// startLoads drop it instead of calling into a dead object.
MatchPlayer::~MatchPlayer() {
    *_alive = false;
}

bool MatchPlayer::init() {
    if (!Layer::init()) return false;
    const Size v = Director::getInstance()->getVisibleSize();
    _timing = timingSource ? timingSource(_rules) : drawTiming(_rules);
    // loadRes indexes the joins by card, so there must be one per seat. A timingSource that
    // returns too few gets zeros for the rest.
    _timing.joins.resize(static_cast<size_t>(_rules.seats), 0);
    // The counter starts two ticks short of the wait: a wait of 80 starts at 78, and with drawn
    // timing seat 0 joins on the second tick of loadRes.
    _tick = _timing.wait - 2;
    _bannerTicks = 0;
    if (_rules.duel) {
        _total = 100;
    } else {
        _total = static_cast<float>(PlayerPrefs::getInt("bisairenshu"));
        if (_total < 1 || _total > 5000) _total = static_cast<float>(GameScene::kDefaultEntrants);
    }
    startLoads();

    // A match's two rows of cards reach 194 points below the centre and 234 above it; on a short
    // screen (21:9) the grid shrinks to stay between the tip line and the top edge.
    Vec2 centre(v.width / 2, v.height / 2);
    float scale = 1;
    constexpr float kBelow = 194, kAbove = 234, kOverTip = 96, kSlack = 2;
    if (!_rules.duel &&
        (centre.y - kBelow < kOverTip - kSlack || centre.y + kAbove > v.height + kSlack)) {
        // Fits the 428 points of the grid between 96 and 8 below the top edge. At a height of 440
        // the top is 432 and the scale 336 / 428, about 0.785. The grid reaches 40 points further
        // up than down, so the centre drops by half of that, scaled, to about 248.3; the cards
        // then span 96 to 432.
        const float top = v.height - 8;
        scale = (top - kOverTip) / (kBelow + kAbove);
        centre.y = (top + kOverTip) / 2 - scale * (kAbove - kBelow) / 2;
    }
    for (int person = 0; person < _rules.seats; ++person) {
        // The flag is true for a seat whose join is still ahead. With a start of 78, a join at 60
        // or 78 counts as already made, and loadRes does not repeat it because its first
        // comparison is with 79.
        MatchRoom* card =
            MatchRoom::create(person, _tick < _timing.joins[static_cast<size_t>(person)]);
        // The clamp keeps the index inside the slot table, which has only two entries for a duel.
        const int slot = std::min(_rules.seats - 1, std::max(0, card->getRoomPos()));
        card->setScale(scale);
        card->setPosition(centre + (_rules.duel ? kDuelSlots[slot] : kMatchSlots[slot]) * scale);
        addChild(card, card->getIsVip() ? 10 : 1);
        _cards.push_back(card);
    }
    if (_rules.duel) {
        Sprite* vs = ShotKinds::pictureOrEmpty("match_vs.png");
        vs->setPosition(v.width / 2, v.height / 2 + 20);
        vs->setScale(0.8f);
        addChild(vs, 20);
    }
    // Yields 1 to 9: a draw of 0.999 gives 9.98, cut to 9. The factor 8.99 keeps even a draw of 1
    // from reaching 10.
    _tipNumber = static_cast<int>(rnd() * 8.99f + 1);
    _tip = ShotKinds::pictureOrEmpty("Match_tishi" + std::to_string(_tipNumber) + ".png");
    _tip->setPosition(v.width / 2, 85);
    _tip->setScale(0.8f);
    addChild(_tip, 5);
    if (Sprite* fill = Sprite::create("img/jindutiao.png")) {
        _bar = ProgressTimer::create(fill);
        _bar->setType(ProgressTimer::Type::BAR);
        // A midpoint on the left edge and a change rate along x alone make the bar fill from left
        // to right.
        _bar->setMidpoint(Vec2(0, 0.5f));
        _bar->setBarChangeRate(Vec2(1, 0));
        _bar->setPosition(v.width / 2, 40);
        addChild(_bar, 5);
    }
    _counter = LabelAtlas::create("0", "img/style_num_4.png", 24, 37, '0');
    if (_counter) {
        _counter->setAnchorPoint(Vec2(0.5f, 0.5f));
        _counter->setPosition(v.width / 2 - 20, 40);
        addChild(_counter, 6);
        // "605/926": who has joined the match out of its field.
        if (!_rules.duel) {
            if (Label* word = Label::createWithSystemFont(
                    GameData::sharedGameData()->stringFromKey("match_players"), "", 22)) {
                word->setAnchorPoint(Vec2(0, 0.5f));
                word->setPosition(v.width / 2 + 80, 40);
                addChild(word, 6);
            }
        }
    }
    for (const char* music :
         {"music/danji_music_1.mp3", "music/danji_music_2.mp3", "music/danji_music_3.mp3",
          "music/matchtimeover_1.mp3", "music/matchtimeover_2.mp3"}) {
        AudioEngine::preloadBackgroundMusic(music);
    }
    // One draw serves both particle systems, so they sit symmetrically: 0.5 puts them at 5 and 95
    // percent of the width.
    const float r = rnd();
    for (const Vec2& at : {Vec2(v.width * r * 0.1f, v.height * 0.05f),
                           Vec2(v.width * (1 - r * 0.1f), v.height * 0.05f)}) {
        if (ParticleSystem* p = ParticleSystem::create("scene_dian1.plist")) {
            p->setPosition(at);
            addChild(p, 2);
        }
    }
    scheduleOnce([this](float dt) { delRes(dt); }, 0.1f, "delRes");
    return true;
}

// Starts four loads whose callbacks hold a weak pointer to _alive and test it before they touch
// the lobby. loadRes waits for kLoads of them, so removing a load here means checking that
// constant, or the game may never be entered.
void MatchPlayer::startLoads() {
    auto load = [](const std::string& file, LoadDone done) {
        if (loadSource) {
            loadSource(file, std::move(done));
        } else {
            TextureCache::getInstance()->addImageAsync(file, std::move(done));
        }
    };
    std::weak_ptr<bool> alive = _alive;
    auto guarded = [alive, this](void (MatchPlayer::*done)(Texture2D*)) {
        return [alive, this, done](Texture2D* texture) {
            if (alive.expired() || !*alive.lock()) return;
            (this->*done)(texture);
        };
    };
    load("scene/waves.quz", guarded(&MatchPlayer::plistImageAsyncCallback1));
    load("scene/scene1.pvr.ccz", guarded(&MatchPlayer::plistImageAsyncCallback2));
    load("scene/sceneCommonFish.png", guarded(&MatchPlayer::plistImageAsyncCallback4));
    load(roomFishSheet(HallBase::RoomType).texture,
         guarded(&MatchPlayer::plistImageAsyncCallback5));
}

// A failed load is counted too, or loadRes would wait for it for ever. The frames are registered
// here first, because the callers go on to build animations from them.
void MatchPlayer::loaded(const char* what, Texture2D* texture, const char* plist) {
    if (texture) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist, texture);
    } else {
        tide::log("lobby: %s did not load", what);
    }
    _loadsDone += 1;
}

void MatchPlayer::plistImageAsyncCallback1(Texture2D* texture) {
    loaded("scene/waves.quz", texture, "scene/waves.plist");
    if (texture) LoadRes1::loadWaveAnimations();
}

void MatchPlayer::plistImageAsyncCallback2(Texture2D* texture) {
    loaded("scene/scene1.pvr.ccz", texture, "scene/scene1.plist");
    if (texture) LoadRes1::loadCoinAnimations();
}

void MatchPlayer::plistImageAsyncCallback4(Texture2D* texture) {
    loaded("scene/sceneCommonFish.png", texture, "scene/sceneCommonFish.plist");
    if (texture) LoadRes1::loadAnimate2();
}

// The sheet is looked up again, so RoomType must still have the value it had in startLoads. The
// local copy also keeps the strings behind c_str() alive during the call.
void MatchPlayer::plistImageAsyncCallback5(Texture2D* texture) {
    const SheetFiles sheet = roomFishSheet(HallBase::RoomType);
    loaded(sheet.texture.c_str(), texture, sheet.plist.c_str());
    if (texture) LoadRes1::loadAnimate3();
}

// The ticks start only once removeSouce has returned, so no sound is preloaded before it.
void MatchPlayer::delRes(float) {
    StaticFunc::removeSouce(1);
    schedule([this](float dt) { loadRes(dt); }, 0.03f, "loadRes");
}

// With 926 entrants, tick 250 of a match gives 50 percent and 463 players. A duel shows the tick
// itself against 100.
void MatchPlayer::showProgress() {
    const float percent = _rules.duel ? static_cast<float>(_tick) : _tick / 5.0f;
    if (_bar) _bar->setPercentage(percent);
    if (!_counter) return;
    const int shown = _rules.duel ? _tick : static_cast<int>(_tick * _total / 500);
    char text[32];
    // ':' directly follows '9' in ASCII, so it selects the cell after the digits in an atlas that
    // starts at '0'.
    std::snprintf(text, sizeof(text), "%d:%d", shown, static_cast<int>(_total));
    _counter->setString(text);
}

// Tests for entry first and otherwise does one tick of work. Starting from 78, a match needs 423
// ticks, about 12.7 seconds, to get past 500, and longer if the loads are late.
void MatchPlayer::loadRes(float) {
    if (_entered) return;
    if (_tick > _rules.threshold && _loadsDone >= kLoads) {
        _entered = true;
        tide::log("enter game");
        // The cards, bar, counter and tip are children of this layer, so the raw pointers to them
        // are dropped as soon as they are removed.
        removeAllChildren();
        _cards.clear();
        _bar = nullptr;
        _counter = nullptr;
        _tip = nullptr;
        unscheduleAllCallbacks();
        stopAllActions();
        Director::getInstance()->replaceScene(GameScene::createScene());
        return;
    }
    showProgress();
    // One sound per tick spreads the 63 slots over about 1.9 seconds instead of stalling a single
    // frame.
    if (_soundAt < 63) {
        const char* name = kLobbySounds[_soundAt++];
        // Slots of the table without an initializer are null, so the pointer is tested before the
        // text is read. Names with a dot are passed over.
        if (name && *name && std::string(name).find('.') == std::string::npos) {
            AudioEngine::preloadEffect(StaticFunc::effectPath(name));
        }
    }
    _tick += 1;
    _bannerTicks += 1;
    if (_tick % 150 == 0 && _tip) {
        // Steps through 1 to 9 and wraps: 4 becomes 5, and 9 becomes 1.
        _tipNumber = _tipNumber % 9 + 1;
        _tip->setSpriteFrame("Match_tishi" + std::to_string(_tipNumber) + ".png");
    }
    for (size_t seat = 0; seat < _cards.size(); ++seat) {
        if (_timing.joins[seat] != _tick) continue;
        // Restarting the count keeps a random banner from appearing within 20 ticks, about 0.6
        // seconds, of a seat's join.
        _bannerTicks = 0;
        _cards[seat]->join();
        createTishi(_cards[seat]->getTouIndex(), _cards[seat]->getNameIndex());
    }
    if (_rules.banners && _bannerTicks >= 20) {
        _bannerTicks = 0;
        char key[32];
        // Picks a name from 1 to 3000, and the next statement an avatar from 1 to 8. These banners
        // are decoration: they change neither the cards nor the counter.
        std::snprintf(key, sizeof(key), "robotNName%d", static_cast<int>(rnd() * 2999.99f + 1));
        createTishi("scene_tou_" + std::to_string(static_cast<int>(rnd() * 7.99f + 1)) + ".png",
                    GameData::sharedGameData()->stringFromKey(key));
    }
}

void MatchPlayer::createTishi(const std::string& avatarFrame, const std::string& name) {
    StaticFunc::playSound("match_tishi", false);
    const Size v = Director::getInstance()->getVisibleSize();
    Sprite* banner = ShotKinds::pictureOrEmpty("Match_top_bg.png");
    banner->setPosition(v.width / 2, v.height + 25);
    Sprite* avatar = ShotKinds::pictureOrEmpty(avatarFrame);
    avatar->setPosition(60, 22);
    avatar->setScale(0.4f);
    banner->addChild(avatar);
    const std::string joined = GameData::sharedGameData()->stringFromKey("match_jiaru");
    if (Label* text = Label::createWithSystemFont(name + " " + joined, HallBase::wordKind, 20)) {
        text->setPosition(245, 22);
        banner->addChild(text);
    }
    // The banner drops from 25 points above the top edge to 25 below it, fades and removes itself.
    // That takes 0.5 seconds, less than the 0.6 between two random banners, so those do not pile
    // up.
    banner->runAction(Sequence::create(MoveTo::create(0.25f, Vec2(v.width / 2, v.height - 25)),
                                       FadeOut::create(0.25f), RemoveSelf::create()));
    addChild(banner, 1000, kBannerTag);
}
