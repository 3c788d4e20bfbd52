// One job of the in-play measurement (a fresh player in one room, headless) and the parallel
// runner that starts the jobs as child processes.
#include "balance/PlayLab.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "account/GameBegin.h"
#include "app/GameClock.h"
#include "app/LoadRes1.h"
#include "app/LogoLayer.h"
#include "app/Random.h"
#include "balance/CatchTable.h"
#include "balance/SeedMixer.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "data/Wallet.h"
#include "fish/Fish.h"
#include "fish/FishCatch.h"
#include "fish/FishLayer.h"
#include "fish/FishReward.h"
#include "game/CannonLayer.h"
#include "game/GameKeys.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/PlayStats.h"
#include "hall/HallBase.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "tide/backend/headless/HeadlessDriver.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/resources/FileUtils.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/services/AudioEngine.h"

using namespace tide;

namespace PlayLab {

namespace {

// Differs from kTapId, so the shooter's finger and a menu tap are separate touches to the
// dispatcher.
constexpr int kTouchId = 11;
constexpr int kFramesPerSecond = 60;
constexpr long long kSkillEveryFrames = 45 * kFramesPerSecond;

// The running scene's first child, whose class tells the callers which screen is up. Null when
// there is no scene or it is still empty.
Node* rootLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

template <typename Layer>
bool stepUntilLayer(HeadlessDriver& driver, int maxFrames) {
    // A null root also fails the cast, so the wait carries on through a moment without a scene.
    return driver.stepUntil([] { return dynamic_cast<Layer*>(rootLayer()) != nullptr; }, maxFrames);
}

// Where the scene's buttons are: a player aims at fish, not at the shop or the settings.
std::vector<Rect> buttonAreas(Node* root) {
    std::vector<Rect> areas;
    // Walks the whole tree with its own stack instead of recursion. Hidden items are included too,
    // unlike in tapNamed.
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (dynamic_cast<MenuItem*>(node)) {
            const Size s = node->getContentSize();
            // Both corners go to world space, and the minimum and absolute difference below keep
            // the area positive even if a node is flipped. With the pad, a 100 x 50 button blocks
            // 148 x 98.
            const Vec2 a = node->convertToWorldSpace(Vec2(0, 0));
            const Vec2 b = node->convertToWorldSpace(Vec2(s.width, s.height));
            const float pad = 24;
            areas.push_back(Rect(std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad,
                                 std::abs(b.x - a.x) + 2 * pad, std::abs(b.y - a.y) + 2 * pad));
        }
        for (Node* child : node->getChildren()) stack.push_back(child);
    }
    return areas;
}

bool aimable(Fish* fish, const std::vector<Rect>& buttons) {
    if (!fish || fish->dead) return false;
    const Size v = Director::getInstance()->getVisibleSize();
    const Vec2 p = fish->getCollisionPoint();
    // The collision point must clear the edges by 20, and the bottom by 120.
    if (!(p.x > 20 && p.y > 120 && p.x < v.width - 20 && p.y < v.height - 20)) return false;
    for (const Rect& r : buttons) {
        if (r.containsPoint(p)) return false;
    }
    return true;
}

// Holds the finger on one fish and follows it while it lives on the screen (at most two
// seconds), lifts it for a moment and takes another fish, as a player holding fire does.
class Shooter {
  public:
    // The button areas are taken once, from the scene as it stands now; buttons that move or
    // appear later are not avoided.
    explicit Shooter(GameScene* scene) : _buttons(buttonAreas(scene)) {}

    void step(GameScene* scene) {
        EventDispatcher* events = Director::getInstance()->getEventDispatcher();
        // The order matters: a fish may be gone since the last frame, so its pointer is first
        // looked up in the fish list and only then followed by aimable.
        const bool alive = _target && targetInList(scene) && aimable(_target, _buttons);
        if (_holding && alive && _heldFrames < 120) {
            ++_heldFrames;
            _at = _target->getCollisionPoint();
            events->handleTouchMoved(kTouchId, _at);
            return;
        }
        // Reached when the fish is lost or has been held for 120 frames. Returning here leaves the
        // finger up until the next step, so a lift and a new touch never fall in the same frame.
        if (_holding) {
            events->handleTouchEnded(kTouchId, _at);
            _holding = false;
            _target = nullptr;
            return;
        }
        _target = choose(scene, _buttons);
        if (!_target) return;
        _at = _target->getCollisionPoint();
        // The choice and the first touch share a frame; moves follow from the next step on.
        events->handleTouchBegan(kTouchId, _at);
        _holding = true;
        _heldFrames = 0;
    }

    // The finger lifts, wherever it is.
    void release() {
        if (!_holding) return;
        Director::getInstance()->getEventDispatcher()->handleTouchEnded(kTouchId, _at);
        _holding = false;
        _target = nullptr;
    }

