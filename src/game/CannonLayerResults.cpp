// CannonLayer's results of a match: the closing banner and the mermaid, the results panel that
// pays the rank reward and counts a podium, the wheel that returns part of a heavy loss, and the
// way back to the hall. Each step acts once, however often its button is pressed.
#include <algorithm>
#include <cstdio>
#include <string>

#include "app/PopupPanel.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/MessageFormat.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/CoinAndAni.h"
#include "game/AllRobot.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "game/ResultsWords.h"
#include "hall/HallBase.h"
#include "shop/Gongxi.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/LayerColor.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

// Rank buckets: 1, 2, 3, 4-7, 8-40, 41-79, 80-150.
int rankBucket(int rank) {
    // Ranks outside 1..150 give -1, and matchReward turns that into an empty reward. The range
    // here has to agree with `ranked` in MatchoverAni, which decides whether the panel shows the
    // reward line.
    if (rank < 1 || rank > 150) return -1;
    if (rank <= 3) return rank - 1;
    if (rank <= 7) return 3;
    if (rank <= 40) return 4;
    if (rank <= 79) return 5;
    return 6;
}

// Rows are match kinds 1 to 4 and columns are the buckets of rankBucket. Another bucket needs a
// new column both here and in kRewardDiamonds, because the two tables share the same indices.
constexpr int kRewardCoins[4][7] = {
    {30000, 20000, 10000, 8000, 5000, 3000, 1000},
    {200000, 150000, 100000, 80000, 25000, 15000, 10000},
    {300000, 200000, 100000, 80000, 50000, 30000, 30000},
    {600000, 400000, 200000, 160000, 100000, 60000, 60000},
};
constexpr int kRewardDiamonds[4][7] = {
    {250, 150, 100, 50, 25, 15, 5},
    {1000, 750, 500, 400, 125, 75, 50},
    {3000, 2000, 1000, 800, 500, 300, 300},
    {6000, 4000, 2000, 1600, 1000, 600, 600},
};

// A confirm button that acts once: it turns itself off before its action, which may tear the
// scene down.
MenuItem* confirmButton(Node* parent, const Vec2& at, const char* name,
                        std::function<void()> action) {
    MenuItem* button =
        MenuItemImage::create("common_queren.png", "common_queren_d.png", [action](Ref* sender) {
            // The sender is the button itself, so a second press during the action finds it
            // disabled.
            static_cast<MenuItem*>(sender)->setEnabled(false);
            // Nothing may follow this call: tishizuanpan and jinruzuanpan remove the panel that
            // holds this button.
            action();
        });
    if (!button) return nullptr;
    button->setName(name);
    // The button stays at the menu's origin, so placing the menu at `at` places the button there
    // too.
    Menu* menu = Menu::create();
    menu->addChild(button);
    menu->setPosition(at);
    parent->addChild(menu, 100);
    return button;
}

LabelAtlas* rewardDigits(int value) {
    LabelAtlas* label =
        LabelAtlas::create(std::to_string(value), "img/style_num_5.png", 36, 44, '0');
    if (!label) return nullptr;
    // Anchored at the middle of the left edge, so a longer number grows to the right, away from
    // the icon beside it.
    label->setAnchorPoint(Vec2(0, 0.5f));
    label->setScale(0.6f);
    return label;
}

// The results panel over the scene, growing from its centre, with its title picture.
Sprite* resultsPanel(Node* scene, const char* titlePicture) {
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* panel = ShotKinds::pictureOrEmpty("common_bg_style_3.png");
    panel->setPosition(visible.width / 2, visible.height / 2);
    // Smaller where the screen is too short (21:9): its title stays under the match's rank line
    // (at 0.89 of the height, drawn above the panel).
    PopupPanel::popIn(panel, 1.15f, 1.1f, 54 + 0.11f * visible.height);
    // The tag does more than name the panel: MatchoverAni and DuizhangoverAni return early, before
    // paying, if they find it, and tishizuanpan uses it to remove the panel. At z 999 the panel
    // lies above the match's dark layer (998).
    scene->addChild(panel, 999, CannonLayer::kResultsTag);
    const Size ps = panel->getContentSize();
    Sprite* title = ShotKinds::pictureOrEmpty(titlePicture);
    title->setPosition(ps.width / 2, ps.height - 10);
    panel->addChild(title);
    return panel;
}

