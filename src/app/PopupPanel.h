#pragma once

#include <functional>
#include <string>

#include "tide/base/Geometry.h"

namespace tide {
class Layer;
class Node;
class Sprite;
}  // namespace tide

// The frame most pop-ups share: a dimming layer (black, alpha 150, 1024 by 768), the panel
// picture at the centre of the visible area popping in (scale 0.1, to 1.05 in 0.2 s, to 1.0 in
// 0.1 s), a close button "common_exit.png" (named "close") at `closeAt` in panel coordinates, and a
// touch listener on `popup` that swallows every touch while it is visible, so nothing under it
// reacts. Returns the panel (an empty sprite when the pack lacks the picture), to which the caller
// adds the rest.
tide::Sprite* buildPopupPanel(tide::Layer* popup, const std::string& picture,
                              const std::function<tide::Vec2(const tide::Size&)>& closeAt,
                              std::function<void()> onClose);

// The pop-in: scale 0.1, to 1.05 in 0.2 s, to 1.0 in 0.1 s.
void popIn(tide::Node* node);

// A picture button in a menu of its own on `parent` at `position`, z 10; null without the
// picture. The pressed picture is the normal one's name with "_d" before ".png", or the normal
// one for a button drawn without a pressed look.
tide::Node* addPictureButton(tide::Node* parent, const std::string& normal,
                             const tide::Vec2& position, std::function<void()> onPress,
                             bool pressedLook = true);