  private:
    bool targetInList(GameScene* scene) const {
        const auto& list = scene->getFishLayer()->fishList;
        // Compares pointers only, so a fish that no longer exists is not read.
        return std::find(list.begin(), list.end(), _target) != list.end();
    }
    static Fish* choose(GameScene* scene, const std::vector<Rect>& buttons) {
        std::vector<Fish*> live;
        for (Fish* f : scene->getFishLayer()->fishList) {
            if (aimable(f, buttons)) live.push_back(f);
        }
        if (live.empty()) return nullptr;
        // The pick draws on the game's random source, so the shooter's choices are part of the
        // job's seeded stream. With five live fish, a draw of 0.5 takes index 2.
        return live[static_cast<size_t>(Random::uniform01() * static_cast<float>(live.size()))];
    }

    std::vector<Rect> _buttons;
    Fish* _target = nullptr;  // only used while it is in the fish list
    bool _holding = false;
    int _heldFrames = 0;
    // The last point touched, kept so that the finger can lift there after the fish itself is
    // gone.
    Vec2 _at;
};

std::string freshDataDir() {
    // mkdtemp writes the chosen name over the Xs, so this has to be a writable array. An empty
    // result tells runJob that no folder was made.
    char pattern[] = "/tmp/deepshot-balance-XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? std::string(made) + "/" : std::string();
}

// The player's catch attempts and their worth, counted on the game's own chance.
struct Touches {
    long long count = 0;
    double worth = 0;
};
// One tally for the whole process, because countedChance is installed as a plain function and has
// no object to keep it in.
Touches& touches() {
    static Touches t;
    return t;
}
// Stands in for the game's chance function while a Player lives: it returns the same chance and
// only tallies on the way. Seat 4 is the player; other seats pass uncounted.
float countedChance(int kind, int spawnKind, int seat, float cannonValue, int period, float drawn) {
    const float t = FishCatch::catchChance(kind, spawnKind, seat, cannonValue, period, drawn);
    if (seat == 4) {
        touches().count += 1;
        // Worth in coins: a chance of 20 per cent, a mean payout of 5 and a cannon of 10 add 0.2 x
        // 5 x 10 = 10.
        touches().worth += t / 100.0 * FishReward::payoutUnits(kind).mean * cannonValue;
    }
    return t;
}

// The reason must not be empty, since runJob takes an empty error for success.
JobResult failed(const JobPlan& plan, const std::string& why) {
    JobResult result;
    result.plan = plan;
    result.error = why;
    return result;
}

constexpr int kTapId = 12;

// Taps the visible menu item called `name` under `root`, as a finger does.
bool tapNamed(Node* root, const std::string& name) {
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        // Skips the node with everything below it, so a visible button inside a hidden panel is
        // not tapped.
        if (!node->isVisible()) continue;
        if (dynamic_cast<MenuItem*>(node) && node->getName() == name) {
            const Size s = node->getContentSize();
            const Vec2 at = node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
            EventDispatcher* events = Director::getInstance()->getEventDispatcher();
            events->handleTouchBegan(kTapId, at);
            events->handleTouchEnded(kTapId, at);
            // True says that the item was found and touched, not that it acted on the tap.
            return true;
        }
        for (Node* child : node->getChildren()) stack.push_back(child);
    }
    return false;
}

// A play scene's stretch of play: the shooter, the wallet's top-ups, the skills now and then, the
// game clock, and the figures of the player's shots since the last look.
class Player {
  public:
    Player(GameScene* scene, const JobPlan& plan, int wallet, JobResult* result)
        : _scene(scene), _plan(plan), _wallet(wallet), _result(result), _shooter(scene) {
        // The chance hook is global and the destructor puts the game's own function back, so only
        // one Player may live at a time. The figures are copied here because batch reports
        // differences from them.
        FishCatch::chanceSource = &countedChance;
        _last = PlayStats::current();
        _lastTouches = touches();
    }
    ~Player() { FishCatch::chanceSource = &FishCatch::catchChance; }

    void release() { _shooter.release(); }

    // One frame of play.
    void step(HeadlessDriver& driver) {
        StaticFunc* values = StaticFunc::getInstance();
        if (values->getFileData("quzer.txt") < 2 * _result->cannonValue) {
            Wallet::addToFile("quzer.txt", _wallet);
            _result->topUps += _wallet;
        }
        // Now and then the area or the laser cannon, while it lasts; diamonds are topped up as
        // coins are.
        ++_frames;
        if (_plan.skills && _frames % kSkillEveryFrames == 0) {
            if (values->getFileData("quzopl.txt") < 100) values->setFileData("quzopl.txt", 1000);
            const char* skill = CannonLayer::kSkillNames[(_frames / kSkillEveryFrames) % 2 ? 3 : 4];
            if (GameKeys::press(_scene->getCannonLayer(), skill)) ++_result->skillUses;
        }
        if (_frames % kFramesPerSecond == 0) GameClock::advance(1);
        _shooter.step(_scene);
        driver.step();
    }