// A line of the panel that says where the game ended: the rank, or both totals.
void addSummary(Sprite* panel, const std::string& text, float y) {
    if (Label* line = Label::createWithSystemFont(text, "", 26)) {
        line->setPosition(panel->getContentSize().width / 2, y);
        panel->addChild(line);
    }
}

}  // namespace

CannonLayer::Reward CannonLayer::matchReward(int kind, int rank) {
    Reward reward;
    const int bucket = rankBucket(rank);
    // A kind outside 1..4 or an unranked player gets zero coins and diamonds, and neither table is
    // indexed. Kind 2 at rank 5 falls in bucket 3 and earns 80000 coins and 400 diamonds.
    if (bucket < 0 || kind < 1 || kind > 4) return reward;
    reward.coins = kRewardCoins[kind - 1][bucket];
    reward.diamonds = kRewardDiamonds[kind - 1][bucket];
    return reward;
}

int CannonLayer::wheelPercent(int r) {
    // The bounds are inclusive and tested in ascending order, so the order of the lines matters.
    // Of the 100 draws, 11 give 10 percent, 20 give 15, 10 give 20, 5 give 25, 10 give 30, 25 give
    // 35, 15 give 40 and 4 give 50, which returns 27.1 percent of the loss on average.
    if (r <= 10) return 10;
    if (r <= 30) return 15;
    if (r <= 40) return 20;
    if (r <= 45) return 25;
    if (r <= 55) return 30;
    if (r <= 80) return 35;
    if (r <= 95) return 40;
    return 50;
}

int CannonLayer::wheelPrize(long long loss, int percent) {
    // A player who broke even or gained gets nothing, which also keeps the prize from going
    // negative.
    if (loss <= 0) return 0;
    // In integers: a float share (0.35f is a little under 0.35) paid a coin short on whole
    // products. A loss is far below the range where percent x loss could overflow.
    const long long prize = static_cast<long long>(percent) * loss / 100;
    // Capped while still a long long, since narrowing first could wrap. A loss of 12345 at 35
    // percent gives 432075 / 100, which is 4320 with the fraction dropped.
    return static_cast<int>(std::min<long long>(prize, 2147483647LL));
}

// First step of the match ending: it fixes rank and reward, then the banner leads to
// Match_meirenyu, and the mermaid's first dot leads to MatchoverAni, where the reward is paid.
void CannonLayer::ShowMatchOver() {
    if (_resultsShown) return;
    _resultsShown = true;
    stopShooting = true;
    // The rank is copied once, so the reward, the statistics, the podium count and the panel agree
    // even if AllRobot::myrank changes during the animations.
    _finalRank = AllRobot::myrank;
    _reward = matchReward(HallBase::bs_moshi, _finalRank);
    for (RobotSeat& seat : robotSeats) seat.broke = seat.waitingTopUp = true;
    Node* scene = getParent() ? getParent() : this;
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 150), 1024, 768), 998);
    const Size win = Director::getInstance()->getWinSize();
    Sprite* banner = ShotKinds::pictureOrEmpty("Matchover.png");
    banner->setPosition(win.width / 2, win.height / 2);
    banner->setScale(0.1f);
    // The mermaid appears 1.3 seconds in (0.2 + 0.1 + 1), just before the banner removes itself.
    banner->runAction(Sequence::create(
        ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.1f, 1.0f), DelayTime::create(1),
        CallFunc::create([this] { Match_meirenyu(); }), RemoveSelf::create()));
    scene->addChild(banner, 1000, 88);
}

