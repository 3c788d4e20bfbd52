// GameScene's robot driver for a match: each robot seat picks the biggest fish in view, pauses
// now and then to change its multiplier, takes skill cannons if it is a VIP, and fires every 12
// frames at its target unless it waits for coins.
#include "app/Random.h"
#include "fish/Fish.h"
#include "fish/FishLayer.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"

using namespace tide;

// Like RobotcannonAimAt, uses cannonLayer without a check, so the caller has to make sure it
// exists, as fireMatchRobots does.
int GameScene::RobotCannonShootTo(const Vec2& point, int seat) {
    return cannonLayer->RobotshootTo(point, static_cast<char>(seat));
}

void GameScene::RobotcannonAimAt(const Vec2& point, int seat) {
    cannonLayer->aimAtRobot(point, static_cast<char>(seat));
}

// Works in three passes: targets, pauses, then skills. A seat without a target gets one at once;
// the others choose afresh on every 50th call. The shared counter is reset after the loop, so all
// seats get their turn on that call.
void GameScene::driveMatchRobots() {
    if (!fishLayer || !cannonLayer) return;
    robotCheckCount += 1;
    for (int s = 0; s < 4; ++s) {
        if (bRobotPos[s] && (robotCheckCount > 49 || !fishLayer->robotTargets[s])) {
            CheckRobotShoot(s);
        }
    }
    if (robotCheckCount > 49) robotCheckCount = 0;

    for (int s = 0; s < 4; ++s) {
        if (!bRobotPos[s]) continue;
        CannonLayer::RobotSeat& seat = cannonLayer->robotSeat(s);
        robotPauseTimer[s] += 1;
        // With a pause due at 300, the seat stops and changes its multiplier on step 300 and
        // resumes on step 400, when the timer restarts with a new wait. Equality works because the
        // timer rises by one a step.
        if (robotPauseTimer[s] == robotPauseAt[s]) {
            seat.paused = true;
            cannonLayer->changeRobotBase(static_cast<char>(s));
        } else if (robotPauseTimer[s] == robotPauseAt[s] + 100) {
            robotPauseTimer[s] = 0;
            seat.paused = false;
            robotPauseAt[s] = static_cast<int>(Random::uniform01() * 2500 + 300);
        }
    }

    for (int s = 0; s < 4; ++s) {
        if (!bRobotPos[s] || bRobotVip[s] <= 0) continue;
        const CannonLayer::RobotSeat& seat = cannonLayer->robotSeat(s);
        robotSkillTimer[s] += 1;
        if (robotSkillTimer[s] == robotSkillAt[s]) {
            // r runs from 0 to 74, so the three skills have 25 values each and equal odds.
            const int r = static_cast<int>(Random::uniform01() * 75);
            if (r < 25) {
                cannonLayer->changeRobotEx(static_cast<char>(s), true, 0);
                // The end is measured on the same timer as the start, at 60 steps per unit in the
                // table: a start at 800 and a time of 5 end at 1100. The time must be above zero,
                // or the timer would already be past the end mark.
                robotSkillEnd[s] =
                    robotSkillAt[s] + 60 * cannonLayer->skillLevels().fwpTime[seat.areaLevel];
            } else if (r < 50) {
                cannonLayer->changeRobotEx(static_cast<char>(s), true, 1);
                robotSkillEnd[s] =
                    robotSkillAt[s] + 60 * cannonLayer->skillLevels().jgpTime[seat.laserLevel];
            } else if (r <= 74) {
                cannonLayer->changeRobotEx(static_cast<char>(s), true, 2);
                robotSkillEnd[s] = robotSkillAt[s] + 300;
            } else {
                robotSkillTimer[s] = 0;
                robotSkillAt[s] = static_cast<int>(Random::uniform01() * 1500 + 500);
            }
        } else if (robotSkillTimer[s] == robotSkillEnd[s]) {
            // The next skill comes 500 to about 2000 steps after this one ends, and the false flag
            // takes the skill cannon back.
            robotSkillTimer[s] = 0;
            robotSkillAt[s] = static_cast<int>(Random::uniform01() * 1500 + 500);
            cannonLayer->changeRobotEx(static_cast<char>(s), false, 66);
        }
    }
}

void GameScene::fireMatchRobots() {
    if (!fishLayer || !cannonLayer) return;
    matchFireSteps += 1;
    if (matchFireSteps < 3) return;
    matchFireSteps = 0;
    const float w = visibleSize.width, h = visibleSize.height;
    for (int s = 0; s < 4; ++s) {
        if (!bRobotPos[s]) continue;
        Fish* target = fishLayer->robotTargets[s];
        const CannonLayer::RobotSeat& seat = cannonLayer->robotSeat(s);
        // A dead fish is skipped but not replaced here; the seat holds its fire until
        // driveMatchRobots chooses again.
        if (!target || target->dead || seat.paused) continue;
        const Vec2 p = target->getCollisionPoint();
        if (p.x > 1 && p.y > 1 && p.x < w - 1 && p.y < h - 1) {
            if (!seat.waitingTopUp) {
                RobotCannonShootTo(p, s);
                RobotcannonAimAt(p, s);
            }
        } else {
            // A fish at or beyond the edge is given up straight away, and the new target is shot
            // at in the next round at the earliest.
            CheckRobotShoot(s);
        }
    }
}