    // What the player's shots cost and won since the last batch.
    Batch batch() {
        const PlayStats& now = PlayStats::current();
        Batch b = batchBetween(_last, now);
        b.touches = touches().count - _lastTouches.count;
        b.expected = touches().worth - _lastTouches.worth;
        _last = now;
        _lastTouches = touches();
        return b;
    }

  private:
    GameScene* _scene;
    const JobPlan& _plan;
    int _wallet;
    JobResult* _result;
    Shooter _shooter;
    long long _frames = 0;
    PlayStats _last;
    Touches _lastTouches;
};

Director* director() {
    return Director::getInstance();
}

std::string sceneName() {
    Node* now = rootLayer();
    // typeid names the node's actual class in the compiler's own spelling, which is good enough
    // for the error texts it goes into.
    return now ? typeid(*now).name() : std::string("no scene");
}

// Waits for the play scene a room's entry leads to, and its start of play.
GameScene* awaitPlay(HeadlessDriver& driver, std::string* error) {
    // A match's or duel's lobby loads its pictures on a worker thread meanwhile: give it time.
    const bool opened = driver.stepUntil(
        [] {
            // The wait is limited in frames, not in time. Without the short sleep the frames could
            // run out before the worker thread has finished its loads.
            auto* lobby = dynamic_cast<MatchPlayer*>(rootLayer());
            if (lobby && lobby->getLoadsDone() < MatchPlayer::kLoads)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return dynamic_cast<GameScene*>(rootLayer()) != nullptr;
        },
        60 * 60);
    if (!opened) {
        *error = "the room never opened (now " + sceneName() + ")";
        return nullptr;
    }
    auto* scene = dynamic_cast<GameScene*>(rootLayer());
    // The scene exists before its play starts, so this is a second wait, of at most 600 frames. A
    // null return always comes with a reason in `error`.
    if (!driver.stepUntil([scene] { return scene->isPlaying(); }, 600)) {
        *error = "the room never started play";
        return nullptr;
    }
    return scene;
}

// The room's highest multiplier, by the station's plus button's action.
int takeHighestCannon(GameScene* scene) {
    CannonLayer* station = scene->getCannonLayer();
    const int highest = HallBase::sceneHighPao - 1;
    // The count of 25 ends the loop even if the wanted level is never reached; the value returned
    // is then that of the level the station stopped at.
    for (int i = 0; i < 25 && CannonLayer::_type != highest; ++i) station->switchCannonBy(true);
    return CannonLayer::cBeiShu[CannonLayer::_type];
}

// The game clock of the players' first day: 10:00 in UTC+8 on a Monday. Every later day starts
// at the same hour, so a session never reaches the next midnight.
constexpr int kFirstDay = 1798768800;  // 2027-01-04 02:00 UTC
constexpr int kDaySeconds = 86400;

// A new day: the clock moves on to the day's hour and the game reads the time as it does on its
// own (without a server it takes the clock).
void startDay(int day) {
    GameClock::fake(kFirstDay + day * kDaySeconds);
    StaticFunc::requestRewardTime();
}

// In the hall: the daily reward the hall offers on a new day, claimed as a player claims it.
// Whether there was one.
bool claimDailyReward(HeadlessDriver& driver) {
    for (int frame = 0; frame < 120; ++frame) {
        if (tapNamed(rootLayer(), "claim")) {
            driver.step(30);
            return true;
        }
        driver.step();
    }
    return false;
}

// Leaves the room by its quit button and the leave box's confirmation, back to the hall.
bool leaveRoom(GameScene* scene, HeadlessDriver& driver, std::string* error) {
    scene->GameQuit();
    driver.step();
    if (!tapNamed(scene, GameScene::kConfirmName)) {
        *error = "the room's leave box never opened";
        return false;
    }
    if (!stepUntilLayer<HallBase>(driver, 60 * 60)) {
        *error = "the hall never came after leaving the room (now " + sceneName() + ")";
        return false;
    }
    return true;
}

