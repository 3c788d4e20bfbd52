// GameScene's match: the robots' seats, the scoreboard with the field's top three, the player's
// rank among the entrants, the 299-second clock with its last-minute warning, and its end.
#include <algorithm>
#include <cstdio>

#include "app/Random.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/AllRobot.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

// Runs a tournament match inside GameScene: init_bisai builds the rank display and the scoreboard
// and fills the seats, and init_jishi starts a one-second callback that drives the rest. The ticks
// of updateBossTime refresh the ranking from _field, redraw the bonus chance and count down, until
// endMatch stops the scene and shows the results. The player's score lives in bs_jfb_num[3]:
// bs_jiafen adds to it, and the tick hands it to _field for sorting. The board's arrays are static
// while their labels belong to one scene, so a pointer is valid only while that scene lives and is
// tested before use.
int64_t GameScene::bs_jfb_num[4] = {};
LabelAtlas* GameScene::bs_jfb_l[4] = {};
Label* GameScene::bs_jfb_n[3] = {};
bool GameScene::islingxian = false;

namespace {

// The atlas picks a cell by a character's distance from '0', so the text is expected to hold
// digits. The result is null when the atlas cannot be created, and its users test for that.
LabelAtlas* rankDigits(const std::string& text, float scale, uint8_t opacity) {
    LabelAtlas* label = LabelAtlas::create(text, "img/style_num_4.png", 24, 36, '0');
    if (!label) return nullptr;
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setScale(scale);
    label->setOpacity(opacity);
    return label;
}

// The third number of the record selects the text: a record holding 57 there looks up
// robotNName57.
std::string robotName(const int* record) {
    char key[32];
    std::snprintf(key, sizeof(key), "robotNName%d", record[2]);
    return GameData::sharedGameData()->stringFromKey(key);
}

}  // namespace

GameScene::~GameScene() {
    // The board's labels die with the scene; nothing may write into them later.
    for (auto& label : bs_jfb_l) label = nullptr;
    for (auto& label : bs_jfb_n) label = nullptr;
    for (auto& label : dz_jfb_l) label = nullptr;
    for (auto& label : dz_jfb_n) label = nullptr;
    dz_lingxian = dz_luohou = nullptr;
}

// A match or a duel: the shop and VIP offers stand down the right edge, and every robot seat is
// empty until the mode seats its opponents.
void GameScene::prepareContest() {
    const float w = visibleSize.width, h = visibleSize.height;
    for (Node* node : {static_cast<Node*>(_shopButton), _shopGlow}) {
        if (node) node->setPosition(w - 30, h - 110);
    }
    for (Node* node : {static_cast<Node*>(_vipButton), _vipGlow}) {
        if (node) node->setPosition(w - 30, h - 190);
    }
    // 8 lies outside seats 0 to 3, so the player counts as not seated yet; init_bisai puts in the
    // real seat afterwards.
    cSelfPos = 8;
    for (int seat = 0; seat < 4; ++seat) {
        bRobotPos[seat] = false;
        bRobotVip[seat] = 0;
        cRobotIQ[seat] = 0;
    }
    resetRobotTimers();
}

