#pragma once

#include <string>

class GameBegin;
class GameScene;
class HallBase;

// The built-in player's account and server steps, called from Autoplay's tick:
// - the start screen: with an account server and no stored id, REGISTER an account made from the
//   run's seed (RANDOM if the server refuses it), then LOG IN; with a stored id, LOG IN; without
//   a server, or when logging in fails, the start button as a guest;
// - the hall: the profile on the first visit (the dice, an avatar, confirm); on each later visit
//   one feature in turn: a redeem code (the built-in one, then the setting
//   `autoplay_redeem_code`), the announcement, the service panel, free gold; any announcement or
//   service panel that is up gets closed;
// - the first room: the help and gift items of the settings fan, once.
// Text goes into the focused EditBox, as a keyboard would send it.
namespace AutoplayAccount {

void reset();
// One step on the start screen, every screen tick; false once the start button is due.
bool startScreen(GameBegin* begin);
// One step in the hall, every screen tick; `arrived` on the first tick of a visit. False when
// the hall's own walk (into a room) may go on.
bool hall(HallBase* hall, bool arrived);
// Every frame in a room; true when it took the frame.
bool room(GameScene* scene, int framesOnScreen, bool firstRoom);

}  // namespace AutoplayAccount