JobResult playSingleRoom(const JobPlan& plan, HeadlessDriver& driver) {
    JobResult result;
    result.plan = plan;
    const long long frames = std::llround(plan.sessionSeconds * kFramesPerSecond);
    const long long batchFrames =
        std::max<long long>(1, std::llround(plan.batchSeconds * kFramesPerSecond));
    int wallet = 0;
    for (int day = 0; day < plan.days; ++day) {
        std::string error;
        if (day > 0) {
            startDay(day);
            director()->replaceScene(HallBase::createScene(1));
            if (!stepUntilLayer<HallBase>(driver, 60 * 60))
                return failed(plan, "the hall never came on day " + std::to_string(day + 1));
            result.rewardsClaimed += claimDailyReward(driver) ? 1 : 0;
        }
        // Entering the room through its loading screen; on the first day with a wallet of a
        // hundred shots of the room's highest cannon.
        HallBase::chooseSingleRoom(plan.room.number - 1);
        GameScene::cGameType = 0;
        director()->replaceScene(LoadRes1::createScene());
        GameScene* scene = awaitPlay(driver, &error);
        if (!scene) return failed(plan, error);
        result.cannonValue = takeHighestCannon(scene);
        if (day == 0) {
            wallet = std::max(2000, 100 * result.cannonValue);
            StaticFunc::getInstance()->setFileData("quzer.txt", wallet);
            PlayStats::reset();
            touches() = Touches{};
        }
        {
            Player player(scene, plan, wallet, &result);
            int index = 0;
            for (long long frame = 1; frame <= frames; ++frame) {
                if (rootLayer() != scene) {
                    return failed(plan, "the room closed during play at game second " +
                                            std::to_string(frame / kFramesPerSecond) + " (now " +
                                            sceneName() + ")");
                }
                player.step(driver);
                if (frame % batchFrames == 0 || frame == frames) {
                    Batch b = player.batch();
                    b.day = day;
                    b.index = index++;
                    result.batches.push_back(b);
                }
            }
            player.release();
        }
        result.doubleTimes +=
            PlayerPrefs::getInt("shuangbei_times_" + std::to_string(plan.room.number));
        if (day + 1 < plan.days && !leaveRoom(scene, driver, &error)) return failed(plan, error);
    }
    result.bonus = PlayStats::current().bonus;
    result.skillNets = PlayStats::current().skillNets;
    result.skillFish = PlayStats::current().skillFish;
    return result;
}

// The coins a player brings to a match or duel room: what the room lets in, enough for a few
// hundred shots of its highest cannon where it allows that many.
int contestWallet(const Room& room) {
    GameData* data = GameData::sharedGameData();
    // Puts the number into the pattern and looks the key up: "bs_room_%d_jinbi" with 3 reads
    // "bs_room_3_jinbi".
    auto key = [&](const char* pattern, int n) {
        char name[40];
        std::snprintf(name, sizeof(name), pattern, n);
        return data->intFromKey(name);
    };
    // The multiplier of a cannon level, from the table the station reads when a room opens.
    auto multiplier = [&](int level) { return key("bljs_rate_%d", level); };
    if (room.mode == 2) {
        const HallDuizhan::Room& r = HallDuizhan::kRoomTable[room.number - 1];
        // The entry fee comes on top of the shots: a fee of 1000 and a multiplier of 10 make 1000
        // + 5000 = 6000.
        return r.entryCoins + 500 * multiplier(r.cannonLevel);
    }
    const int ceiling = key("bs_room_%d_jinbi1", room.number);
    const int highest = multiplier(key("bs_room_%d_zgbeilv", room.number));
    // The room's floor or 500 shots, whichever is more, then cut to the ceiling if there is one. A
    // floor of 2000 and a multiplier of 50 want 25000; a ceiling of 10000 leaves 10000, and a
    // ceiling of 0 leaves the 25000.
    const int wanted = std::max(key("bs_room_%d_jinbi", room.number), 500 * highest);
    return ceiling > 0 ? std::min(ceiling, wanted) : wanted;
}

