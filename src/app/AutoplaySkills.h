#pragma once

#include <vector>

class Fish;
class GameScene;
class HallBase;

// The built-in player's steps for skills, double time, missions and the hall's unlocking
// screens, called from Autoplay's tick:
// - each hall visit: the multiplier screen (a drag to the next card, a tap on it), the
//   skill-cannon screen (both upgrades, the page arrow), notices tapped away, exit buttons;
// - in a room: a skill in turn every few seconds while diamonds last (some are kept for the
//   golden fish, which gets the lock and the speed-up), the online button now and then, the VIP
//   notice's confirm, notices tapped away; targets: the golden fish first, then the kinds the
//   missions still want;
// - every other visit from the third on lasts 90 s, and no visit ends during double time.
namespace AutoplaySkills {

void reset();
// One step in the hall, every screen tick; `arrived` on the first tick of a visit. False when
// the walk into a room may go on.
bool hall(HallBase* hall, bool arrived);
// Every frame in a room; true when it took the frame.
bool room(GameScene* scene, int framesOnScreen);
// The fish to aim at among `live` in a single room, null for any.
Fish* preferredTarget(GameScene* scene, const std::vector<Fish*>& live);
// Frames the visit-th room visit (1, 2, ...) lasts, and whether it may end now.
int visitFrames(int visit);
bool mayLeave(GameScene* scene);

}  // namespace AutoplaySkills
