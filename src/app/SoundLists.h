#pragma once

#include <array>

// The play scene's sound effects by short name ("" = no entry), as the room loading preloads
// them, and the list that is unloaded when a room's resources are released. The two differ in
// where the last few names stand.
using SoundList = std::array<const char*, 63>;
const SoundList& gameSoundList();
const SoundList& releaseSoundList();
