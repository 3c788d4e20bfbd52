// The wall pass and the collision pass of the play scene: bullets bounce, special bullets end
// their flight, bullets and nets meet fish, fish are caught and area and laser shots are paid.
#include <algorithm>
#include <cmath>

#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishLayer.h"
#include "fish/FishNets.h"
#include "game/BossMission.h"
#include "game/CannonLayer.h"
#include "game/FishReaches.h"
#include "game/GameScene.h"
#include "game/Mission.h"
#include "game/PlayStats.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Ref.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"
#include "weapons/Bullet.h"
#include "weapons/FishingNet.h"
#include "weapons/ShotKinds.h"
#include "weapons/Weapon.h"

using namespace tide;

namespace {

// Runs the hit tests of the play scene in two passes that share state through flags on bullets and
// nets. The wall pass, checkOutWall, ends the flight of shots that reached their goal and charges
// lasers that left the screen. The collision pass then opens nets for arrived shots, tests the
// remaining ones against the fish, and lets collideNets work on each untested net. Catches made by
// bullets, lasers and nets go through onFishCaught, which updates missions, targets and chained
// fish. Both passes take the seats from visitedSeats, so robots come before the player.
constexpr int kPlayer = ShotKinds::kPlayerSeat;

// The hit limit of an area net or a laser beam of level 1..5: the station's table.
int hitLimit(const CannonLayer* station, int level) {
    // Levels outside 1..5 are pulled to the nearest end, so the index stays within 0..4: level 0
    // reads entry 0, level 3 entry 2 and level 9 entry 4.
    const int i = level < 1 ? 0 : (level > 5 ? 4 : level - 1);
    return station->skillLevels().fwpFishNum[i];
}

// Takes a skill shot's `multiplier` times its `hits` (the fish it tried, plus one) from the
// player, never more than the balance.
void chargeSkillShot(int multiplier, int hits, bool addExp) {
    // The statistics count fish, so the extra one in `hits` is taken off, while the price keeps
    // it. With multiplier 100, 4 hits and a balance of 250, skillFish grows by 3, the cost is 400,
    // and 250 is taken and recorded as spent.
    PlayStats::current().skillNets += 1;
    PlayStats::current().skillFish += hits - 1;
    const int cost = multiplier * hits;
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    const int paid = cost <= coins ? cost : coins;
    CannonLayer::GameCoinRefresh(-paid, addExp, false, kPlayer);
    PlayStats::current().spent += paid;
}

int cannonValue(int cannonIndex) {
    // An index outside the 20 cannon values yields 0, which makes a skill shot priced by it cost
    // nothing.
    return cannonIndex >= 0 && cannonIndex < 20 ? CannonLayer::cBeiShu[cannonIndex] : 0;
}

// The screen is widened by the fish's own content size on each side: a fish 100 wide on a screen
// 1280 wide counts while its x lies strictly between -100 and 1380. Kinds above 25 skip the test
// and count as in view wherever they are.
bool fishInView(const Fish* fish, const Size& screen) {
    if (fish->kind > 25) return true;
    const Vec2 p = fish->fishSprite->getPosition();
    const Size s = fish->fishSprite->getContentSize();
    return -s.width < p.x && p.x < screen.width + s.width && -s.height < p.y &&
           p.y < screen.height + s.height;
}

// A bullet that can still hit a fish in this pass, with its place in world space, gathered once
// per pass so that the fish-by-bullet loop reads a compact list. The reference keeps a bullet that
// the pass ends alive until the pass is over.
struct ShotInFlight {
    RefPtr<Bullet> bullet;
    Vec2 at;
    float radius = 0;
    // Cleared when the shot hits, is used up or turns out to have ended, so later fish in the same
    // pass skip it without another look at the bullet.
    bool live = true;
};

// Sorts the usable bullets by seat. Area shots are left out because they meet fish through the net
// they open, in collideNets, and a laser that has reached its hit limit is left out too. The
// weapon's transform is fetched once, since the bullets' positions are all in its space.
void gatherShots(Weapon* weapon, const std::vector<int>& seats,
                 std::vector<ShotInFlight> (&shots)[ShotKinds::kSeats]) {
    const AffineTransform bulletSpace = weapon->getNodeToWorldTransform();
    for (int seat : seats) {
        for (Bullet* bullet : weapon->seatBullets[seat]) {
            const int kind = bullet->kind;
            if (bullet->ended || ShotKinds::isArea(kind) ||
                (ShotKinds::isLaser(kind) && bullet->spent)) {
                continue;
            }
            shots[seat].push_back(
                {RefPtr<Bullet>(bullet), bulletSpace.apply(bullet->getPosition()), bullet->radius});
        }
    }
}

}  // namespace

