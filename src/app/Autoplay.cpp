/*
 * Plays the game by itself, by sending one synthetic finger through the event dispatcher to
 * whatever screen is running. A scheduled callback first lifts the last tap, then notices a change
 * of screen, then hands the frame to the first helper that claims it: shop, account, match and
 * skill steps come before the plain shooting or hall walking here. All of them share one state
 * record, whose frame counter starts again on each new screen and paces the touches. The route
 * word chosen there decides which way to play is entered from the hall. It also builds the run's
 * statistics line.
 */
#include "app/Autoplay.h"

#include <utility>
#include <vector>

#include "account/GameBegin.h"
#include "app/AutoplayAccount.h"
#include "app/AutoplayMatch.h"
#include "app/AutoplayShop.h"
#include "app/AutoplaySkills.h"
#include "app/Random.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishLayer.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "hall/GameHallLayer1.h"
#include "hall/HallBase.h"
#include "hall/HallRoom.h"
#include "shop/Gongxi.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/Scheduler.h"
#include "tide/scene/Label.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"

using namespace tide;

namespace {

constexpr int kTouchId = 7;

// Two kinds of touch share the one finger: `pressed` is a tap that tick() lifts on the next frame,
// `holding` a finger that play() keeps on a fish for many frames. At most one touch may be down at
// a time, as both use kTouchId.
struct AutoplayState {
    int room = 0;
    int framesOnScreen = 0;
    Node* screen = nullptr;  // compared only, never dereferenced after it changes
    bool holding = false;
    bool pressed = false;  // a tap's finger is down; it lifts on the next frame
    Vec2 pressedAt;
    int holdFrames = 0;
    Fish* target = nullptr;  // only while it is in the running scene's fish list
    bool leaving = false;
    bool roomRefused = false;  // the room list said no: the hall's quick entry instead
    std::vector<std::string> route{"single"};
    size_t step = 0;           // the route's word now
    bool visitedGame = false;  // a play scene since the hall was last seen
    int roomVisits = 0;
    int hallVisits = 0;
};

// One record for the whole run. Its address is also the scheduler key in start() and stop(), so it
// is reset by assignment and never replaced by another object.
AutoplayState& state() {
    static AutoplayState s;
    return s;
}

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// The screens are told apart by the type of the scene's first child; null while there is no scene
// or it is still empty.
Node* rootLayer() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

// Parents come before their children, in child order, and this order decides which item tapItem()
// takes. An invisible node hides its whole subtree, while a disabled item is left out but its
// children are still searched.
void collectItems(Node* node, std::vector<MenuItem*>* out) {
    if (!node->isVisible()) return;
    if (auto* item = dynamic_cast<MenuItem*>(node)) {
        if (item->isEnabled()) out->push_back(item);
    }
    for (Node* child : node->getChildren()) collectItems(child, out);
}

// A name must match exactly, a label only has to contain the text: "start" also fits a direct
// child label reading "restart".
bool labelled(MenuItem* item, const std::string& text) {
    if (item->getName() == text) return true;
    for (Node* child : item->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) {
            if (label->getString().find(text) != std::string::npos) return true;
        }
    }
    return false;
}

Vec2 worldCentre(Node* node) {
    const Size s = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Vec2(s.width / 2, s.height / 2));
}

// A tap: the finger goes down now and lifts on the next frame.
void press(const Vec2& at) {
    AutoplayState& s = state();
    // The finger may still be following a fish. That touch has to end first, or a second one would
    // begin under the same id.
    if (s.holding) {
        dispatcher()->handleTouchEnded(kTouchId, s.pressedAt);
        s.holding = false;
    }
    dispatcher()->handleTouchBegan(kTouchId, at);
    s.pressed = true;
    s.pressedAt = at;
}

// Taps the first enabled menu item under `root` labelled `text` (any item for an empty text).
bool tapItem(Node* root, const std::string& text) {
    std::vector<MenuItem*> items;
    collectItems(root, &items);
    for (MenuItem* item : items) {
        if (text.empty() || labelled(item, text)) {
            press(worldCentre(item));
            return true;
        }
    }
    return false;
}

