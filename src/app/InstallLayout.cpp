/*
 * Hands out the build's relative pack path, fixed at compile time.
 */
#include "app/InstallLayout.h"

#ifndef DEEPSHOT_PACK_FROM_PROGRAM
#error "the build defines DEEPSHOT_PACK_FROM_PROGRAM (see the top-level CMakeLists.txt)"
#endif

const char* InstallLayout::packFromProgram() {
    return DEEPSHOT_PACK_FROM_PROGRAM;
}