// Matches or duels one after another, each entered from the hall as a player enters it and its
// results confirmed, until the day's session is played; a batch is one game, its figures counted
// from nothing.
JobResult playContests(const JobPlan& plan, HeadlessDriver& driver) {
    StaticFunc* values = StaticFunc::getInstance();
    // A player past the rooms' level floors who has had the first match's gift (it is paid once
    // per player, not by the room) and, for the fourth match room, is a VIP.
    values->setFileData("gamePlayerlv.txt", std::max(values->getFileData("gamePlayerlv.txt"), 25));
    PlayerPrefs::setInt("ishadmatch", 1);
    if (plan.room.mode == 1 && plan.room.number == 4) PlayerPrefs::setInt("player_vip", 1);
    PlayerPrefs::flush();

    JobResult result;
    result.plan = plan;
    const int wallet = contestWallet(plan.room);
    const long long frames = std::llround(plan.sessionSeconds * kFramesPerSecond);
    for (int day = 0; day < plan.days; ++day) {
        if (day > 0) startDay(day);
        director()->replaceScene(HallBase::createScene(1));
        long long played = 0;
        for (int index = 0; played < frames; ++index) {
            if (!stepUntilLayer<HallBase>(driver, 60 * 60))
                return failed(plan, "the hall never came (now " + sceneName() + ")");
            auto* hall = dynamic_cast<HallBase*>(rootLayer());
            if (index == 0) result.rewardsClaimed += claimDailyReward(driver) ? 1 : 0;
            driver.step(30);
            values->setFileData("quzer.txt", wallet);
            PlayStats::reset();
            touches() = Touches{};
            if (plan.room.mode == 1) {
                hall->getMatchPage()->enterRoom(plan.room.number - 1);
            } else {
                // A tap selects the card, the second enters.
                HallDuizhan* page = hall->getDuelPage();
                MenuItem* card = page->getCard(plan.room.number - 1);
                if (!card) return failed(plan, "the duel page has no card " + roomName(plan.room));
                page->enterRoom(card);
                page->enterRoom(card);
            }
            for (int tag :
                 {HallBisai::kRefusalTag, HallBisai::kVipNoticeTag, HallDuizhan::kRefusalTag})
                if (hall->getChildByTag(tag) && rootLayer() == hall)
                    return failed(plan, "the hall refused room " + roomName(plan.room));
            std::string error;
            GameScene* scene = awaitPlay(driver, &error);
            if (!scene) return failed(plan, error);
            result.cannonValue = takeHighestCannon(scene);
            Player player(scene, plan, wallet, &result);
            const long long limit = played + 20LL * 60 * kFramesPerSecond;
            while (!scene->isGameOver()) {
                if (rootLayer() != scene || played > limit)
                    return failed(plan, "the game never ended (now " + sceneName() + ")");
                player.step(driver);
                ++played;
            }
            player.release();
            // The results, and the wheel where a heavy loss earns it, confirmed until the way
            // back to the hall begins.
            for (int frame = 0; rootLayer() == scene; ++frame) {
                if (frame > 60 * 60) return failed(plan, "the results never closed");
                if (frame % 30 == 29 && !tapNamed(scene, CannonLayer::kResultsConfirmName))
                    tapNamed(scene, CannonLayer::kWheelConfirmName);
                driver.step();
            }
            Batch b = player.batch();
            b.day = day;
            b.index = index;
            result.batches.push_back(b);
            result.bonus += PlayStats::current().bonus;
            result.skillNets += PlayStats::current().skillNets;
            result.skillFish += PlayStats::current().skillFish;
        }
    }
    return result;
}

}  // namespace

JobResult runJob(const JobPlan& plan, const std::string& assetsDir) {
    Room known;
    if (!parseRoom(roomName(plan.room), &known))
        return failed(plan, "no room " + roomName(plan.room));
    const std::string dataDir = freshDataDir();
    if (dataDir.empty()) return failed(plan, "no temporary data directory");
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            // The value files written behind land first, or they would make the folder again.
            FileUtils::getInstance()->flushWritesBehind();
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup{dataDir};

    setLogSink([](const std::string&) {});
    FileUtils* files = FileUtils::getInstance();
    files->addSearchPath(assetsDir, true);
    files->setWritablePath(dataDir);
    AudioEngine::start(AudioEngine::Backend::Silent);
    Random::seed(static_cast<long>(plan.seed));
    LogoLayer::seedFromClock = false;

    HeadlessDriver driver;
    Director* director = driver.director();
    director->setDesignResolutionSize(Director::DESIGN_WIDTH, Director::DESIGN_HEIGHT,
                                      ResolutionPolicy::FIXED_WIDTH);
    director->runWithScene(LogoLayer::createScene());
    if (!stepUntilLayer<GameBegin>(driver, 60 * 60))
        return failed(plan,
                      "the start screen never came (is the asset pack at " + assetsDir + "?)");

    // A fresh player with every multiplier unlocked, who has made a profile, on the first day's
    // clock; the catch table as if the game-data server had sent it.
    StaticFunc::getInstance()->setFileData("gameMaxPao.txt", 20);
    PlayerPrefs::setInt("firstdjuese", 1);
    PlayerPrefs::flush();
    startDay(0);
    if (!plan.catchTable.empty()) {
        CatchTable table;
        std::string error;
        if (!CatchTable::read(plan.catchTable, &table, &error)) return failed(plan, error);
        FishCatch::applyServerTables(table.reply());
    }
    touches() = Touches{};
    JobResult result =
        plan.room.mode == 0 ? playSingleRoom(plan, driver) : playContests(plan, driver);
    if (result.error.empty()) result.ok = true;
    director->reset();
    GameClock::useSystemClock();
    return result;
}