void GameScene::init_bisai() {
    const float w = visibleSize.width, h = visibleSize.height;
    // The flag is written by first_match_reward itself, not here, so a match that is left within
    // these two seconds keeps the reward due for the next one.
    if (PlayerPrefs::getInt("ishadmatch") == 0) {
        scheduleOnce([this](float dt) { first_match_reward(dt); }, 2, "first_match_reward");
    }
    chanceTicks = -1;
    // The room number is reduced by 90 and clamped to 0 to 3: room 92 gives 2, room 97 gives 3 and
    // room 12 gives 0.
    StaticFunc::load_gailv1(static_cast<char>(std::min(3, std::max(0, roomNumber - 90))));

    // MatchPlayer applies the same range of 1 to 5000 and the same default, so the field counted
    // in the lobby and the one ranked here agree. Change both together.
    int entrants = PlayerPrefs::getInt("bisairenshu");
    if (entrants < 1 || entrants > 5000) {
        tide::log("bisairenshu %d is out of range; %d entrants", entrants, kDefaultEntrants);
        entrants = kDefaultEntrants;
    }
    const Vec2 rankAt(w * 0.52f, h * 0.89f);
    rankBackground = ShotKinds::pictureOrEmpty("hall_ssxx_bg.png");
    rankBackground->setPosition(rankAt);
    rankBackground->setScale(0.5f);
    rankBackground->setOpacity(0);
    addChild(rankBackground, 1000);
    rankTitle = ShotKinds::pictureOrEmpty("bs_wodepaiming.png");
    rankTitle->setAnchorPoint(Vec2(1, 0.5f));
    rankTitle->setPosition(w * 0.516f, h * 0.89f);
    addChild(rankTitle, 1000);
    // The big title and the big number start transparent and appear only while paimingAni plays;
    // the small pair stays on screen between rank changes.
    rankTitleBig = ShotKinds::pictureOrEmpty("bs_wodepaiming.png");
    rankTitleBig->setAnchorPoint(Vec2(1, 0.5f));
    rankTitleBig->setPosition(w * 0.516f, h * 0.89f);
    rankTitleBig->setOpacity(0);
    rankTitleBig->setScale(3);
    addChild(rankTitleBig, 1000);
    rankLabel = rankDigits(std::to_string(entrants), 0.7f, 255);
    rankLabelBig = rankDigits("0", 1.5f, 0);
    for (LabelAtlas* label : {rankLabel, rankLabelBig}) {
        if (!label) continue;
        label->setPosition(w * 0.525f, h * 0.89f);
        addChild(label, 1000);
    }

    _field = std::make_unique<AllRobot>();
    _field->initplayer(entrants, HallBase::bs_moshi - 1, PlayerPrefs::getString("player_name"));
    tide::log("bisai ren shu  =  %d", entrants);

    scoreboard = MenuItemImage::create("bs_jifenban1.png", "bs_jifenban1.png",
                                       [this](Ref*) { bs_jifenban_hs(); });
    // Without its picture the board is a bare node: its labels still need a parent to live in.
    Node* board = scoreboard;
    if (scoreboard) {
        scoreboard->setAnchorPoint(Vec2(0, 1));
        scoreboard->setPosition(0, h - 75);
        Menu* menu = Menu::create();
        menu->addChild(scoreboard);
        menu->setPosition(0, 0);
        addChild(menu, 100);
    } else {
        board = Node::create();
        addChild(board, 100);
    }
    boardShown = true;
    boardTimer = 0;
    for (int row = 0; row < 4; ++row) {
        bs_jfb_num[row] = 0;
        bs_jfb_l[row] = LabelAtlas::create("0", "img/style_num_4.png", 24, 37, '0');
        if (!bs_jfb_l[row]) continue;
        bs_jfb_l[row]->setScale(0.7f);
        bs_jfb_l[row]->setAnchorPoint(Vec2(0, 0.5f));
        // Rows sit 52 points apart: 186, 134 and 82 for the three leaders, and 30 for the player's
        // own score in row 3.
        bs_jfb_l[row]->setPosition(18, 186 - 52 * row);
        board->addChild(bs_jfb_l[row]);
    }
    // These are starting names only: once the ranking begins, showTopThree overwrites them with
    // the names of the leaders.
    const int* records[3] = {HallBase::robot3, HallBase::robot1, HallBase::robot2};
    const float nameY[3] = {213, 160, 109};
    for (int row = 0; row < 3; ++row) {
        bs_jfb_n[row] =
            Label::createWithSystemFont(robotName(records[row]), HallBase::wordKind, 14);
        if (!bs_jfb_n[row]) continue;
        bs_jfb_n[row]->setAnchorPoint(Vec2(0, 0.5f));
        bs_jfb_n[row]->setPosition(74, nameY[row]);
        board->addChild(bs_jfb_n[row]);
    }

    // Must come before the seating below, since it empties the four seats and resets cSelfPos.
    prepareContest();
    auto seatRobot = [this](int seat, const int* record) {
        bRobotPos[seat] = true;
        cRobotIQ[seat] = static_cast<int8_t>(GetRobotIQ());
        bRobotVip[seat] = record[3];
    };
    seatRobot(2, HallBase::robot2);
    seatRobot(3, HallBase::robot3);
    // The player takes seat 0 or 1 and robot1 the other: a player_pos of 1 puts the player in seat
    // 1 and robot1 in seat 0, and other values swap them. Seats 2 and 3 go to robot2 and robot3
    // either way.
    cSelfPos = static_cast<int8_t>(HallBase::player_pos == 1 ? 1 : 0);
    seatRobot(cSelfPos == 1 ? 0 : 1, HallBase::robot1);
}

// Each seat gets its own random limits: a draw of 0.5 gives a robotPauseAt of 1550 and a
// robotSkillAt of 1300. robotSkillEnd starts out equal to robotSkillAt.
void GameScene::resetRobotTimers() {
    for (int seat = 0; seat < 4; ++seat) {
        robotPauseTimer[seat] = robotSkillTimer[seat] = 0;
        robotPauseAt[seat] = static_cast<int>(Random::uniform01() * 2500 + 300);
        robotSkillAt[seat] = robotSkillEnd[seat] =
            static_cast<int>(Random::uniform01() * 2000 + 300);
    }
}