// The order matters in collideBullets: seats are tried in turn for a fish, so when several seats
// touch it in one pass, the robots get their chance before the player, who is appended last.
std::vector<int> GameScene::visitedSeats() const {
    std::vector<int> seats;
    for (int s = 0; s < 4; ++s) {
        if (bRobotPos[s]) seats.push_back(s);
    }
    seats.push_back(kPlayer);
    return seats;
}

void GameScene::checkOutWall() {
    Weapon* weapon = cannonLayer->getWeapon();
    for (Bullet* bullet : weapon->lockBullets) {
        // endPos is refreshed by collideBullets while the target lives. Once the fish is dead it
        // keeps the last point, and the bullet still ends there.
        if (!bullet->ended && bullet->getPosition().distance(bullet->endPos) < 20) {
            bullet->FanWeiMoveEnd();
        }
    }
    for (int seat : visitedSeats()) {
        const bool flip = seat == 0 && cGameType == 2;
        for (Bullet* bullet : weapon->seatBullets[seat]) {
            if (bullet->ended) continue;
            const int kind = bullet->kind;
            if (ShotKinds::bounces(kind)) {
                weapon->bounceOffWalls(bullet, visibleSize, flip);
            } else if (ShotKinds::isArea(kind)) {
                if (bullet->getPosition().distance(bullet->endPos) < 40) bullet->FanWeiMoveEnd();
            } else if (ShotKinds::isLaser(kind) && !bullet->arrived) {
                // A laser is judged by beginPos, not by its current position, and its price is
                // taken here because its hit count is complete once the flight ends. The `arrived`
                // test in the condition above keeps a laser that has already arrived from being
                // charged again.
                const Vec2 b = bullet->beginPos;
                if (b.x > visibleSize.width || b.y > visibleSize.height || b.x < 0 || b.y < 0) {
                    bullet->FanWeiMoveEnd();
                    const int multiplier = cannonValue(bullet->cannonIndex);
                    // In game type 0 the charge also passes the experience flag. In the other
                    // types a robot's laser costs the player nothing.
                    if (cGameType == 0) {
                        chargeSkillShot(multiplier, bullet->hits, true);
                    } else if (seat == kPlayer) {
                        chargeSkillShot(multiplier, bullet->hits, false);
                    }
                }
            }
        }
    }
}

void GameScene::checkOutCollision() {
    // Catches between the two passes kill fish but move none, so one measure serves both.
    FishReaches reaches(fishLayer->fishList);
    collideBullets(reaches);
    collideNets(reaches);
}

void GameScene::checkOutCollisionBetweenFishesAndBullet() {
    // Called by itself, this pass has to measure the fish anew; checkOutCollision shares one
    // measure between both passes instead.
    FishReaches reaches(fishLayer->fishList);
    collideBullets(reaches);
}

void GameScene::checkOutCollisionBetweenFishesAndFishingNet() {
    FishReaches reaches(fishLayer->fishList);
    collideNets(reaches);
}

// Runs after a successful beCaught. Mission progress belongs to game type 0, while releasing
// targets and locks belongs to the other types and to bullet catches. The chain part below applies
// to all types.
void GameScene::onFishCaught(Fish* fish, int seat, int cannonIndex, CatchCause cause) {
    if (cGameType == 0) {
        if (mission) mission->changeMisson(fish->kind);
        if (fish->kind == 25 && bossMission) bossMission->changeMisson();
    }
    if (cGameType != 0 && cause == CatchCause::Bullet) {
        // The robot's target is dropped so that its driver looks for a new one. The player's seat
        // has no entry in robotTargets, hence the range test.
        if (seat >= 0 && seat < 4) fishLayer->robotTargets[seat] = nullptr;
        const int locked = fishLayer->lockIndex;
        if (locked >= 0 && static_cast<size_t>(locked) < fishLayer->fishList.size() &&
            fishLayer->fishList[static_cast<size_t>(locked)] == fish) {
            cannonLayer->getWeapon()->removeButtleSD(0);
        }
    }
    if (!fish->chainAll && !fish->chainGroup) return;
    for (Fish* other : fishLayer->fishList) {
        // Chained fish are caught directly through beCaught, without a call back into onFishCaught
        // from here. That keeps the chain to one level and leaves the missions counting just the
        // fish that was hit.
        if (other == fish || other->dead) continue;
        if ((fish->chainAll && other->chainAll) || (fish->chainGroup && other->chainGroup)) {
            other->beCaught(false, static_cast<char>(cannonIndex), true, false,
                            static_cast<char>(seat), false);
        }
    }
    if (cause == CatchCause::Bullet) {
        // PlayPanZi reads these three fields 0.6 seconds later, not at the time of the catch.
        // There is one set of them, so another chain catch within that time replaces the values
        // shown.
        plateAmount = fish->payout;
        plateFactor = fish->groupCount;
        plateSeat = seat;
        scheduleOnce([this](float dt) { PlayPanZi(dt); }, 0.6f, "PlayPanZi");
    }
}

