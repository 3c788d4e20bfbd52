#pragma once

#include <functional>

namespace tide {
class Node;
}

// Rules that keep a tap or a key on what the player meant. The back key and every touch go to
// the topmost listener first (scene-graph priority follows the drawing order), so a pop-up that
// takes them here keeps them from the screen behind it.

// The keys belong to `owner` while it is shown (it and every ancestor visible): the back key runs
// `onBack` (nothing when empty), and neither it nor any other key (the desktop's play keys) reaches
// the screen behind. A hidden owner lets them by. The owner is a focus scope too: while it is
// shown, the focus ring moves among its own buttons.
void takeBackKey(tide::Node* owner, std::function<void()> onBack);
// Whether an owner of the keys (takeBackKey) is running and shown: a pop-up stands over the
// screen, and a pad's aim and fire, which are not keys, must leave the screen behind alone too.
bool keysAreTaken();

// A touch that begins on `control` (inside its bounding box, while it is shown) is claimed and
// swallowed: a panel over the water is not a place to shoot at.
void claimTouchesOn(tide::Node* control);

// Every touch that begins within `seconds` of the call is swallowed, so the second click of a
// double click on the screen before cannot press whatever stands at the same place on `scene`.
void ignoreTouchesAtFirst(tide::Node* scene, float seconds);
