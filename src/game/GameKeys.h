#pragma once

class GameScene;
namespace tide {
class Node;
}

// The play keys of the desktop: minus and plus switch the multiplier, 1 to 6 press the six skill
// buttons, L the lock, P the paytable's button. A key presses the station's own button, so it
// costs, refuses and sounds exactly as a touch on it does; a hidden or disabled button does
// nothing, and a pop-up over the room keeps the keys for itself (takeBackKey).
namespace GameKeys {

// Adds the keyboard listener to the scene (it goes with the scene).
void listen(GameScene* scene);

// Presses the shown, enabled button named `name` below `owner` as a touch would; false when there
// is none.
bool press(tide::Node* owner, const char* name);

}  // namespace GameKeys