void GameScene::init_jishi() {
    const float w = visibleSize.width, h = visibleSize.height;
    Sprite* frame = ShotKinds::pictureOrEmpty("timekuang1.png");
    frame->setPosition(w / 2, h - 20);
    addChild(frame, 100);
    rankTicks = 0;
    // Minutes and seconds are derived from onlineSeconds and must be recomputed whenever it
    // changes: 299 splits into 4 and 59.
    onlineSeconds = kMatchSeconds;
    clockMinutes = onlineSeconds / 60;
    clockSeconds = onlineSeconds % 60;
    if (jishiLabel) {
        jishiLabel->setPosition(w / 2, h - 20);
        jishiLabel->setScale(1);
        jishiLabel->setVisible(true);
    }
    initJishiLabel(1);
    schedule([this](float dt) { updateBossTime(dt); }, 1, "updateBossTime");
}

// Takes the first three entries as the leaders, so sortandshoot has to run before it. A field of
// fewer than three leaves the remaining rows as they were.
void GameScene::showTopThree() {
    const auto& players = _field->getPlayers();
    for (int k = 0; k < 3 && k < static_cast<int>(players.size()); ++k) {
        const MyStruct& record = players[static_cast<size_t>(k)];
        char text[24];
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(record.score));
        if (bs_jfb_l[k]) bs_jfb_l[k]->setString(text);
        if (bs_jfb_n[k]) bs_jfb_n[k]->setString(record.name);
    }
}

// The ranking is handled before the countdown, so the last tick still sorts the final score before
// endMatch removes the callbacks.
void GameScene::updateBossTime(float) {
    if (boardTimer < 5) {
        boardTimer += 1;
        // boardShown is false if the player has already folded the board away; sliding it again
        // would push it another 170 points left. The timer stops at 5, so a board reopened later
        // stays open.
        if (boardTimer >= 5 && boardShown) {
            boardShown = false;
            if (scoreboard) scoreboard->runAction(MoveBy::create(0.5f, Vec2(-170, 0)));
        }
    }
    // Counts up to 5 and stays there, so the first ranking comes on the fifth tick and a new one
    // on every tick after it.
    if (rankTicks < 5) rankTicks += 1;
    if (rankTicks >= 5 && _field) {
        _field->sortandshoot(bs_jfb_num[3]);
        showTopThree();
        // shanshan picks how the rank appears. Zero writes the number directly; any other value is
        // cleared, so that one request plays one animation, and changeRank writes the number at
        // its end.
        if (!AllRobot::shanshan) {
            if (rankLabel) rankLabel->setString(std::to_string(_field->getmyrank()));
        } else {
            AllRobot::shanshan = 0;
            paimingAni(_field->getmyrank());
        }
    }
    if (is_success_load) {
        // The chance redraws at the first tick and then every interval (at least one tick).
        if (chanceTicks == -1 || chanceTicks >= std::max(1, gailv_shijian)) {
            suiji_jiafen();
            chanceTicks = 0;
        }
        // Also runs on the tick of a redraw, so with an interval of 3 a redraw on tick 1 is
        // followed by the next on tick 4.
        chanceTicks += 1;
    }
    onlineSeconds -= 1;
    clockMinutes = onlineSeconds / 60;
    clockSeconds = onlineSeconds % 60;
    initJishiLabel(1);
    // An equality test is enough to fire once, because the count drops by exactly one per tick.
    if (onlineSeconds == kWarningSeconds) showOneMinuteWarning();
    if (onlineSeconds <= 0) endMatch();
}

// Scales a random draw to 0 to 100 and compares it with jia_gailv: 25 makes is_jiafen true about a
// quarter of the time, and 0 never does.
void GameScene::suiji_jiafen() {
    is_jiafen = Random::uniform01() * 100 < jia_gailv;
}

void GameScene::showOneMinuteWarning() {
    // The last minute's music: the rotation of common and boss music holds until the end.
    beginMatchMusic();
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 90), 1024, 768);
    dim->runAction(Sequence::create(DelayTime::create(2), RemoveSelf::create()));
    addChild(dim, 1100);
    Sprite* notice = ShotKinds::pictureOrEmpty("bs_one_min.png");
    notice->setPosition(visibleSize.width / 2, visibleSize.height * 0.55f);
    notice->setScale(0.1f);
    // The notice grows from a tenth of its size to 1.2, settles at 1.1 and is gone after 4.3
    // seconds; the dimming layer lasts only 2.
    notice->runAction(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.1f, 1.1f),
                                       DelayTime::create(4), RemoveSelf::create()));
    addChild(notice, 1100);
}

