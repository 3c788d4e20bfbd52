#pragma once

class GameScene;
class HallBase;

// The autoplay player's matches and duels. A match: from the hall's carousel to the match card,
// on the match page by its arrows to the room the quick choice names, ENTER; in the match it
// shoots like in a single room but never quits, slides the scoreboard in and out once early on,
// and presses the results' and the wheel offer's buttons at the end. A duel: the duel card, on
// the duel page a tap on another card (it only selects) and two on the quick-choice card (select,
// enter); the duel is played to its end and the results' confirm pressed.
namespace AutoplayMatch {

enum class HallStep { Walking, Refused };
// One look at the hall (every Autoplay::kFramesPerScreen frames) on the way to a match or duel.
HallStep walkHall(HallBase* hall);
HallStep walkDuelHall(HallBase* hall);
// One frame in a match or duel scene; true when it used the frame (the shooting player rests).
bool play(GameScene* scene, int framesOnScreen);

}  // namespace AutoplayMatch
