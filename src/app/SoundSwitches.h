#pragma once

#include <string>

namespace tide {
class MenuItemSprite;
}

// The pictures of the music and effects switches, as the hall's drop-down and the room's fan
// show them: on, or crossed out when off or while the whole game is muted.
namespace SoundSwitches {

std::string musicPicture();
std::string effectsPicture();
// The picture's pressed look ("x.png" -> "x_d.png").
std::string pressedPicture(const std::string& picture);
// Puts a switch's pictures on its button after it changed.
void show(tide::MenuItemSprite* item, const std::string& picture);
// Both switches as they stand now; screens call it when the whole game is muted or unmuted
// (tide::AudioEngine::kMuteChanged, the M key) so the icons follow at once.
void showBoth(tide::MenuItemSprite* music, tide::MenuItemSprite* effects);

}  // namespace SoundSwitches