std::string roomName(const Room& room) {
    const char* prefix[] = {"", "match", "duel"};
    // Gives "7", "match3" or "duel1". A mode out of range gives a name such as "?3", which
    // parseRoom rejects.
    return (room.mode >= 0 && room.mode <= 2 ? prefix[room.mode] : "?") +
           std::to_string(room.number);
}

bool parseRoom(const std::string& name, Room* room) {
    struct Family {
        const char* prefix;
        int mode;
        int rooms;
    };
    // The longer prefixes first: a single room's name is its number alone.
    for (const Family& f : {Family{"match", 1, 4}, Family{"duel", 2, 4}, Family{"", 0, 12}}) {
        const std::string prefix = f.prefix;
        // The empty prefix matches every name, so the single rooms must stay last in the list.
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        // One or two digits and nothing else, so stoi below can neither throw nor overflow. "07"
        // passes as 7, "007" does not.
        if (digits.empty() || digits.size() > 2 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const int number = std::stoi(digits);
        if (number < 1 || number > f.rooms) return false;
        *room = Room{f.mode, number};
        return true;
    }
    return false;
}

std::vector<Room> allRooms() {
    std::vector<Room> rooms;
    for (int n = 1; n <= 12; ++n) rooms.push_back({0, n});
    for (int mode = 1; mode <= 2; ++mode)
        for (int n = 1; n <= 4; ++n) rooms.push_back({mode, n});
    return rooms;
}

std::string encode(const JobResult& r) {
    std::ostringstream out;
    out << "job " << roomName(r.plan.room) << ' ' << r.plan.seed << ' ' << r.plan.sessionSeconds
        << ' ' << r.plan.days << ' ' << r.plan.batchSeconds << ' ' << (r.ok ? 1 : 0) << ' '
        << r.bonus << ' ' << r.topUps << ' ' << r.doubleTimes << ' ' << r.cannonValue << ' '
        << r.skillUses << ' ' << r.rewardsClaimed << ' ' << r.skillNets << ' ' << r.skillFish << ' '
        << r.batches.size();
    for (const Batch& b : r.batches)
        out << ' ' << b.spent << ' ' << b.won << ' ' << b.shots << ' ' << b.catches << ' '
            << b.touches << ' ' << b.expected << ' ' << b.prizes << ' ' << b.stakes << ' '
            << (b.victory ? 1 : 0) << ' ' << b.day << ' ' << b.index;
    if (!r.ok) out << " error " << r.error;
    return out.str();
}

bool decode(const std::string& line, JobResult* r) {
    std::istringstream in(line);
    std::string tag;
    std::string room;
    int ok = 0;
    size_t count = 0;
    if (!(in >> tag) || tag != "job") return false;
    if (!(in >> room) || !parseRoom(room, &r->plan.room)) return false;
    if (!(in >> r->plan.seed >> r->plan.sessionSeconds >> r->plan.days >> r->plan.batchSeconds >>
          ok >> r->bonus >> r->topUps >> r->doubleTimes >> r->cannonValue >> r->skillUses >>
          r->rewardsClaimed >> r->skillNets >> r->skillFish >> count))
        return false;
    if (count > 1000000) return false;
    r->batches.assign(count, Batch{});
    for (Batch& b : r->batches) {
        int victory = 0;
        if (!(in >> b.spent >> b.won >> b.shots >> b.catches >> b.touches >> b.expected >>
              b.prizes >> b.stakes >> victory >> b.day >> b.index))
            return false;
        b.victory = victory == 1;
    }
    r->ok = ok == 1;
    if (!r->ok) {
        in >> tag;
        std::getline(in, r->error);
        if (!r->error.empty() && r->error.front() == ' ') r->error.erase(0, 1);
    }
    return true;
}

Batch batchBetween(const PlayStats& before, const PlayStats& after) {
    Batch b;
    b.spent = after.spent - before.spent;
    b.won = after.won - before.won;
    b.shots = after.shots - before.shots;
    b.catches = after.catches - before.catches;
    b.prizes = (after.matchCoins - before.matchCoins) + (after.duelCoins - before.duelCoins);
    b.stakes = after.duelStakes - before.duelStakes;
    // The rank is the last paid match's: it belongs to this batch only when a match was paid in it.
    const bool matchPaid = after.matches > before.matches;
    b.victory = after.duelsWon > before.duelsWon ||
                (matchPaid && after.matchRank >= 1 && after.matchRank <= 3);
    return b;
}

std::vector<JobPlan> planJobs(const std::vector<Room>& rooms, double hours,
                              const SessionModel& model, uint64_t seed, double batchSeconds,
                              bool skills, const std::string& catchTable) {
    std::vector<JobPlan> plans;
    const double perPlayer = model.sessionHours * model.days;
    if (rooms.empty() || hours <= 0 || perPlayer <= 0) return plans;
    // A hair under a whole number of players is that number: 2 hours of 0.1-hour players are 20.
    const int players = std::max(1, static_cast<int>(std::ceil(hours / perPlayer - 1e-9)));
    for (const Room& room : rooms) {
        for (int player = 0; player < players; ++player) {
            JobPlan plan;
            plan.room = room;
            plan.seed = static_cast<uint64_t>(SeedMixer::streamSeed(
                seed, SeedMixer::playerStream(room.mode, room.number, player)));
            plan.sessionSeconds = model.sessionHours * 3600;
            plan.days = model.days;
            plan.batchSeconds = batchSeconds;
            plan.skills = skills;
            plan.catchTable = catchTable;
            plans.push_back(plan);
        }
    }
    return plans;
}

namespace {

struct Child {
    pid_t pid = -1;
    // The reading end of the child's output pipe; runParallel closes it once the child is done.
    int out = -1;
    std::string text;
    // The job's place in the plans, and so in the results.
    size_t index = 0;
};

bool startChild(const std::vector<std::string>& command, const JobPlan& plan, Child* child) {
    std::vector<std::string> args = command;
    for (const std::string& a : {std::string("--play-job"), roomName(plan.room),
                                 std::to_string(plan.seed), std::to_string(plan.sessionSeconds),
                                 std::to_string(plan.days), std::to_string(plan.batchSeconds)})
        args.push_back(a);
    if (plan.skills) args.push_back("--skills");
    if (!plan.catchTable.empty()) {
        args.push_back("--catch-table");
        args.push_back(plan.catchTable);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    child->pid = pid;
    child->out = pipeEnds[0];
    return true;
}

}  // namespace

std::vector<JobResult> runParallel(const std::vector<JobPlan>& plans, int parallel,
                                   const std::vector<std::string>& command,
                                   const std::function<void(const std::string&)>& progress) {
    std::vector<JobResult> results(plans.size());
    std::vector<Child> running;
    size_t next = 0, done = 0;
    const auto start = std::chrono::steady_clock::now();
    double secondsDone = 0, secondsAll = 0;
    for (const JobPlan& s : plans) secondsAll += s.sessionSeconds * s.days;
    parallel = std::max(1, parallel);
    while (done < plans.size()) {
        while (next < plans.size() && static_cast<int>(running.size()) < parallel) {
            Child child;
            child.index = next;
            if (!startChild(command, plans[next], &child)) {
                results[next] = failed(plans[next], "could not start a job process");
                ++done;
            } else {
                running.push_back(child);
            }
            ++next;
        }
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const Child& c : running) fds.push_back({c.out, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 1000) <= 0) continue;
        for (size_t i = running.size(); i-- > 0;) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = running[i];
            char buffer[4096];
            const ssize_t n = read(c.out, buffer, sizeof(buffer));
            if (n > 0) {
                c.text.append(buffer, static_cast<size_t>(n));
                continue;
            }
            close(c.out);
            int status = 0;
            waitpid(c.pid, &status, 0);
            JobResult& r = results[c.index];
            const size_t at = c.text.rfind("job ");
            if (at == std::string::npos || !decode(c.text.substr(at), &r)) {
                r = failed(plans[c.index], "the job process ended without a result (status " +
                                               std::to_string(status) + ")");
            }
            r.plan = plans[c.index];
            ++done;
            secondsDone += plans[c.index].sessionSeconds * plans[c.index].days;
            const double elapsed =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double left =
                secondsDone > 0 ? elapsed * (secondsAll - secondsDone) / secondsDone : 0;
            char line[200];
            std::snprintf(line, sizeof(line),
                          "job %zu/%zu done: room %s, %.0f game s, %s; about %.0f s left", done,
                          plans.size(), roomName(r.plan.room).c_str(),
                          r.plan.sessionSeconds * r.plan.days, r.ok ? "ok" : r.error.c_str(), left);
            progress(line);
            running.erase(running.begin() + static_cast<long>(i));
        }
    }
    return results;
}