// The fish may have been destroyed since it was chosen, so the pointer is only compared with the
// list's entries, and read once it is found there. In a visible area of 1280 x 720 the fish must
// lie strictly between 20 and 1150 across and between 120 and 700 up.
bool liveTarget(GameScene* scene, Fish* fish) {
    if (!fish || !scene->getFishLayer()) return false;
    const Size v = Director::getInstance()->getVisibleSize();
    for (Fish* f : scene->getFishLayer()->fishList) {
        if (f != fish) continue;
        if (f->dead) return false;
        const Vec2 p = f->getCollisionPoint();
        // Not under the right-hand menu: a tap there would press its buttons (the settings fan).
        return p.x > 20 && p.y > 120 && p.x < v.width - 130 && p.y < v.height - 20;
    }
    return false;
}

Fish* chooseTarget(GameScene* scene) {
    std::vector<Fish*> live;
    for (Fish* f : scene->getFishLayer()->fishList) {
        if (liveTarget(scene, f)) live.push_back(f);
    }
    if (live.empty()) return nullptr;
    // The skills' choice goes first. Otherwise the draw is scaled to an index: with 4 live fish,
    // 0.6 gives 2.4 and so entry 2. The index stays in range because the draw is taken to be below
    // 1.
    if (Fish* wanted = AutoplaySkills::preferredTarget(scene, live)) return wanted;
    return live[static_cast<size_t>(Random::uniform01() * static_cast<float>(live.size()))];
}

// The route must not be empty, or the remainder would divide by zero; setRoute() and the default
// value see to that.
const std::string& routeWord(const AutoplayState& s) {
    return s.route[s.step % s.route.size()];
}

void nextStep(AutoplayState& s) {
    s.step = (s.step + 1) % s.route.size();
}

// One frame in a room. The order matters: an open confirmation box blocks everything else, leaving
// comes before shooting, and a running hold is finished before a new fish is chosen.
void play(GameScene* scene, AutoplayState& s) {
    if (!scene->isPlaying()) return;
    // A match is played to its end: no leaving.
    const bool mayLeave = GameScene::cGameType == 0;
    if (Node* box = scene->getChildByTag(GameScene::kLeaveBoxTag)) {
        // The confirm button, touched; without its picture there is none, so its action.
        if (s.framesOnScreen % 20 == 0 && !tapItem(box, GameScene::kConfirmName)) scene->queding();
        return;
    }
    // Leaving takes several passes. If visitFrames() gives 1500 and no helper takes the frames,
    // the settings button is tapped at frame 1520, the quit button at 1560, and the box is
    // confirmed at 1580.
    if (mayLeave && s.framesOnScreen > AutoplaySkills::visitFrames(s.roomVisits) &&
        AutoplaySkills::mayLeave(scene)) {
        // Time to go: the settings button opens its fan, the quit button there asks, the
        // confirmation box's button leaves (handled above once the box is up).
        if (s.holding) {
            dispatcher()->handleTouchEnded(kTouchId, s.pressedAt);
            s.holding = false;
        }
        // The 40 frames between touches leave the fan time to open before the quit button is
        // looked for.
        if (s.framesOnScreen % 40 != 0) return;
        if (!s.leaving) {
            s.leaving = true;
            if (!tapItem(scene, GameScene::kSettingsName)) scene->GameQuit();
        } else if (!tapItem(scene, GameScene::kQuitName)) {
            scene->GameQuit();
        }
        return;
    }
    // Now and then a multiplier button, touched where it stands.
    if (s.framesOnScreen % 600 == 300) {
        if (tapItem(scene->getCannonLayer(), Random::uniform01() < 0.6f
                                                 ? CannonLayer::kPlusName
                                                 : CannonLayer::kMinusName)) {
            return;
        }
    }
    if (s.holding) {
        // Each frame moves the finger to the fish's present place. The hold ends when the count
        // runs out or the fish dies, vanishes or leaves the allowed area; the touch then ends at
        // the last place it was seen.
        if (--s.holdFrames > 0 && liveTarget(scene, s.target)) {
            s.pressedAt = s.target->getCollisionPoint();
            dispatcher()->handleTouchMoved(kTouchId, s.pressedAt);
            return;
        }
        dispatcher()->handleTouchEnded(kTouchId, s.pressedAt);
        s.holding = false;
        return;
    }
    // With the finger free, a new shot starts only on every sixth frame.
    if (s.framesOnScreen % 6 != 0) return;
    s.target = chooseTarget(scene);
    if (!s.target) return;
    const Vec2 at = s.target->getCollisionPoint();
    dispatcher()->handleTouchBegan(kTouchId, at);
    s.pressedAt = at;
    if (Random::uniform01() < 0.5f) {
        s.holding = true;  // hold and follow the fish for a while
        // Between 30 and 89 frames.
        s.holdFrames = 30 + static_cast<int>(Random::uniform01() * 60);
    } else {
        s.pressed = true;  // a tap
    }
}