void GameScene::collideBullets(FishReaches& reaches) {
    Weapon* weapon = cannonLayer->getWeapon();
    std::vector<Fish*>& fishes = fishLayer->fishList;

    // Lock bullets home on their fish while it lives.
    for (Bullet* bullet : weapon->lockBullets) {
        const int index = bullet->lockIndex;
        // The index may be negative or lie beyond the list, in which case the bullet keeps its
        // present course.
        if (index < 0 || static_cast<size_t>(index) >= fishes.size()) continue;
        Fish* fish = fishes[static_cast<size_t>(index)];
        if (fish->dead) continue;
        const Vec2 p = fish->getCollisionPoint();
        bullet->endPos = p;
        bullet->setRotation(ShotKinds::angleFrom(p - bullet->getPosition()));
        // The step has a fixed length of 15 whatever the distance: with the fish 30 right and 40
        // up, the direction is (0.6, 0.8) and the step (9, 12).
        bullet->flyTo((p - bullet->getPosition()).getNormalized() * 15);
    }

    // Lock bullets that arrived open a net and try their catch.
    for (size_t i = 0; i < weapon->lockBullets.size();) {
        Bullet* bullet = weapon->lockBullets[i];
        if (bullet->ended || !bullet->arrived) {
            ++i;
            continue;
        }
        const int kind = bullet->kind;
        const int cannonIndex = bullet->cannonIndex;
        // The net opens whether or not the catch succeeds. The catch below is tried on the fish
        // locked at this moment, which is read from the layer and not from the bullet.
        nets->addNet(kind, bullet->getPosition(), cannonIndex, kPlayer, fishLayer->lockIndex);
        const int f = fishLayer->lockIndex;
        Fish* fish = f >= 0 && static_cast<size_t>(f) < fishes.size()
                         ? fishes[static_cast<size_t>(f)]
                         : nullptr;
        if (!fish || fish->dead ||
            !fish->beCaught(false, static_cast<char>(cannonIndex), false, false, kPlayer, false)) {
            weapon->end_SD(static_cast<int>(i), static_cast<char>(kind), kPlayer);
            continue;  // position i now holds the next bullet
        }
        onFishCaught(fish, kPlayer, cannonIndex, CatchCause::Bullet);
        // The remaining lock bullets have lost their purpose once the locked fish is caught. The
        // loop is left at once, since this call may change the list that `i` indexes.
        weapon->removeButtleSD(0);
        break;
    }

    const std::vector<int> seats = visitedSeats();
    // Special bullets at the end of their flight open their net.
    for (int seat : seats) {
        auto& list = weapon->seatBullets[seat];
        for (size_t i = 0; i < list.size();) {
            Bullet* bullet = list[i];
            // This runs before the shots are gathered, so a shot that has just opened its net is
            // no longer tested as a bullet. After `end` the index stays put and the same position
            // is examined again, as in the lock loop.
            if (!bullet->ended && bullet->arrived && bullet->kind >= 20 && bullet->kind <= 30) {
                nets->addNet(bullet->kind, bullet->getPosition(), bullet->cannonIndex, seat,
                             fishLayer->lockIndex);
                weapon->end(static_cast<int>(i), static_cast<char>(bullet->kind),
                            static_cast<char>(seat));
                continue;
            }
            ++i;
        }
    }

    // Fish against bullets.
    std::vector<ShotInFlight> shots[ShotKinds::kSeats];
    gatherShots(weapon, seats, shots);
    for (size_t f = 0; f < fishes.size(); ++f) {
        Fish* fish = fishes[f];
        if (fish->dead || !fishInView(fish, visibleSize)) continue;
        const FishReach reach = reaches.of(f);  // a copy: a catch may grow the list
        for (int seat : seats) {
            // A fish caught by an earlier seat this frame is neither caught nor paid again.
            if (fish->dead) break;
            // An ordinary bullet leaves this loop after its hit, so a seat spends at most one of
            // them on a given fish per pass. Lasers that fail to catch let the loop go on to the
            // seat's next shot.
            for (ShotInFlight& shot : shots[seat]) {
                if (!shot.live || !reach.touches(shot.at, shot.radius)) continue;
                Bullet* bullet = shot.bullet.get();
                if (bullet->ended) {  // ended by a catch's consequences earlier in this pass
                    shot.live = false;
                    continue;
                }
                const int kind = bullet->kind;
                const int cannonIndex = bullet->cannonIndex;
                if (ShotKinds::isLaser(kind)) {
                    // A laser touches the same fish over many frames. The list remembers whom it
                    // has met, so each fish gets one catch attempt per beam.
                    auto& hit = bullet->hitFish;
                    if (std::find(hit.begin(), hit.end(), fish) != hit.end()) continue;
                    hit.push_back(fish);
                    // `hits` is one more than the fish tried. With a limit of 5, four fish are
                    // tried, and the fifth one touched finds `hits` at 5 and marks the beam as
                    // spent.
                    if (bullet->hits >= hitLimit(cannonLayer, kind - 24)) {
                        bullet->spent = true;
                        shot.live = false;
                        break;
                    }
                    bullet->hits += 1;
                    if (fish->beCaught(true, static_cast<char>(cannonIndex), false, kind == 29,
                                       static_cast<char>(seat), false)) {
                        onFishCaught(fish, seat, cannonIndex, CatchCause::Laser);
                        break;  // this fish is gone for every later bullet
                    }
                    continue;
                }
                // The place is read before the catch, whose consequences can end bullets, and the
                // net opens there even when the fish escapes.
                const Vec2 at = bullet->getPosition();
                if (fish->beCaught(false, static_cast<char>(cannonIndex), false, false,
                                   static_cast<char>(seat), false)) {
                    onFishCaught(fish, seat, cannonIndex, CatchCause::Bullet);
                }
                nets->addNet(kind, at, cannonIndex, seat, fishLayer->lockIndex);
                shot.live = false;
                auto& list = weapon->seatBullets[seat];
                // The position is searched afresh because the catch may have changed the seat's
                // list. A bullet already gone from it is not ended a second time.
                const auto it = std::find(list.begin(), list.end(), bullet);
                if (it != list.end()) {
                    weapon->end(static_cast<int>(it - list.begin()), static_cast<char>(kind),
                                static_cast<char>(seat));
                }
                break;
            }
        }
    }
}