// A ratio of sums, so long batches weigh more than short ones: 90 won for 100 and 310 won for 300
// give 400 / 400 = 1.0.
void ratioInterval(const std::vector<Part>& batches, double* value, double* halfWidth) {
    double cost = 0, won = 0;
    for (const Part& b : batches) {
        cost += b.cost;
        won += b.won;
    }
    *value = cost > 0 ? won / cost : 0;
    *halfWidth = 0;
    const size_t n = batches.size();
    // A single batch says nothing about spread, so the half width stays 0; here that means
    // unknown, not exact.
    if (n < 2 || cost <= 0) return;
    // The ratio estimator's variance from the batch residuals won - R x cost.
    const double meanCost = cost / static_cast<double>(n);
    double squares = 0;
    for (const Part& b : batches) {
        const double residual = b.won - *value * b.cost;
        squares += residual * residual;
    }
    // In the example the residuals are -10 and 10, the squares sum to 200 and the variance is 200
    // / 1 / 2 = 100. With a mean cost of 200 the half width is 1.96 x 10 / 200 = 0.098.
    const double variance = squares / static_cast<double>(n - 1) / static_cast<double>(n);
    *halfWidth = 1.96 * std::sqrt(variance) / meanCost;
}

namespace {

// One session's (one player's day's) batches in order.
struct Session {
    std::vector<const Batch*> batches;
};

RoomReturn::Point pointOf(double at, const std::vector<Part>& parts) {
    RoomReturn::Point p;
    p.at = at;
    p.sessions = static_cast<int>(parts.size());
    ratioInterval(parts, &p.value, &p.halfWidth);
    return p;
}

}  // namespace