// The hall by touch: the single-play card of the carousel, then the room in the middle of the
// list; when that room will not open (locked, or the cannon is below its floor) the pop-up is
// closed and the start button's quick entry taken.
void walkHall(HallBase* hall, AutoplayState& s) {
    if (routeWord(s) == "duel") {
        if (AutoplayMatch::walkDuelHall(hall) == AutoplayMatch::HallStep::Refused) nextStep(s);
        return;
    }
    if (routeWord(s) == "match") {
        if (AutoplayMatch::walkHall(hall) == AutoplayMatch::HallStep::Refused) nextStep(s);
        return;
    }
    const Size v = Director::getInstance()->getVisibleSize();
    if (hall->getChildByTag(GameHallLayer1::kPopupTag)) {
        // Remembered until the screen changes, so that the next passes take the start button and
        // don't tap the same refused room again.
        s.roomRefused = true;
        press(Vec2(20, v.height / 2));  // a tap anywhere closes it
        return;
    }
    GameHallLayer1* list = hall->getRoomList();
    if (list->isVisible() && list->getPositionY() == 0) {
        press(s.roomRefused ? worldCentre(hall->startButton()) : list->listCentre());
        return;
    }
    HallRoom* carousel = hall->getHallRoom();
    // Touches wait until the carousel is in place and at rest, since the fixed points below fit
    // only that position.
    if (!carousel->isVisible() || carousel->getPositionY() != 0 || HallBase::isMoveing) return;
    switch (carousel->getCurrentIndex()) {
        case 0:  // single play in front
            press(Vec2(v.width / 2, v.height / 4 + 100));
            break;
        case 1:  // single play waits on the right
            press(Vec2(0.825f * v.width, 0.3f * v.height));
            break;
        default:  // and on the left
            press(Vec2(0.175f * v.width, 0.3f * v.height));
            break;
    }
}

// Runs once per scheduler call. The lift comes first, so a tap ends even if the screen has changed
// in between.
void tick(float) {
    AutoplayState& s = state();
    if (s.pressed) {
        dispatcher()->handleTouchEnded(kTouchId, s.pressedAt);
        s.pressed = false;
    }
    Node* layer = rootLayer();
    if (layer != s.screen) {
        // The route moves on only when a hall follows a room that was really played; the first
        // hall after the start screen keeps the first word.
        if (s.visitedGame && dynamic_cast<HallBase*>(layer)) {
            s.visitedGame = false;
            nextStep(s);
        }
        // What was remembered about the old screen is dropped here, above all the fish pointer,
        // while the visit counters and the route live on.
        s.screen = layer;
        s.framesOnScreen = 0;
        s.holding = false;
        s.leaving = false;
        s.target = nullptr;
        s.roomRefused = false;
        s.roomVisits += dynamic_cast<GameScene*>(layer) != nullptr;
        s.hallVisits += dynamic_cast<HallBase*>(layer) != nullptr;
    }
    ++s.framesOnScreen;
    if (!layer) return;
    if (auto* scene = dynamic_cast<GameScene*>(layer)) {
        if (AutoplayShop::room(scene, s.roomVisits, s.framesOnScreen)) return;
        s.visitedGame = true;
        if (AutoplayAccount::room(scene, s.framesOnScreen, s.roomVisits == 1)) return;
        if (GameScene::cGameType != 0 && AutoplayMatch::play(scene, s.framesOnScreen)) return;
        if (AutoplaySkills::room(scene, s.framesOnScreen)) return;
        play(scene, s);
        return;
    }
    // Outside the rooms a step is taken at frames 30, 60, 90 and so on, which gives each touch
    // time to show its effect. The helpers' arrival flag is thus true only on a hall's first pass.
    if (s.framesOnScreen % Autoplay::kFramesPerScreen != 0) return;
    if (auto* start = dynamic_cast<GameBegin*>(layer)) {
        if (AutoplayAccount::startScreen(start)) return;
        // Without the start button's picture there is no button to touch; its action instead.
        if (!tapItem(layer, "start")) start->goXiuxian();
    } else if (auto* hall = dynamic_cast<HallBase*>(layer)) {
        if (AutoplayAccount::hall(hall, s.framesOnScreen == Autoplay::kFramesPerScreen)) return;
        if (AutoplayShop::hall(hall, s.hallVisits)) return;
        if (AutoplaySkills::hall(hall, s.framesOnScreen == Autoplay::kFramesPerScreen)) return;
        walkHall(hall, s);
    }
}

}  // namespace

