#pragma once

class GameScene;
class HallBase;

// The autoplay player's match: from the hall's carousel to the match card, on the match page
// by its arrows to the room the quick choice names, ENTER; in the match it shoots like in a
// single room but never quits, slides the scoreboard in and out once early on, and presses the
// results' and the wheel offer's buttons at the end.
namespace AutoplayMatch {

enum class HallStep { Walking, Refused };
// One look at the hall (every Autoplay::kFramesPerScreen frames).
HallStep walkHall(HallBase* hall);
// One frame in a match scene; true when it used the frame (the shooting player rests).
bool play(GameScene* scene, int framesOnScreen);

}  // namespace AutoplayMatch