void CannonLayer::Match_meirenyu() {
    Node* scene = getParent() ? getParent() : this;
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* mermaid = ShotKinds::pictureOrEmpty("bs_meirenyu1.png");
    mermaid->setPosition(visible.width / 2, visible.height / 2);
    scene->addChild(mermaid, 999, 88);
    const float xs[3] = {168, 203, 238};
    for (int i = 0; i < 3; ++i) {
        Sprite* bubble = ShotKinds::pictureOrEmpty("bs_meirenyu_dd.png");
        bubble->setPosition(xs[i], 23);
        mermaid->addChild(bubble);
        // One bob takes 0.2 seconds plus this pause, so the three dots repeat every 1.0, 0.9 and
        // 0.8 seconds.
        const float pause = 0.8f - 0.1f * i;
        // A factory rather than one shared action, because each dot needs its own instance to run.
        auto bob = [pause] {
            return Sequence::create(
                MoveBy::create(0.1f, Vec2(0, 20)), MoveBy::create(0.1f, Vec2(0, -20)),
                CallFunc::create([] { StaticFunc::playSound("match_tishi", false); }),
                DelayTime::create(pause));
        };
        if (i == 0) {
            // The first dot is the clock of this step: three bobs of one second each, then the
            // results panel. Changing its pause or repeat count changes how long the mermaid
            // stays.
            bubble->runAction(Sequence::create(Repeat::create(bob(), 3),
                                               CallFunc::create([this] { MatchoverAni(); })));
        } else {
            // The other dots start 0.1 and 0.2 seconds late and bob endlessly. The endless action
            // is started from a callback, as it has no end at which a sequence could move on. It
            // stops when MatchoverAni removes the mermaid, the dots' parent.
            bubble->runAction(
                Sequence::create(DelayTime::create(0.1f * i), CallFunc::create([bubble, bob] {
                                     bubble->runAction(RepeatForever::create(bob()));
                                 })));
        }
    }
}

void CannonLayer::MatchoverAni() {
    Node* scene = getParent() ? getParent() : this;
    // This test comes before the payment, so a call while the panel is up neither pays nor counts
    // the match again.
    if (scene->getChildByTag(kResultsTag)) return;
    while (Node* mermaid = scene->getChildByTag(88)) mermaid->removeFromParent();
    StaticFunc* files = StaticFunc::getInstance();
    // Seat 4 is the player; robot seats use 0 to 3.
    GameCoinRefresh(_reward.coins, true, false, 4);
    GameCoinZuanshi(_reward.diamonds, 4);
    PlayStats& stats = PlayStats::current();
    stats.matches += 1;
    stats.matchRank = _finalRank;
    stats.matchCoins += _reward.coins;
    // The loss is the pool figure minus the stored one, negative after a gain. It is subtracted as
    // long long because the difference of two ints can exceed the int range.
    _matchLoss = static_cast<long long>(iMoneyJiangchi) - files->getFileData("quzer.txt");
    // From here the static holds the loss, clamped to the int range, instead of the figure it was
    // computed from. Running the subtraction again would therefore give a wrong loss; later steps
    // read _matchLoss.
    iMoneyJiangchi = static_cast<int>(
        std::max<long long>(-2147483647LL, std::min<long long>(2147483647LL, _matchLoss)));
    const bool ranked = _finalRank >= 1 && _finalRank <= 150;
    if (_finalRank >= 1 && _finalRank <= 3) {
        char key[32];
        // One counter per room and podium place: room type 90 with rank 2 adds one to
        // "bag_bisai_1_2".
        std::snprintf(key, sizeof(key), "bag_bisai_%d_%d", HallBase::RoomType - 89, _finalRank);
        PlayerPrefs::setInt(key, PlayerPrefs::getInt(key) + 1);
        PlayerPrefs::flush();
        StaticFunc::playSound("matchoverwf1", false);
    } else {
        StaticFunc::playSound(ranked ? "matchoverwf2" : "matchoverwf4", false);
    }

    Sprite* panel =
        resultsPanel(scene, ranked ? "title_gongxi.png"
                                   : ResultsWords::consolationTitle(
                                         ResultsWords::isCloseMatch(_finalRank)));
    const Size ps = panel->getContentSize();
    // A rank of 0 or less means no rank was set, so the line is left out. Ranks above 150 still
    // show theirs.
    if (_finalRank >= 1) addSummary(panel, "RANK " + ResultsWords::grouped(_finalRank), 225);
    if (ranked) {
        auto line = [panel](const char* icon, float x, int value) {
            Sprite* sign = ShotKinds::pictureOrEmpty(icon);
            sign->setPosition(x, 170);
            panel->addChild(sign);
            if (LabelAtlas* digits = rewardDigits(value)) {
                digits->setPosition(x + 30, 170);
                panel->addChild(digits);
            }
        };
        line("common_jinbi.png", 75, _reward.coins);
        line("common_zhuanshi.png", 315, _reward.diamonds);
        Sprite* cheer = ShotKinds::pictureOrEmpty("Match_jieli.png");
        cheer->setPosition(ps.width / 2, 120);
        panel->addChild(cheer);
    } else {
        Sprite* cheer = ShotKinds::pictureOrEmpty("Match_jiayou.png");
        cheer->setPosition(ps.width / 2, 130);
        panel->addChild(cheer);
    }
    confirmButton(panel, Vec2(ps.width / 2, 55), kResultsConfirmName, [this] {
        if (_resultsConfirmed) return;
        _resultsConfirmed = true;
        // A loss of exactly 10000 already earns the wheel; 9999, or a gain, leads straight out of
        // the match.
        if (_matchLoss < kWheelLoss) {
            Match_exit();
        } else {
            tishizuanpan();
        }
    });
}

