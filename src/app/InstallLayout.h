#pragma once

// Where an installed program finds its asset pack: a path relative to the program's own folder,
// worked out by the build from the install directories (bin/ → ../share/deepshot/assets, or
// Debian's games/ → ../share/games/deepshot/assets), given to InstallLayout.cpp as
// DEEPSHOT_PACK_FROM_PROGRAM.
namespace InstallLayout {

const char* packFromProgram();

}  // namespace InstallLayout
