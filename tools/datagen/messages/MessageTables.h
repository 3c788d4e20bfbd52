#pragma once

#include <string>

#include "messages/MessageTable.h"

namespace content {

// Opponents and the profile dice draw name numbers 0 to 3000, so every one of them has a name.
constexpr int kFirstPlayerName = 0;
constexpr int kLastPlayerName = 3000;

// The whole of "gameinfo.plist": texts, tuning, player names, banned words, and the frame counts
// and hit geometry of the fish kinds 0..20 and of the bosses (under their creation kinds 62..85).
MessageTable buildGameInfo();

// Scene table `scene` (1..4, "scenefish/scenefish<scene>info.plist"): frame counts and hit
// geometry of the room's own fish kinds 21..23.
MessageTable buildSceneTable(int scene);

// Where scene table `scene` lives in the asset pack.
std::string sceneTablePath(int scene);

}  // namespace content
