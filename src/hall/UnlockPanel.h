#pragma once

#include <functional>

namespace tide {
class Layer;
class Sprite;
}  // namespace tide

// The frame both unlocking screens of the hall open in: a dimmer, the panel "common_bg_style_1"
// growing in at the screen's centre, a title on its top edge and the exit button that shrinks the
// panel away and removes the screen; the back key does what the exit button does, so it never
// reaches the hall behind. The screen's own touch listener swallows every touch.
namespace UnlockPanel {

constexpr const char* kExitName = "exit";

// Builds the frame on `screen` and returns the panel.
tide::Sprite* build(tide::Layer* screen, const char* title);

}  // namespace UnlockPanel