void CannonLayer::tishizuanpan() {
    if (_wheelOffered) return;
    _wheelOffered = true;
    Node* scene = getParent() ? getParent() : this;
    // The results panel goes before the offer is added at the same z, so the two don't overlap.
    if (Node* results = scene->getChildByTag(kResultsTag)) results->removeFromParent();
    StaticFunc::buttonSound();
    Gongxi* offer = Gongxi::create(8, GameData::sharedGameData()->stringFromKey("zuanpanwf"));
    if (Node* panel = offer->getChildByTag(Gongxi::kBackgroundTag)) {
        const Size ps = panel->getContentSize();
        confirmButton(panel, Vec2(ps.width * 0.5f, ps.height * 0.25f), kWheelConfirmName,
                      [this] { jinruzuanpan(); });
    }
    scene->addChild(offer, 999, kWheelOfferTag);
}

void CannonLayer::jinruzuanpan() {
    if (_wheelPaid) return;
    _wheelPaid = true;
    Node* scene = getParent() ? getParent() : this;
    if (Node* offer = scene->getChildByTag(kWheelOfferTag)) offer->removeFromParent();
    // The remainder keeps r within 0..99 even if the fraction were exactly 1. A fraction of
    // 0.123456 becomes 12345, then r = 45, which is 25 percent.
    const int r = static_cast<int>(Random::uniform01() * 100000) % 100;
    // Reached through the confirm button, the loss is at least 10000 and the lowest share 10
    // percent, so the prize is at least 1000 coins.
    const int prize = wheelPrize(_matchLoss, wheelPercent(r));
    const std::string message = formatMessage(
        "duihuanchenggong", GameData::sharedGameData()->stringFromKey("duihuanchenggong"), {prize});
    scene->addChild(Gongxi::create(1, message), 1000);
    GameCoinRefresh(prize, true, false, 4);
    PlayStats::current().matchCoins += prize;
    // The two seconds leave the prize message readable; the coins are already paid by then.
    scheduleOnce([this](float) { Match_exit(); }, 2, "wheelExit");
}

int CannonLayer::duelReward(int roomType) {
    return 2 * GameScene::duelStake(roomType);
}