// The leading :: picks the file's own function; without it the member would call itself.
void Autoplay::press(const Vec2& at) {
    ::press(at);
}

bool Autoplay::tapItem(Node* root, const std::string& text) {
    return ::tapItem(root, text);
}

Vec2 Autoplay::worldCentre(Node* node) {
    return ::worldCentre(node);
}

// Only the first message found is looked at. One that is already closing, or of a kind that a tap
// doesn't close, gives false, and the caller carries on with its other steps.
bool Autoplay::closeMessage(Node* root) {
    Gongxi* message = find<Gongxi>(root);
    if (!message || message->isClosing() || !Gongxi::closesByTap(message->getKind())) return false;
    press(worldCentre(message));
    return true;
}

void Autoplay::start(int room) {
    // The route is saved over the reset because setRoute() is called before start(); the step goes
    // back to the first word.
    std::vector<std::string> route = state().route;
    state() = AutoplayState{};
    AutoplayAccount::reset();
    AutoplayShop::reset();
    AutoplaySkills::reset();
    state().room = room;
    state().route = route;
    Director::getInstance()->getScheduler()->schedule(tick, &state(), 0.0f, "autoplay");
}

bool Autoplay::isRouteWord(const std::string& word) {
    return word == "single" || word == "match" || word == "duel";
}

// An empty route becomes "single", which keeps the route's length above zero for the remainders
// taken from it.
void Autoplay::setRoute(const std::vector<std::string>& route) {
    state().route = route.empty() ? std::vector<std::string>{"single"} : route;
    state().step = 0;
}

void Autoplay::stop() {
    // Name and key must be the same pair that start() scheduled with.
    Director::getInstance()->getScheduler()->unschedule("autoplay", &state());
}

// Space-separated key=value pairs after "stats:", such as "shots=120 catches=45". The closing
// coins and diamonds are read from the stored value files at the time of the call, the other game
// figures from PlayStats.
std::string Autoplay::statsLine() {
    const PlayStats& p = PlayStats::current();
    std::string stats =
        "stats: frames=" + std::to_string(Director::getInstance()->getTotalFrames());
    stats += " shots=" + std::to_string(p.shots);
    stats += " catches=" + std::to_string(p.catches);
    stats += " coins_start=" + std::to_string(p.coinsStart);
    stats += " coins_end=" + std::to_string(StaticFunc::getInstance()->getFileData("quzer.txt"));
    stats += " spent=" + std::to_string(p.spent);
    stats += " won=" + std::to_string(p.won);
    stats += " fish_spawned=" + std::to_string(p.fishSpawned);
    stats += " purchases=" + std::to_string(p.purchases);
    stats += " credited=" + std::to_string(p.credited);
    stats += " logins=" + std::to_string(p.logins);
    stats += " registrations=" + std::to_string(p.registrations);
    stats += " redeemed=" + std::to_string(p.redeemed);
    stats += " announcements=" + std::to_string(p.announcements);
    stats += " matches=" + std::to_string(p.matches);
    stats += " match_rank=" + std::to_string(p.matchRank);
    stats += " match_coins=" + std::to_string(p.matchCoins);
    const int diamondsEnd = StaticFunc::getInstance()->getFileData("quzopl.txt");
    const std::pair<const char*, long long> skillFields[] = {
        {"skills", p.skills},
        {"double_times", p.doubleTimes},
        {"missions", p.missions},
        {"rooms_unlocked", p.roomsUnlocked},
        {"unlocks", p.unlocks},
        {"upgrades", p.upgrades},
        {"bonus", p.bonus},
        {"diamonds_start", p.diamondsStart},
        {"diamonds_end", diamondsEnd},
        {"diamonds_spent", p.diamondsSpent},
        {"diamonds_won", p.diamondsWon},
    };
    for (const auto& field : skillFields) {
        stats += std::string(" ") + field.first + "=" + std::to_string(field.second);
    }
    stats += " duels=" + std::to_string(p.duels);
    stats += " duels_won=" + std::to_string(p.duelsWon);
    stats += " duel_stakes=" + std::to_string(p.duelStakes);
    stats += " duel_coins=" + std::to_string(p.duelCoins);
    stats += " skill_nets=" + std::to_string(p.skillNets);
    stats += " skill_fish=" + std::to_string(p.skillFish);
    return stats;
}