void GameScene::collideNets(FishReaches& reaches) {
    std::vector<Fish*>& fishes = fishLayer->fishList;
    for (size_t n = 0; n < nets->netList.size(); ++n) {
        FishingNet* net = nets->netList[n];
        if (net->tested) continue;
        const int kind = net->kind;
        const Vec2 at = net->getCollisionPoint();
        if (ShotKinds::bounces(kind)) {
            // Nets of bouncing bullets catch nothing here, as the bullet made its attempt on
            // impact. They just call NetShan on the living fish they touch.
            for (size_t f = 0; f < fishes.size(); ++f) {
                Fish* fish = fishes[f];
                if (!fish->dead && reaches.of(f).touches(at, net->radius)) {
                    fish->NetShan(kind == 30);
                }
            }
            net->tested = true;
            net->finished = true;
        } else if (ShotKinds::isArea(kind)) {
            const int limit = hitLimit(cannonLayer, kind - 19);
            for (size_t f = 0; f < fishes.size(); ++f) {
                Fish* fish = fishes[f];
                if (fish->dead || !reaches.of(f).touches(at, net->radius)) continue;
                // Tested after the touch test, so fish out of reach do not use up the limit. Fish
                // are tried in list order, and those beyond the limit go untried.
                if (net->hits >= limit) break;
                net->hits += 1;
                if (fish->beCaught(true, static_cast<char>(CannonLayer::_type), false, kind == 24,
                                   net->seat, false)) {
                    if (net->lockIndex >= 0) cannonLayer->getWeapon()->removeButtleSD(0);
                    onFishCaught(fish, net->seat, CannonLayer::_type, CatchCause::AreaNet);
                }
            }
            // Marking the net as tested gives it a single round of catches and a single charge,
            // even if it stays in the list for later frames. The charge follows the loop because
            // it needs the final hit count.
            net->tested = true;
            net->finished = true;
            if (cGameType == 0 || net->seat == kPlayer) {
                chargeSkillShot(cannonValue(net->cannonIndex), net->hits, true);
            }
        }
    }
}