void CannonLayer::ShowMatchOver1() {
    if (_resultsShown) return;
    _resultsShown = true;
    stopShooting = true;
    for (RobotSeat& seat : robotSeats) seat.broke = seat.waitingTopUp = true;
    Node* scene = getParent() ? getParent() : this;
    const Size visible = Director::getInstance()->getVisibleSize();
    // The player's counter is seat 4 and the duel opponent's is seat 0. DuizhangoverAni reads the
    // same flag again to decide who is paid.
    const int winner = GameScene::islingxian ? 4 : 0;
    const Vec2 target = CoinAndAni::targetFor(winner);
    for (int i = 0; i < 20; ++i) {
        CoinAndAni* coin = CoinAndAni::create(3, static_cast<char>(winner));
        // Ten coins start near the bottom and ten near the top of the left edge.
        const Vec2 start(50, i < 10 ? 125 : visible.height - 125);
        coin->setPosition(start);
        scene->addChild(coin, 1000);
        // Speed is 480 units a second, as in FishReward::flightTime, so 960 units take two
        // seconds.
        const float flight = start.distance(target) / 480;
        // Coins 0 to 18 start 0.05 seconds apart, but the last starts at once and carries the
        // callback. It opens the panel 2.1 seconds plus its flight after the start, about 0.1
        // seconds after coin 18, which leaves at 0.9 and hops for 1.1, has landed. The casts give
        // both branches of the conditional one type.
        auto* sequence = Sequence::create(
            DelayTime::create(i < 19 ? i * 0.05f : 0), JumpBy::create(0.5f, Vec2(0, 0), 60, 1),
            JumpBy::create(0.6f, Vec2(0, 0), 50, 1), MoveTo::create(flight, target),
            i == 19 ? static_cast<FiniteTimeAction*>(Sequence::create(
                          DelayTime::create(1), CallFunc::create([this] { DuizhangoverAni(); })))
                    : static_cast<FiniteTimeAction*>(DelayTime::create(0)),
            RemoveSelf::create());
        coin->runAction(sequence);
    }
}

void CannonLayer::DuizhangoverAni() {
    Node* scene = getParent() ? getParent() : this;
    if (scene->getChildByTag(kResultsTag)) return;
    const bool won = GameScene::islingxian;
    // Room types 60 to 63 become 1 to 4. The key's last number is 1 for a win and 2 for a loss, so
    // winning in room type 61 adds one to "bag_duizhan_2_1".
    const int room = HallBase::RoomType - 59;
    char key[32];
    std::snprintf(key, sizeof(key), "bag_duizhan_%d_%d", room, won ? 1 : 2);
    PlayerPrefs::setInt(key, PlayerPrefs::getInt(key) + 1);
    PlayerPrefs::flush();
    PlayStats& stats = PlayStats::current();
    stats.duels += 1;
    // Cleared first, so a lost duel leaves a reward of zero.
    _reward = Reward{};
    if (won) {
        _reward.coins = duelReward(HallBase::RoomType);
        GameCoinRefresh(_reward.coins, true, false, 4);
        stats.duelsWon += 1;
        stats.duelCoins += _reward.coins;
    }
    const long long mine = GameScene::dz_jfb_num[0], theirs = GameScene::dz_jfb_num[1];
    Sprite* panel = resultsPanel(
        scene, won ? "title_gongxi.png"
                   : ResultsWords::consolationTitle(ResultsWords::isCloseDuel(mine, theirs)));
    const Size ps = panel->getContentSize();
    addSummary(panel,
               "YOU " + ResultsWords::grouped(mine) + "   RIVAL " + ResultsWords::grouped(theirs),
               225);
    if (won) {
        Sprite* sign = ShotKinds::pictureOrEmpty("common_jinbi.png");
        sign->setPosition(195, 170);
        panel->addChild(sign);
        if (LabelAtlas* digits = rewardDigits(_reward.coins)) {
            digits->setPosition(225, 170);
            panel->addChild(digits);
        }
        Sprite* cheer = ShotKinds::pictureOrEmpty("Match_jieli.png");
        cheer->setPosition(ps.width / 2, 120);
        panel->addChild(cheer);
    } else {
        Sprite* cheer = ShotKinds::pictureOrEmpty("Match_jiayou.png");
        cheer->setPosition(ps.width / 2, 130);
        panel->addChild(cheer);
    }
    // A duel has no wheel: its confirm button leaves directly, whatever was lost.
    confirmButton(panel, Vec2(ps.width / 2, 55), kResultsConfirmName, [this] { Match_exit(); });
}