// stopContest comes first so that firing and the scheduled callbacks are off before the results
// appear.
void GameScene::endMatch() {
    stopContest();
    if (cannonLayer) cannonLayer->ShowMatchOver();
}

void GameScene::stopContest() {
    touchReady = false;
    holdFire = lockFiring = false;
    _gameOver = true;
    musicLock = false;
    StaticFunc::stopMusic();
    // This removes updateBossTime as well, so the count does not run on below zero and end the
    // match a second time.
    unscheduleAllCallbacks();
    StaticFunc::playSound("matchoverwf0", false);
    // A leave box opened before the end would leave over the results without paying them.
    if (Node* box = getChildByTag(kLeaveBoxTag)) box->removeFromParent();
    HallBase::exitIsCun = false;
}

// Only the player's own row is accepted, as the leaders' scores come from _field. The sum is kept
// even when the label is missing, because updateBossTime ranks the player by it.
void GameScene::bs_jiafen(int row, int amount) {
    if (row != 3) return;
    bs_jfb_num[3] += amount;
    if (!bs_jfb_l[3]) return;
    char text[24];
    std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(bs_jfb_num[3]));
    bs_jfb_l[3]->setString(text);
}

void GameScene::bs_jifenban_hs() {
    if (!scoreboard) return;
    boardShown = !boardShown;
    // The move is relative, so boardShown has to flip with each slide: two taps add -170 and +170
    // and bring the board back to its place.
    scoreboard->runAction(MoveBy::create(0.5f, Vec2(boardShown ? 170.0f : -170.0f, 0)));
}

// Hides the change of rank behind an animation: the small title and number fade out while the big
// pair shrinks in, shakes and fades. The small label keeps the old number until changeRank runs,
// about 0.35 seconds in.
void GameScene::paimingAni(int rank) {
    if (!rankLabel || !rankLabelBig) return;
    // Puts the small number behind the other rank parts, which sit at 1000; changeRank lifts it to
    // 1001 afterwards.
    rankLabel->setLocalZOrder(999);
    rankLabelBig->setString(std::to_string(rank));
    // A finished run leaves the big parts at 0.8 times 1.4, or 1.12, so the starting scale is set
    // afresh each time.
    rankLabelBig->setScale(2.1f);
    rankTitleBig->setScale(2.4f);
    rankBackground->runAction(Sequence::create(
        DelayTime::create(0.1f),
        Spawn::create(FadeIn::create(0.1f), RotateBy::create(0.2f, 40), ScaleTo::create(0.1f, 3)),
        Spawn::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 1))));
    for (Node* big : {static_cast<Node*>(rankTitleBig), static_cast<Node*>(rankLabelBig)}) {
        // The moves of 5, -10 and 5 cancel out, so repeated runs do not shift the parts from their
        // place.
        big->runAction(
            Sequence::create(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.2f, 0.7f)),
                             Spawn::create(Sequence::create(MoveBy::create(0.05f, Vec2(0, 5)),
                                                            MoveBy::create(0.05f, Vec2(0, -10)),
                                                            MoveBy::create(0.05f, Vec2(0, 5))),
                                           ScaleTo::create(0.2f, 0.8f)),
                             Spawn::create(ScaleBy::create(0.1f, 1.4f), FadeOut::create(0.1f))));
    }
    rankTitle->runAction(
        Sequence::create(FadeOut::create(0.1f), DelayTime::create(0.2f), FadeIn::create(0.05f)));
    rankLabel->runAction(Sequence::create(FadeOut::create(0.1f), DelayTime::create(0.2f),
                                          FadeIn::create(0.05f),
                                          CallFunc::create([this] { changeRank(); })));
}

// Reads the rank again instead of taking the one given to paimingAni, since another tick may have
// sorted the field in the meantime.
void GameScene::changeRank() {
    if (!rankLabel || !_field) return;
    rankLabel->setString(std::to_string(_field->getmyrank()));
    rankLabel->setLocalZOrder(1001);
}

void GameScene::first_match_reward(float) {
    CannonLayer::GameCoinRefresh(2000, true, false, 4);
    PlayStats::current().matchCoins += 2000;
    // Set together with the payment, this flag stops init_bisai from scheduling the reward again.
    PlayerPrefs::setInt("ishadmatch", 1);
    PlayerPrefs::flush();
    addChild(Gongxi::create(1, GameData::sharedGameData()->stringFromKey("frist_match_reward")),
             10000);
}