RoomReturn summarise(const Room& room, const std::vector<JobResult>& results) {
    RoomReturn r;
    r.room = room;
    std::vector<Batch> batches;
    std::vector<Session> sessions;
    double batchHours = 0;
    for (const JobResult& job : results) {
        if (!job.ok || !(job.plan.room == room)) continue;
        batches.insert(batches.end(), job.batches.begin(), job.batches.end());
        r.bonus += job.bonus;
        r.topUps += job.topUps;
        r.doubleTimes += job.doubleTimes;
        r.skillUses += job.skillUses;
        r.skillNets += job.skillNets;
        r.skillFish += job.skillFish;
        r.hours += job.plan.sessionSeconds * job.plan.days / 3600;
        r.cannonValue = job.cannonValue;
        r.players += 1;
        r.model = {job.plan.sessionSeconds / 3600, job.plan.days};
        batchHours = (room.mode == 1   ? GameScene::kMatchSeconds
                      : room.mode == 2 ? GameScene::kDuelSeconds
                                       : job.plan.batchSeconds) /
                     3600;
        std::vector<Session> days(static_cast<size_t>(std::max(0, job.plan.days)));
        for (const Batch& b : job.batches)
            if (b.day >= 0 && b.day < job.plan.days)
                days[static_cast<size_t>(b.day)].batches.push_back(&b);
        sessions.insert(sessions.end(), days.begin(), days.end());
    }
    std::vector<Part> perShot, allIn;
    for (const Batch& b : batches) {
        r.spent += b.spent;
        r.won += b.won;
        r.shots += b.shots;
        r.catches += b.catches;
        r.touches += b.touches;
        r.expected += b.expected;
        r.prizes += b.prizes;
        r.stakes += b.stakes;
        r.wins += b.victory ? 1 : 0;
        perShot.push_back({static_cast<double>(b.won), static_cast<double>(b.spent)});
        allIn.push_back(
            {static_cast<double>(b.won + b.prizes), static_cast<double>(b.spent + b.stakes)});
    }
    if (r.spent > 0) r.expected /= static_cast<double>(r.spent);
    r.batches = static_cast<int>(batches.size());
    ratioInterval(perShot, &r.value, &r.halfWidth);
    ratioInterval(allIn, &r.allIn, &r.allInHalfWidth);

    // The return of a session cut short after its first j + 1 batches, over every session that
    // lasted that long; and of each day over the players.
    size_t longest = 0;
    for (const Session& s : sessions) longest = std::max(longest, s.batches.size());
    for (size_t j = 0; j < longest; ++j) {
        std::vector<Part> parts;
        for (const Session& s : sessions) {
            if (s.batches.size() <= j) continue;
            Part part;
            for (size_t k = 0; k <= j; ++k) {
                part.won += static_cast<double>(s.batches[k]->won);
                part.cost += static_cast<double>(s.batches[k]->spent);
            }
            parts.push_back(part);
        }
        // A single room's last batch ends with the session, a game's with the game.
        const double at = static_cast<double>(j + 1) * batchHours;
        r.bySessionLength.push_back(
            pointOf(room.mode == 0 ? std::min(at, r.model.sessionHours) : at, parts));
    }
    for (int day = 0; day < r.model.days; ++day) {
        std::vector<Part> parts;
        for (size_t i = static_cast<size_t>(day); i < sessions.size();
             i += static_cast<size_t>(r.model.days)) {
            Part part;
            for (const Batch* b : sessions[i].batches) {
                part.won += static_cast<double>(b->won);
                part.cost += static_cast<double>(b->spent);
            }
            parts.push_back(part);
        }
        r.byDay.push_back(pointOf(day + 1, parts));
    }
    return r;
}

}  // namespace PlayLab
