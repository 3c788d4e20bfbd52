#pragma once

// Where an installed program finds its asset pack: a path relative to the program's own folder,
// worked out by the build from the install directories (bin/ → ../share/deepshot/assets, or
// Debian's games/ → ../share/games/deepshot/assets). The build gives each program the value of
// its own layout, so this file's source is compiled into the program, not into the game's core.
namespace InstallLayout {

const char* packFromProgram();

}  // namespace InstallLayout
