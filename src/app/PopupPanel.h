#pragma once

#include <functional>
#include <string>

#include "tide/base/Geometry.h"

namespace tide {
class Layer;
class LayerColor;
class Menu;
class MenuItemSprite;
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

// The pieces of the standard pop-up panel that the hall's and the shop's pop-ups share: the
// dimming layer, the pop-in, buttons that keep their place when the pack lacks a picture, the
// close button, and the listener that keeps touches from the screen below.
namespace PopupPanel {

// The name every pop-up's dimming layer carries, so that a pop-up can tell it stands over another.
inline constexpr const char* kDimmerName = "popup_dimmer";
// Whether a pop-up other than `popup` is shown in the tree `popup` stands in: a dimming layer
// named kDimmerName, outside `popup`, with every node above it visible.
bool anotherPopupShown(const tide::Node* popup);

// Black at `opacity`, 1024 x 768 at (0, 0), scaled by `scale`, behind everything on `host`.
tide::LayerColor* addDimmer(tide::Node* host, int opacity = 150, float scale = 1.0f);
// The scale at which a pop-up `height` points tall, centred on the screen, fits the visible
// height with its title and close button (`overhang` points beyond its top edge): 1 unless the
// screen is too short for it (21:9).
float screenFit(float height, float overhang = 34);
// Scale 0.1, then to `peak` in 0.2 s and to `rest` in 0.1 s, both times screenFit (with
// `overhang`).
void popIn(tide::Node* node, float peak = 1.05f, float rest = 1.0f, float overhang = 34);
// The picture, or an empty sprite where the pack lacks it (the name is logged).
tide::Sprite* picture(const std::string& name);
// `name` at the centre of the visible area on `host`, popping in.
tide::Sprite* addPanel(tide::Node* host, const std::string& name, int z = 0);
// A button of a picture, its pressed picture and (optionally) its disabled picture. Without the
// picture an invisible 1 x 1 button stands in, so the layout and its action stay whole.
tide::MenuItemSprite* button(const std::string& normal, const std::string& pressed,
                             std::function<void()> action, const std::string& disabled = "");
// `item` in a menu of its own at `at` on `parent`.
tide::Menu* addButton(tide::Node* parent, tide::MenuItemSprite* item, const tide::Vec2& at,
                      int z = 0);
// The close button "common_exit.png" at (panel width - dx, panel height - dy), z 100; the back
// key runs `action` too while the panel is shown.
tide::MenuItemSprite* addClose(tide::Node* panel, float dx, float dy, std::function<void()> action);
// The panel's title picture at (panel width / 2, panel height), z 100.
void addTitle(tide::Node* panel, const std::string& name);
// A one-by-one listener on `layer` that claims and swallows every touch; the back key stops there
// too.
void swallowTouches(tide::Node* layer);

}  // namespace PopupPanel
